// The settings and help dialogs on the real boot's skin, records and sound: the rows the opener
// gives, each entry's effect (the "setting" record read back from the store's file), the exit
// confirmation with and without the platform, and frames (build/test-output/window_setting_*.png,
// window_help.png).

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "games/ui/window/wHelp.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wSetting.h"
#include "norva/manager/SceneManager.h"
#include "norva/util/MsgManager.h"
#include "support/FakeHost.h"
#include "support/UiHarness.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// The tests open the settings dialog, find its entries by their data key and tap them, then check
// what the tap changed: the entry's own state, the sound engine, the stored record, a further
// window, the scene or the commands sent to the platform. Two globals decide which rows the opener
// gives and whether leaving reaches the platform, so they are set before the step that reads them.
// A fake host stands in for the platform and keeps the commands it receives.
class SettingsHelp : public testing_support::UiHarness {
protected:
    // Both globals would carry over into the next test, where they change the number of rows and
    // the effect of the exit.
    void TearDown() override
    {
        gMoreGameExist = false;
        gHaveSdk = false;
        UiHarness::TearDown();
    }
    // Keeps the latest W among the open windows that is not disposed, or null when there is none.
    template <class W> std::shared_ptr<W> last() const
    {
        std::shared_ptr<W> found;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto t = std::dynamic_pointer_cast<W>(w); t && !t->isDisposed())
                found = t;
        return found;
    }
    // Goes through the game's own opener and waits out the opening frames, so the entries can be
    // tapped at once. The result can be null and is not checked here.
    std::shared_ptr<wSetting> openSettings()
    {
        auto w = std::dynamic_pointer_cast<wSetting>(gMgrUI()->showSetting());
        frames(40);
        return w;
    }
    // Searches row by row and returns a reference into the window's own entries, so it must not be
    // kept longer than the window. An unknown key fails the test but still returns the first
    // entry; a window without entries makes at() throw.
    const wSetting::Entry& entry(wSetting& w, const std::string& data)
    {
        for (const auto& row : w.entries)
            for (const auto& e : row)
                if (e.config->string("data") == data)
                    return e;
        ADD_FAILURE() << "no entry " << data;
        return w.entries.at(0).at(0);
    }
    // The "setting" record as the store's file holds it.
    Value savedSetting()
    {
        frames(2);
        // A store opened afresh on the documents folder reads its file.
        initData();
        return gfLoadData(Value(DATA_SETTING));
    }
};

TEST_F(SettingsHelp, TheOpenerGivesTwoRowsOrThreeWithMoreGames)
{
    for (bool more : {false, true}) {
        SCOPED_TRACE(more);
        // Set before opening, because the rows are chosen when the dialog is opened.
        gMoreGameExist = more;
        auto w = openSettings();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->entries.size(), more ? 3u : 2u);
        EXPECT_EQ(w->entries[0].size(), 2u);
        EXPECT_EQ(w->entries[1].size(), 2u);
        // The rows stand centred in the inner panel, 80 high and 5 apart.
        const double y0 = w->entries[0][0].button->modelToWorld(0, 0).second;
        const double y1 = w->entries[1][0].button->modelToWorld(0, 0).second;
        EXPECT_DOUBLE_EQ(y1 - y0, 85);
        const auto [lx, ly] = w->entries[0][0].button->modelToWorld(0, 0);
        // Local x 262 is the right edge of the second button; halfway between it and the left edge
        // of the first lies the middle of the row.
        const auto [rx, ry] = w->entries[0][1].button->modelToWorld(262, 0);
        EXPECT_DOUBLE_EQ((lx + rx) / 2, 480);
        capture(more ? "window_setting_three.png" : "window_setting_two.png");
        // Closed so that the second round looks at a new dialog with its own rows.
        w->dispose();
    }
}

TEST_F(SettingsHelp, MusicAndSoundFlipTheSavedRecordTheSoundAndThePicture)
{
    // The stored record and the sound engine are both turned off before the dialog opens, so that
    // one tap can be seen to turn both on.
    gfGetDataSetting()->set("music", Value(false));
    gfSaveDataSetting();
    gSound()->setBGMEnabled(false);
    auto w = openSettings();
    EXPECT_FALSE(entry(*w, "music").config->get("onOff").truthy()) << "opens with the off picture";
    capture("window_setting_music_off.png");
    tapCentre(*entry(*w, "music").button);
    frames(4);
    EXPECT_TRUE(entry(*w, "music").config->get("onOff").truthy());
    EXPECT_TRUE(gSound()->getBGMEnabled());
    // The sound starts from whatever the record holds, so the checks below compare with its
    // opposite and not with a fixed value.
    const bool soundWas = gfGetDataSetting()->get("sound").truthy();
    tapCentre(*entry(*w, "sound").button);
    frames(20);
    EXPECT_EQ(entry(*w, "sound").config->get("onOff").truthy(), !soundWas);
    EXPECT_EQ(gSound()->getSFXEnabled(), !soundWas);
    // Read back through a newly opened store, so these values show what was saved and not just
    // what is in memory.
    const Value saved = savedSetting();
    ASSERT_TRUE(saved.isTable());
    EXPECT_EQ(saved.asTable()->get("music"), Value(true));
    EXPECT_EQ(saved.asTable()->get("sound"), Value(!soundWas));
}

TEST_F(SettingsHelp, HelpOpensTheHelpDialogAndItsCloseButtonClosesIt)
{
    auto w = openSettings();
    tapCentre(*entry(*w, "help").button);
    frames(40);
    auto help = last<wHelp>();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->labelTitle->getText(), gMgrText()->getText(42));
    EXPECT_EQ(help->labelEMail->getText(), gMgrText()->getText(44));
    capture("window_help.png");
    const auto [cx, cy] = help->spriteLine->modelToWorld(290, 4);
    // Compares the red of a point on the line with that of a point 30 higher, halved: if the upper
    // one is 100, the line must be above 50.
    EXPECT_GT(pixel(int(cx), int(cy)).r, pixel(int(cx), int(cy) - 30).r / 2) << "the separator is drawn";
    tapCentre(*help->buttonClose);
    frames(30);
    EXPECT_TRUE(help->isDisposed());
    EXPECT_FALSE(w->isDisposed()) << "the settings stay";
}

TEST_F(SettingsHelp, ExitAsksAndItsBackClosesOnlyTheBox)
{
    auto w = openSettings();
    tapCentre(*entry(*w, "exit").button);
    frames(40);
    auto box = last<wMsgBox>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->labelContent->getText(), gMgrText()->getText(119));
    // The second button goes back; the first one, tapped in the next test, confirms.
    tapCentre(*box->buttons[1]);
    frames(40);
    EXPECT_TRUE(box->isDisposed());
    EXPECT_FALSE(w->isDisposed());
}

TEST_F(SettingsHelp, ConfirmExitQuitsThePlatformOnlyWithItAndOpensTheTitle)
{
    for (bool sdk : {false, true}) {
        SCOPED_TRACE(sdk);
        // A new host per round, so the commands searched below belong to this round.
        testing_support::FakeHostScope host;
        gHaveSdk = sdk;
        // The message arrives while no settings dialog is open, so nothing may act on it and the
        // scene stays.
        norva::MsgManager::get().postMsg(MSG_CONFIRM_EXIT);
        frames(10);
        EXPECT_EQ(norva::SceneManager::get().getCurrentScene(), norva::ScenePtr(scene))
            << "no settings, no change";
        auto w = openSettings();
        tapCentre(*entry(*w, "exit").button);
        frames(40);
        tapCentre(*last<wMsgBox>()->buttons[0]);
        frames(20);
        // Searches every command sent, since others may come before or after this one. Without the
        // platform the title must still open, but no quit command may be sent.
        bool quit = false;
        for (const auto& s : host.host().sent())
            quit = quit || s.cmd == "/c/authQuit";
        EXPECT_EQ(quit, sdk);
        EXPECT_TRUE(w->isDisposed()) << "gone with the hub's scene";
        auto title = norva::SceneManager::get().getCurrentScene();
        ASSERT_TRUE(title);
        EXPECT_NE(title, norva::ScenePtr(scene));
        // Back to the harness's scene for the next round.
        scene = norva::DisplayObject::make<testing_support::HarnessScene>();
        openScene("ui_harness", scene);
    }
}

TEST_F(SettingsHelp, MoreGamesAsksThePlatformAndTheGiftCodeFloatsItsNotice)
{
    testing_support::FakeHostScope host;
    // Must come before settingRows() is called, so that the third row with the "moregame" entry is
    // included.
    gMoreGameExist = true;
    wSettingArgs args{mgrUI::settingRows()};
    auto cdkey = Table::record({{"data", Value("cdkey")},
                                {"pngName_on", Value("t_about.png")},
                                {"pngName_off", Value("t_about.png")},
                                {"onOff", Value(true)}});
    auto other = Table::record({{"data", Value("nothing")},
                                {"pngName_on", Value("t_about.png")},
                                {"pngName_off", Value("t_about.png")},
                                {"onOff", Value(true)}});
    // Adds a fourth row to the opener's three: a gift code entry and one whose key has no action.
    args.rows->push(Value(Table::list({Value(cdkey), Value(other)})));
    auto w = std::dynamic_pointer_cast<wSetting>(open(args));
    frames(40);
    ASSERT_EQ(w->entries.size(), 4u);
    tapCentre(*entry(*w, "moregame").button);
    frames(4);
    ASSERT_FALSE(host.host().sent().empty());
    EXPECT_EQ(host.host().sent().back().cmd, "/c/openMoreGame");
    // Noted before the tap, so the notice counts as one child more.
    const std::size_t children = w->getChildren().size();
    tapCentre(*entry(*w, "cdkey").button);
    frames(4);
    EXPECT_EQ(w->getChildren().size(), children + 1) << "the not-open notice floats";
    // Tapped while the notice is still up. The 80 frames let the notice go, and the count falling
    // back to its start also shows that this entry added nothing.
    tapCentre(*entry(*w, "nothing").button);
    frames(80);
    EXPECT_EQ(w->getChildren().size(), children) << "the notice is gone; the other entry does nothing";
    EXPECT_FALSE(w->isDisposed());
}

TEST_F(SettingsHelp, RowsThatAreNoListGiveAnEmptyDialogThatStillCloses)
{
    // Null in place of the row list: the dialog has to open without entries and keep a working
    // close button.
    auto w = std::dynamic_pointer_cast<wSetting>(open(wSettingArgs{nullptr}));
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->entries.empty());
    frames(40);
    tapCentre(*w->buttonClose);
    frames(30);
    EXPECT_TRUE(w->isDisposed());
}

} // namespace
