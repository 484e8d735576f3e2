// The mall, welfare and offer windows on the window harness: opened from their argument structs
// as their openers open them, stepped, tapped and read back. Frames are kept in
// build/test-output (shop_*.png).

#include "config.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/factory/AniDriver.h"
#include "games/ui/page/LotteryReveal.h"
#include "games/ui/window/CDKeyCapture.h"
#include "norva/gui/Panel.h"
#include "games/ui/window/ShopWindowRules.h"
#include "games/ui/window/wComboLotter.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/TempDir.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// The multi-draw window, the reveal and the picture capture run on this fixture. The last two are
// driven directly, without the windows that normally own them.
class ShopWindows : public testing_support::UiHarness {
protected:
    // The reveal's area: a plain panel at the lottery page's animation spot.
    std::shared_ptr<norva::Panel> revealArea()
    {
        auto area = norva::Panel::create(
            Table::record({{"layer", Value(componentLayer())}, {"themeName", Value("PanelEmpty")}}));
        // The size is zero because the area only gives the reveal a point to stand on: what is
        // added to it is placed relative to 480, 360.
        area->setSize(0, 0);
        area->setPos(480, 360);
        return area;
    }
};

Value heroes(int n)
{
    auto list = Table::make();
    // The two ids take turns, starting with 1124001, so ten cards hold five of each and seven hold
    // four and three. Repeated heroes are thus part of every multi-draw here.
    for (int i = 0; i < n; ++i)
        list->push(Value(i % 2 ? 1114001 : 1124001));
    return Value(list);
}

} // namespace

TEST_F(ShopWindows, TheMultiDrawDealsTenCardsAndClosesOnATapOnceDealt)
{
    auto w = std::dynamic_pointer_cast<wComboLotter>(open(wComboLotterArgs{heroes(10)}));
    ASSERT_TRUE(w);
    // Half a second in, some cards are still to leave, so the window is dealing and holds fewer
    // than ten.
    frames(30);
    EXPECT_TRUE(w->isDealing());
    EXPECT_LT(w->cards().size(), 10u);
    tap(480, 600);
    frames(2);
    EXPECT_FALSE(w->isDisposed()) << "a tap while dealing is ignored";

    frames(40); // the tenth card leaves at 1.0 s
    EXPECT_FALSE(w->isDealing());
    ASSERT_EQ(w->cards().size(), 10u);
    frames(70); // every card has landed
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // Cells are numbered from 1 and the cards from 0, so cell 1 belongs to cards()[0]. The
        // total goes in too, because the layout depends on how many cards there are.
        const auto cell = shopWindows::comboCardCell(k, 10);
        const auto pos = w->cards()[static_cast<std::size_t>(k - 1)]->getPos();
        EXPECT_NEAR(pos.first, cell.x, 0.5);
        EXPECT_NEAR(pos.second, cell.y, 0.5);
    }
    capture("shop_combo_lottery.png");
    // The first cell starts at 95, 175. A point 65 in from both edges is on its card, while 145 to
    // the right, at the same height, is past the card and before the next one.
    const auto inCard = pixel(95 + 65, 175 + 65);
    const auto between = pixel(95 + 145, 175 + 65);
    EXPECT_NE(std::tuple(inCard.r, inCard.g, inCard.b), std::tuple(between.r, between.g, between.b))
        << "a card is drawn in its cell";
    tap(480, 600);
    frames(2);
    EXPECT_TRUE(w->isDisposed());
}

// Seven cards split into four and three: index 3 is the last of the upper row at 175, and index 4
// opens the lower row at 335.
TEST_F(ShopWindows, AnOddMultiDrawPutsItsExtraCardOnTheFirstRow)
{
    auto w = std::dynamic_pointer_cast<wComboLotter>(open(wComboLotterArgs{heroes(7)}));
    ASSERT_TRUE(w);
    frames(120);
    ASSERT_EQ(w->cards().size(), 7u);
    EXPECT_NEAR(w->cards()[3]->getPos().second, 175, 0.5);
    EXPECT_NEAR(w->cards()[4]->getPos().second, 335, 0.5);
    log.clear(); // the card stand-in's notice, until the hero card class lands
}

// Drives the capture alone through a good run, a refused second start and a run that never gets a
// picture. The single counter shows that each accepted start is answered once.
TEST_F(ShopWindows, AGiftCodeCaptureWritesOnePictureASecondLater)
{
    testing_support::TempDir work;
    config::get().WORK_ROOT = work.path().string();
    CDKeyCapture capture;
    int answers = 0;
    bool ok = false;
    std::string path;
    ASSERT_TRUE(capture.start([&](bool done, const std::string& file) {
        ++answers;
        ok = done;
        path = file;
    }));
    EXPECT_TRUE(capture.busy());
    // The refused start must also leave its callback alone. A call would raise answers and break
    // the counts below.
    EXPECT_FALSE(capture.start([&](bool, const std::string&) { ++answers; })) << "one capture at a time";
    frames(2);
    // The frames() calls step time without drawing, so this is the one call that gives the waiting
    // capture a picture. The this-> is needed because the local capture hides the harness's method
    // of that name.
    this->capture("shop_cdkey_capture.png"); // the next drawn frame
    frames(30);
    EXPECT_EQ(answers, 0) << "written a second after the capture";
    // With the 30 frames before, 70 have passed since the picture was drawn, which is beyond the
    // 60 that make a second.
    frames(40);
    ASSERT_EQ(answers, 1);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(capture.busy());
    // A find from the end limited to position 0 tests for a prefix. The rest of the file name is
    // left open.
    EXPECT_EQ(path.rfind(work.path().string() + "/photo/velkin-CDKEY-", 0), 0u) << path;
    auto bytes = plat::fs::readFile(path);
    ASSERT_TRUE(bytes);
    auto image = plat::decodeImage(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 960);

    // No frame drawn: the capture gives up after two seconds and can start again.
    ASSERT_TRUE(capture.start([&](bool done, const std::string&) {
        ++answers;
        ok = done;
    }));
    // Only time passes here and nothing is drawn, so the wait runs out and the callback reports
    // false.
    frames(CDKeyCapture::FRAME_WAIT + 5);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(capture.busy());
    EXPECT_TRUE(log.contains("no frame was drawn to capture"));
    log.clear();
}

// Steps through the fade by time and then waits for the light to finish. The heard list keeps the
// callbacks in order, so it shows that the end is told before the hero is handed on.
TEST_F(ShopWindows, TheSingleRevealFadesTheHeroInUnderTheLightThenEnds)
{
    std::vector<std::string> heard;
    LotteryReveal reveal({[&] { heard.push_back("ended"); },
                          [&](const Value& id) { heard.push_back("single " + norva::toText(id)); },
                          [&](const Value&) { heard.push_back("combo"); }});
    auto area = revealArea();
    reveal.revealSingle(area, Value(1114001));
    ASSERT_TRUE(reveal.light());
    ASSERT_TRUE(reveal.hero()) << "the hero's StandF joins the light";
    frames(12); // 0.2 s of the 0.4 s fade
    auto picture = reveal.hero()->getRealPlayer();
    const double red = picture->getColor()[0];
    EXPECT_GT(red, 0.0);
    EXPECT_LT(red, 1.0);
    EXPECT_GT(picture->getScl()[0], 0.5);
    capture("shop_lottery_revealing.png");
    frames(20);
    // After 32 frames, about 0.53 s, the 0.4 s fade is over. Colour and scale must be exactly 1
    // then, not merely close to it.
    EXPECT_DOUBLE_EQ(picture->getColor()[0], 1.0);
    EXPECT_DOUBLE_EQ(picture->getScl()[0], 1.0);
    EXPECT_TRUE(heard.empty()) << "nothing before the light has played through";
    for (int n = 0; n < 600 && reveal.running(); ++n)
        frames(1);
    EXPECT_FALSE(reveal.running());
    EXPECT_EQ(heard, (std::vector<std::string>{"ended", "single 1114001"}));
    EXPECT_FALSE(reveal.hero()) << "both drivers went back to their pool";

    // A hero without StandF: the light alone, then the same end.
    heard.clear();
    // This id has no StandF picture. A missing view must not stop the draw, so the light runs
    // alone and the same two callbacks follow.
    reveal.revealSingle(area, Value(999));
    EXPECT_TRUE(reveal.light());
    EXPECT_FALSE(reveal.hero());
    for (int n = 0; n < 600 && reveal.running(); ++n)
        frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"ended", "single 999"}));
    EXPECT_TRUE(log.contains("has no StandF view"));
    log.clear();
}

TEST_F(ShopWindows, TheTenDrawRevealOpensTheMultiDrawAtOnceAndEndsWithTheLight)
{
    std::vector<std::string> heard;
    LotteryReveal reveal({[&] { heard.push_back("ended"); }, [&](const Value&) { heard.push_back("single"); },
                          [&](const Value& ids) { heard.push_back("combo " + std::to_string(ids.asTable()->length())); }});
    auto area = revealArea();
    reveal.revealCombo(area, heroes(10));
    // Read before any frame is stepped: the ids are handed on inside revealCombo itself, while the
    // end still waits for the light.
    EXPECT_EQ(heard, std::vector<std::string>{"combo 10"});
    for (int n = 0; n < 600 && reveal.running(); ++n)
        frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"combo 10", "ended"}));

    // Without the light animation both come at once.
    auto anims = gfGetData(Value(DATA_KEY_ANIM)).asTable()->deepCopy();
    anims->set(Value(LotteryReveal::LIGHT_ID), Value());
    gfInitOneDataTable(Value(DATA_KEY_ANIM), Value(anims));
    heard.clear();
    reveal.revealSingle(area, Value(1114001));
    // With no light to wait for, both callbacks come inside the call. Their order stays as with
    // the light: the single reveal ends first, the combo hands on first.
    EXPECT_EQ(heard, (std::vector<std::string>{"ended", "single"}));
    heard.clear();
    reveal.revealCombo(area, heroes(10));
    EXPECT_EQ(heard, (std::vector<std::string>{"combo 10", "ended"}));
    log.clear();
}
