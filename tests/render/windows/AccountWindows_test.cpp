// The login and account forms and the developer's server chooser on the window harness: the
// checks in their order with their tips, what a valid login keeps where (the name in the record
// file, the password only in the credential store), and the chooser's addresses. Frames are kept
// in build/test-output (account_*.png).

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/scenes/SceneMainMenu.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/window/AccountForms.h"
#include "games/ui/window/wConnectTest.h"
#include "games/ui/window/wCreateAccount.h"
#include "games/ui/window/wLogin.h"
#include "games/ui/window/wMsgBox.h"
#include "network/ConnInfoHandlerManager.h"
#include "norva/manager/SceneManager.h"
#include "norva/network/Http.h"
#include "platform/CredentialStore.h"
#include "platform/CurlHttpTask.h"
#include "platform/FileSystem.h"
#include "platform/HttpTask.h"
#include "support/UiHarness.h"
#include "util/RecordStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace velkin;
using norva::Table;
using norva::Value;
using Field = accountForms::Field;
using Failure = accountForms::Failure;

namespace {

// A store that refuses every secret.
class RefusingStore : public plat::CredentialStore {
public:
    // Reads find nothing and set reports failure, so a login that saves its password here has to
    // take the path for a refused secret.
    std::optional<std::string> get(const std::string&) const override { return std::nullopt; }
    bool set(const std::string&, const std::string&) override { return false; }
    void remove(const std::string&) override {}
};

// Fixture for the account windows. Its helpers read back what a login leaves behind: the bytes on
// disk through documents and the login messages on the bus through loginPosts.
class AccountWindows : public testing_support::UiHarness {
protected:
    void TearDown() override
    {
        // The credential store and the server addresses are global and some tests replace them.
        // Both are put back before the harness goes down, so that the next test does not start
        // from changed ones.
        plat::CredentialStore::setCurrent(nullptr);
        rebuildServerAddrs();
        UiHarness::TearDown();
    }
    std::shared_ptr<wLogin> openLogin()
    {
        // The form is opened on the saved login record, from which its fields start. The cast
        // gives null if another window comes back, which is why callers assert the result. The 40
        // frames let the opening animation finish before anything is tapped.
        auto w = std::dynamic_pointer_cast<wLogin>(open(wLoginArgs{gfGetDataLogin()}));
        frames(40);
        return w;
    }
    std::string text(int id) const { return gMgrText()->getText(id); }
    // Every byte the documents folder holds.
    std::string documents() const
    {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(docs.path()))
            if (e.is_regular_file()) {
                // Binary mode keeps the bytes as they are on disk, so a search for a name or a
                // password sees the real content.
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream s;
                s << in.rdbuf();
                all += s.str();
            }
        return all;
    }
    std::size_t loginPosts() const
    {
        std::size_t n = 0;
        // Counts by adding the comparison, which is 1 for a login message and 0 for another.
        for (const auto& p : busPosts())
            n += p.msgId == MSG_UPDATE_LOGIN;
        return n;
    }
};

} // namespace

TEST_F(AccountWindows, TheFormsCheckInTheirOrderAndCountBytes)
{
    using accountForms::checkCreate;
    using accountForms::checkLogin;
    const std::optional<Failure> ok;
    // A failure names the field that gets the tip and the number of the tip's text. An empty
    // optional means that the form passed.
    const Failure noAccount{Field::Account, 1}, shortPassword{Field::Password, 2}, differ{Field::Password, 3};
    EXPECT_EQ(checkLogin("", "abc"), noAccount) << "the account first, whatever the password";
    EXPECT_EQ(checkLogin("me", "12345"), shortPassword);
    EXPECT_EQ(checkLogin("me", ""), shortPassword);
    EXPECT_EQ(checkLogin("me", "123456"), ok);
    // The minimum of six is counted in UTF-8 bytes, not characters: these two characters make
    // exactly 6 and pass, while the next line has 3 + 1 = 4 and fails.
    EXPECT_EQ(checkLogin("me", "密码"), ok) << "two characters of three bytes each";
    EXPECT_EQ(checkLogin("me", "密a"), shortPassword) << "four bytes";
    EXPECT_EQ(checkCreate("", "abc", "xyz"), noAccount);
    // Both passwords are too short and also differ, so the answer shows which check runs first.
    // The line below has equal short ones and gets to the length check.
    EXPECT_EQ(checkCreate("me", "abc", "xyz"), differ) << "the mismatch before the length";
    EXPECT_EQ(checkCreate("me", "abcd", "abcd"), shortPassword);
    EXPECT_EQ(checkCreate("me", "abcdef", "abcdeg"), differ);
    EXPECT_EQ(checkCreate("me", "abcdef", "abcdef"), ok);
}

TEST_F(AccountWindows, ALoginTapShowsOnlyTheFirstFailedChecksTipAndKeepsTheWindow)
{
    struct Case {
        const char* account;
        const char* password;
        int accountTip;
        int passwordTip;
    };
    // A tip number of 0 means that the field must show no tip. The first and last rows also have a
    // bad password, yet only the account may be marked.
    const Case cases[] = {{"", "abc", 1, 0}, {"me", "abcde", 0, 2}, {"", "", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password);
        auto w = openLogin();
        ASSERT_TRUE(w);
        // A tip left from an earlier attempt must go. In the rows where the account fails, the
        // password's tip is expected empty although this text was set before the tap.
        w->editPassword->setTip("old tip");
        w->editAccount->setText(c.account);
        w->editPassword->setText(c.password);
        clearPosts();
        tapCentre(*w->buttonLogin);
        // As many frames as a valid login needs to close the window, so finding it still open
        // means that the tap did not start a close.
        frames(40);
        EXPECT_EQ(w->editAccount->labelTip->getText(), c.accountTip ? text(c.accountTip) : "");
        EXPECT_EQ(w->editPassword->labelTip->getText(), c.passwordTip ? text(c.passwordTip) : "");
        EXPECT_FALSE(w->isDisposed());
        EXPECT_EQ(loginPosts(), 0u);
        EXPECT_EQ(gfGetDataLogin()->string("name"), "") << "nothing is saved";
        if (c.passwordTip)
            capture("account_login_tip.png");
        w->dispose();
        frames(2);
    }
}

TEST_F(AccountWindows, AValidLoginKeepsTheNameInTheRecordFileAndThePasswordOnlyInTheStore)
{
    auto w = openLogin();
    ASSERT_TRUE(w);
    capture("account_login.png");
    EXPECT_EQ(w->panelBg->getStoredWidth(), 634);
    // The two fields 40 apart in a centred column; the buttons 60 apart.
    EXPECT_DOUBLE_EQ(w->editPassword->modelToWorld(0, 0).second - w->editAccount->modelToWorld(0, 0).second, 86);
    // The buttons stand side by side: x 222 in the login button's own space is its right edge, and
    // the gap runs from there to the left edge of the back button.
    EXPECT_DOUBLE_EQ(w->buttonBack->modelToWorld(0, 0).first - w->buttonLogin->modelToWorld(222, 0).first, 60);
    EXPECT_EQ(w->editPassword->getPasswordChar(), std::optional<std::string>("*"));
    w->editAccount->setText("hero");
    w->editPassword->setText("s3cret-pw");
    clearPosts();
    tapCentre(*w->buttonLogin);
    // The second tap comes before the 40 frames in which the window closes, so the window is still
    // there to receive it.
    tapCentre(*w->buttonLogin);
    frames(40);
    EXPECT_EQ(loginPosts(), 1u) << "a second tap while closing posts nothing";
    for (const auto& p : busPosts()) {
        if (p.msgId == MSG_UPDATE_LOGIN) {
            // The name travels as the first argument of the message.
            EXPECT_EQ(p.args.at(0), Value("hero"));
        }
    }
    EXPECT_TRUE(w->isDisposed()) << "closed by the frame's animation";
    EXPECT_EQ(plat::CredentialStore::current().get(DATA_LOGIN), std::optional<std::string>("s3cret-pw"));
    frames(2);
    const std::string files = documents();
    // Finding the name first shows that the record was written and that documents reads it.
    // Without that, the missing password below would prove nothing.
    EXPECT_NE(files.find("hero"), std::string::npos) << "the name is in the record file";
    EXPECT_EQ(files.find("s3cret-pw"), std::string::npos) << "the password never is";
    EXPECT_TRUE(logLinesWith("s3cret-pw").empty());

    // Opened again, the fields start from the record and the store.
    auto again = openLogin();
    EXPECT_EQ(again->editAccount->getText(), "hero");
    EXPECT_EQ(again->editPassword->getText(), "s3cret-pw");
    // Back closes and keeps nothing.
    again->editAccount->setText("other");
    tapCentre(*again->buttonBack);
    frames(40);
    EXPECT_TRUE(again->isDisposed());
    EXPECT_EQ(gfGetDataLogin()->string("name"), "hero");
}

TEST_F(AccountWindows, AStoreThatRefusesIsLoggedAndTheLoginGoesOnForTheRun)
{
    // The refusing store has to be in place before the window opens, because the form takes its
    // password from the store as well as saving to it.
    plat::CredentialStore::setCurrent(std::make_shared<RefusingStore>());
    auto w = openLogin();
    w->editAccount->setText("hero");
    w->editPassword->setText("abcdefg");
    clearPosts();
    tapCentre(*w->buttonLogin);
    frames(40);
    EXPECT_EQ(loginPosts(), 1u);
    EXPECT_FALSE(logLinesWith("the credential store refused the login password").empty());
    // The password stays in the login record in memory, where this run can use it. The check on
    // the folder below shows that it still does not reach the disk.
    EXPECT_EQ(gfGetDataLogin()->string("password"), "abcdefg") << "kept for this run";
    frames(2);
    EXPECT_EQ(documents().find("abcdefg"), std::string::npos);
}

TEST_F(AccountWindows, AccountCreationChecksThreeWaysAndSendsNothing)
{
    struct Case {
        const char* account;
        const char* password;
        const char* again;
        int accountTip;
        int passwordTip;
    };
    // The rows follow the order of the checks: the account, then the mismatch, then the length.
    // The last row passes all three and still must neither send a request, nor post a message, nor
    // close the window.
    const Case cases[] = {{"", "abc", "abc", 1, 0},
                          {"me", "abc", "xyz", 0, 3},
                          {"me", "abcd", "abcd", 0, 2},
                          {"me", "abcdef", "abcdef", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + "/" + c.password + "/" + c.again);
        auto w = std::dynamic_pointer_cast<wCreateAccount>(open(wCreateAccountArgs{}));
        ASSERT_TRUE(w);
        frames(40);
        w->editAccount->setText(c.account);
        w->editPassword->setText(c.password);
        w->editPassword2->setText(c.again);
        // Cleared after the fields are filled, so the empty lists below speak for the tap alone.
        clearPosts();
        tapCentre(*w->buttonCreate);
        frames(40);
        EXPECT_EQ(w->editAccount->labelTip->getText(), c.accountTip ? text(c.accountTip) : "");
        EXPECT_EQ(w->editPassword->labelTip->getText(), c.passwordTip ? text(c.passwordTip) : "");
        EXPECT_FALSE(w->isDisposed()) << "the window stays";
        EXPECT_TRUE(requests().empty());
        EXPECT_TRUE(busPosts().empty());
        if (c.passwordTip == 3)
            capture("account_create.png");
        w->dispose();
        frames(2);
    }
}

TEST_F(AccountWindows, TheChooserTakesTheSchemeRuleOfConfiguredHostsAndItsPorts)
{
    struct Case {
        const char* typed;
        const char* ip;
    };
    const Case cases[] = {{"127.0.0.1", "https://127.0.0.1"},
                          {"http://127.0.0.1", "http://127.0.0.1"},
                          {"game.example:8443", "https://game.example:8443"},
                          {"", ""}};
    for (const Case& c : cases) {
        const auto map = wConnectTest::addressesFor(c.typed);
        // Both servers must be present before the lookups, since at throws on a missing name.
        ASSERT_EQ(map.size(), 2u);
        EXPECT_EQ(map.at(CONN_HANDLER_NAME_AUTH).ip, c.ip) << c.typed;
        EXPECT_EQ(map.at(CONN_HANDLER_NAME_AUTH).port, "9000");
        EXPECT_EQ(map.at(CONN_HANDLER_NAME_GAME).ip, c.ip);
        EXPECT_EQ(map.at(CONN_HANDLER_NAME_GAME).port, "9010");
    }
}

TEST_F(AccountWindows, TheChooserWritesOnlyAChangedAddressButAlwaysReplacesTheMap)
{
    auto w = std::dynamic_pointer_cast<wConnectTest>(open(wConnectTestArgs{}));
    ASSERT_TRUE(w);
    frames(2);
    capture("account_connect_test.png");
    // x 200 in the button's own space is taken as its right edge, which must lie left of the
    // middle at 480. The other button is measured at its left edge.
    EXPECT_LT(w->buttonConfigured->modelToWorld(200, 0).first, 480) << "the left half";
    EXPECT_GT(w->buttonTyped->modelToWorld(0, 0).first, 480) << "the right half";
    // y grows downwards, so the smaller value puts the address field above the button.
    EXPECT_LT(w->editAddress->modelToWorld(0, 0).second, w->buttonTyped->modelToWorld(0, 0).second);
    const std::string before = documents();
    // A wrong entry is planted in the map. If the tap skipped the map because the address had not
    // changed, port 1 would still be there; 9000 shows that the map was rebuilt.
    gServerAddrs()[CONN_HANDLER_NAME_AUTH] = {"https://elsewhere", "1"};
    tapCentre(*w->buttonTyped);
    frames(3);
    EXPECT_EQ(documents(), before) << "the unchanged address is not written";
    EXPECT_EQ(gServerAddrs()[CONN_HANDLER_NAME_AUTH].port, "9000");
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneMainMenu>(norva::SceneManager::get().getCurrentScene()))
        << "the title opens";
}

TEST_F(AccountWindows, ATypedAddressIsSavedAndAMalformedOneFailsAsAConnectionError)
{
    auto w = std::dynamic_pointer_cast<wConnectTest>(open(wConnectTestArgs{}));
    ASSERT_TRUE(w);
    frames(2);
    w->editAddress->setText("not a host/..;rm -rf");
    tapCentre(*w->buttonTyped);
    frames(3);
    EXPECT_NE(documents().find("not a host/..;rm -rf"), std::string::npos) << "the record is saved";
    EXPECT_EQ(gServerAddrs()[CONN_HANDLER_NAME_AUTH].ip, "https://not a host/..;rm -rf");
    EXPECT_FALSE(logLinesWith("wConnectTest: server auth at https://not a host").empty());

    // The address is only ever a host: the login fails as a connection error, in bounded time.
    plat::curlHttp::install();
    // This sends the login through the real HTTP task installed above, so the failure comes from
    // an actual attempt to connect.
    IS_CONN_SERVER = true;
    // Emptied here so that the search for the password at the end covers the login and its
    // failure.
    log.clear();
    auto auth = gfStartHttpHandler(CONN_HANDLER_NAME_AUTH);
    ASSERT_TRUE(auth);
    auth->http()->setTimeouts(1, 2);
    reqMsgFunc_login("account_me", "secret-pw");
    // The wait has its own limit of 5 seconds, longer than the timeouts given to the handler, so a
    // login that never reports back fails the test instead of blocking it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returns the first message box that is still open, or a null pointer, so it serves both as
    // the loop's condition and as the final check.
    auto box = [] {
        for (const auto& win : gMgrUI()->openWindows())
            if (auto b = std::dynamic_pointer_cast<wMsgBox>(win); b && !b->isDisposed())
                return b;
        return std::shared_ptr<wMsgBox>();
    };
    while (!box() && std::chrono::steady_clock::now() < end) {
        // Both calls are needed in each round: poll moves the transfer on, and the frame lets the
        // game and its windows run.
        frames(1);
        plat::curlHttp::poll(10);
    }
    EXPECT_TRUE(box()) << "a connection error box";
    // A box alone could carry another message, so the window trees must also contain text 102.
    // They are printed if it is missing.
    EXPECT_NE(windowTrees().find(text(102)), std::string::npos) << windowTrees();
    EXPECT_TRUE(logLinesWith("secret-pw").empty());
    // The connection flag, curl and the task factory are global, so they are reset here and later
    // tests do not go out to the network.
    IS_CONN_SERVER = false;
    plat::curlHttp::shutdown();
    plat::HttpTask::setFactory(nullptr);
}
