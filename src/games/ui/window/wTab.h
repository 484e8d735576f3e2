#pragma once

#include "games/ui/component/cFilterItem.h"
#include "games/ui/window/TabPage.h"
#include "games/ui/window/wBase.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norva/util/MsgHandler.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The base of the windows that show one of several pages under a row of tabs. A subclass lists
// its pages (`pages`) in initInternal; the window builds the tab row (radio group 1) and the page
// frame, makes each page the first time its tab is shown and keeps it, slides between pages from
// the side of the tab, and drives the page protocol (TabPage). A tap during a slide first ends
// that slide (its pages jump to their ends and its completion runs), so no hidden page stays on
// the bus and no shown one off it.
class wTab : public wBase, public norva::MsgHandler {
public:
    static constexpr double TAB_ROW_W = 800;
    static constexpr double TAB_ROW_H = 80;
    static constexpr double TAB_W = 170;
    static constexpr double TAB_H = 80;
    static constexpr double TAB_GROUP = 1;
    static constexpr double SLIDE_SECONDS = 0.15;

    using Args = wTabArgs;
    std::string className() const override { return "wTab"; }
    static std::shared_ptr<wTab> create(const norva::Params& params = nullptr) { return make<wTab>(params); }

    void buildUI(const Args& args) { buildUI(args.page.value_or(1)); }
    // Builds the window and shows the page of the start index; one outside the list opens page 1
    // (logged).
    void buildUI(double startIndex);
    void onClickTab(norva::Event& event);
    // A switch from outside: the tab of the index activated, then the tab's click.
    void selectPage(int index);
    void changePage(int index, const TabPageClass& pageClass, int direction = 1);
    void onClickBack(norva::Event& event);
    void closeView() override;
    void dispose() override;

    bool isSliding() const { return m_slide != nullptr; }
    // The index the tab button carries.
    int indexOfTab(const plat::Object* tab) const;

    std::vector<TabPageRecord> pages;
    std::map<int, std::shared_ptr<TabPage>> pageClass;
    std::map<int, std::shared_ptr<cFilterItem>> radioTabs;
    int curIndex = 0;
    std::string fullThemeName;
    double topBgX = 0, topBgY = 0, topBgW = 0, topBgH = 0;
    double closeBgX = 0, closeBgY = 0, closeBgW = 0, closeBgH = 0;
    double closeX = 0, closeY = 0, closeW = 0, closeH = 0;

    std::shared_ptr<norva::Panel> panelFull;
    std::shared_ptr<norva::Component> componentTab;
    std::shared_ptr<norva::Panel> panelPage;
    std::shared_ptr<norva::Component> componentPage;
    std::shared_ptr<norva::Component> componentBg;
    std::shared_ptr<norva::ButtonEx> buttonClose;

protected:
    void initInternal() override;

private:
    std::shared_ptr<TabPage> makePage(int index, const TabPageClass& pageClass);
    // Ends a running slide at once: both pages at their ends, then its completion.
    void finishSlide();
    void endSlide();
    void startPage(const std::shared_ptr<TabPage>& page);

    std::shared_ptr<norva::Animation> m_slide;
    std::shared_ptr<TabPage> m_slideOld;
    std::shared_ptr<TabPage> m_slideNew;
    double m_slideOldToX = 0;
    // The page whose onStart ran last and that has had no onDestroy since.
    std::shared_ptr<TabPage> m_started;
    bool m_closing = false;
};

} // namespace velkin
