/*
 * Joins the battle world to the game's windows and widgets. Window requests pass to the manager
 * that gMgrUI() returns, while life bars and base badges are built here and handed back through
 * the types the world already knows. The manager is tested on each window call, so a world can
 * also run without one: a toast then goes to the log and the other windows are simply not opened.
 * The two widget makers do not need the manager.
 */
#include "games/scenes/BattleViews.h"

#include "games/manager/mgrUI.h"
#include "games/ui/component/cBuildNum.h"
#include "games/ui/component/cLifeBar.h"
#include "norva/core/Table.h"
#include "norva/display/Layer.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace {

// Adapter that lets the world drive a cLifeBar through the LifeBar interface. It shares ownership
// of the bar, so the bar lives at least as long as the adapter.
class GameLifeBar : public LifeBar {
public:
    explicit GameLifeBar(std::shared_ptr<cLifeBar> bar) : m_bar(std::move(bar)) {}
    void setValue(double current, double maximum) override { m_bar->setValue(current, maximum); }
    std::shared_ptr<norva::Component> widget() const override { return m_bar; }

private:
    std::shared_ptr<cLifeBar> m_bar;
};

} // namespace

std::shared_ptr<LifeBar> BattleViews::makeLifeBar(const std::string& theme, double width, double height,
                                                  bool vertical)
{
    auto bar = cLifeBar::create(
        norva::Table::record({{"themeName", norva::Value(theme)}, {"size", norva::Table::list({width, height})}}));
    bar->setVerticalMode(vertical);
    bar->setClipMode(true);
    // A new bar starts full, as 1 of 1, until setValue brings other numbers.
    bar->setValue(1, 1);
    return std::make_shared<GameLifeBar>(std::move(bar));
}

std::shared_ptr<norva::Component> BattleViews::makeBuildBadge(const std::shared_ptr<norva::Layer>& layer, double x,
                                                             double y, int number)
{
    auto badge = cBuildNum::create(norva::Table::record(
        {{"layer", norva::Value(layer)}, {"loc", norva::Value(norva::Table::list({x, y}))}}));
    badge->setNum(number);
    return badge;
}

void BattleViews::showToast(double x, double y, const std::string& text, double seconds)
{
    if (auto& ui = gMgrUI())
        ui->showToast(x, y, norva::Value(text), seconds);
    else
        norva::Log::i("toast without a window manager:", text);
}

void BattleViews::showMsgBoxConvert(const norva::Value& offer)
{
    if (auto& ui = gMgrUI())
        ui->showMsgBoxConvert(offer);
}

void BattleViews::startBattleUI(const norva::Value& gameMode)
{
    if (auto& ui = gMgrUI())
        ui->startBattleUI(gameMode);
}

void BattleViews::showGameOver(const norva::Value& waves)
{
    if (auto& ui = gMgrUI())
        ui->showGameOver(waves);
}

void BattleViews::showStory(const norva::Value& missionId, const norva::Value& state)
{
    if (auto& ui = gMgrUI())
        ui->showStory(missionId, state);
}

} // namespace velkin
