// The remote mode from the title to the mailbox, in process with the real boot: the login and
// game servers are the loopback's RemoteGameServer, every touch, text and key comes from input
// scripts through the app's input-source hook, and every wait is capped in frames and in wall
// time, so a fault fails the flow rather than hanging it.

#include "entry.h"
#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/protocol/GameProtocol.h"
#include "games/scenes/SceneLevelSelect.h"
#include "games/ui/component/cMailItem.h"
#include "games/ui/window/wLogin.h"
#include "games/ui/window/wMail.h"
#include "games/ui/window/wMailInfo.h"
#include "games/ui/window/wMain.h"
#include "games/ui/window/wMainMenu.h"
#include "games/ui/window/wMsgBox.h"
#include "games/ui/window/wTimeReward.h"
#include "norva/core/Json.h"
#include "norva/gui/Component.h"
#include "norva/manager/SceneManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/CredentialStore.h"
#include "platform/CurlHttpTask.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/InputScript.h"
#include "platform/MainQueue.h"
#include "support/LogCapture.h"
#include "support/NetKit.h"
#include "support/RecordingSound.h"
#include "support/RemoteGameServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

using namespace velkin;
using namespace testing_support;
using norva::Value;

namespace {

// Four mails: m1 unread with three attachments, m2 and m3 read and empty (deletable), m4 read
// with an attachment.
const char* MAILS = R"([
 {"Index":"m1","Title":"开服礼包","Text":"欢迎来到游戏","Status":0,"CreateTime":"20260101 09:00",
  "Content":"{\"List\":[{\"Type\":1,\"Value\":500},{\"Type\":2,\"Value\":20},{\"Type\":3,\"Value\":5}]}"},
 {"Index":"m2","Title":"公告","Text":"维护完成","Status":1,"CreateTime":"20260102 10:00","Content":""},
 {"Index":"m3","Title":"活动","Text":"新活动开启","Status":1,"CreateTime":"20260103 11:00","Content":""},
 {"Index":"m4","Title":"补偿","Text":"请查收","Status":1,"CreateTime":"20260104 12:00",
  "Content":"{\"List\":[{\"Type\":1,\"Value\":100}]}"}
])";

class MailLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("VELKIN_DOCUMENTS_DIR", docs.file("docs").c_str(), 1);
        // The platform's facts were read before the test: read again, the records go to `docs`.
        plat::Env::reset();
        sound = RecordingSoundSystem::install();
        plat::useSimulationDeviceClock();
        plat::mainQueue::setDeterministic(true);
        velkin::runEntry();
        IS_CONN_SERVER = true;
        CONN_HANDLER_NAME_GAME = "game";
        server.setMailList(MAILS);
        server.answer(CMD_MAIL_ACTION, [](const std::string& json) {
            return std::vector<RemoteGameServer::Frame>{{CMD_MAIL_ACTION_RESP, actionReply(json)}};
        });
        server.pointClientHere();
        bus = std::make_unique<BusRecorder>(std::vector<std::string>{MSG_UPDATE_LOGIN, MSG_UPDATE_MAIL});
    }
    void TearDown() override
    {
        plat::App::get().setInputSourceHook(nullptr);
        unsetenv("VELKIN_DOCUMENTS_DIR");
        plat::Env::reset();
    }

    // The server's answer to a mail action: a read mail becomes opened, a deleted one goes, a
    // taken attachment comes back as the changed mail.
    static std::string actionReply(const std::string& json)
    {
        auto request = norva::parseJson(json);
        const auto r = request && request->isTable() ? request->asTable() : norva::TablePtr();
        const int action = r ? static_cast<int>(r->get("Action").asNumber(-1)) : -1;
        std::string list;
        if (r && r->table("List"))
            for (const Value& index : r->table("List")->listPart()) {
                const int status = action == mailAction_DEL_MAILS ? MAIL_STATUS_DELETED : MAIL_STATUS_OPENED;
                list += std::string(list.empty() ? "" : ",") + R"({"Index":")" + index.asString() +
                        R"(","Status":)" + std::to_string(status) + "}";
            }
        return R"({"Code":0,"Desc":"","Data":{"List":[)" + list + "]}}";
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            plat::App::get().step();
            plat::curlHttp::poll(1);
        }
    }
    // Steps until the condition holds, at most maxFrames frames and ten seconds of wall time.
    bool until(const std::function<bool()>& done, int maxFrames = 600)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int n = 0; n < maxFrames && std::chrono::steady_clock::now() < end; ++n) {
            if (done())
                return true;
            frames(1);
        }
        return done();
    }
    // Plays an input script whose frames count from the next frame, then steps past its end.
    void play(const std::string& relative)
    {
        std::istringstream in(relative);
        std::string out, line;
        const std::uint64_t base = plat::Clock::frame() + 1;
        std::uint64_t last = base;
        while (std::getline(in, line)) {
            if (line.empty())
                continue;
            const std::size_t space = line.find(' ');
            const std::uint64_t at = base + std::stoull(line.substr(0, space));
            last = std::max(last, at);
            out += std::to_string(at) + line.substr(space) + "\n";
        }
        std::string error;
        auto script = plat::InputScript::parse(out, &error);
        ASSERT_TRUE(script) << error << "\n" << out;
        plat::InputScriptPlayer::install(std::make_shared<plat::InputScriptPlayer>(std::move(*script)));
        frames(static_cast<int>(last - base) + 3);
    }
    static std::string tapLines(double x, double y, int from = 0)
    {
        const std::string p = " " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y));
        return std::to_string(from) + " down 1" + p + "\n" + std::to_string(from + 2) + " up 1" + p + "\n";
    }
    void tapOn(const norva::Component& o)
    {
        const auto [x, y] = o.modelToWorld(o.getStoredWidth() / 2, o.getStoredHeight() / 2);
        play(tapLines(x, y));
    }
    // A tap on the field, the text typed, Return.
    void typeInto(const norva::Component& field, const std::string& text)
    {
        const auto [x, y] = field.modelToWorld(field.getStoredWidth() / 2, field.getStoredHeight() / 2);
        play(tapLines(x, y) + "6 text " + text + "\n8 key down Return\n9 key up Return\n");
    }
    template <class W> std::shared_ptr<W> window() const
    {
        std::shared_ptr<W> found;
        if (gMgrUI())
            for (const auto& w : gMgrUI()->openWindows())
                if (auto t = std::dynamic_pointer_cast<W>(w); t && !t->isDisposed())
                    found = t;
        return found;
    }
    std::vector<norva::TablePtr> mailActions() const
    {
        std::vector<norva::TablePtr> out;
        for (const auto& f : server.seenOf(CMD_MAIL_ACTION))
            if (auto v = norva::parseJson(f.json); v && v->isTable())
                out.push_back(v->asTable());
        return out;
    }
    static std::string json(const Value& v) { return norva::toJson(v).value_or("?"); }
    std::size_t busCount(const std::string& id) const
    {
        std::size_t n = 0;
        for (const auto& e : bus->entries())
            n += e.msgId == id;
        return n;
    }
    std::vector<std::shared_ptr<cMailItem>> rows(const wMail& w) const
    {
        std::vector<std::shared_ptr<cMailItem>> out;
        for (const auto& slot : w.listMail->getItems())
            if (auto item = std::dynamic_pointer_cast<cMailItem>(slot->ui); item && item->getVisible() && item->data)
                out.push_back(item);
        return out;
    }
    std::shared_ptr<cMailItem> rowOf(const wMail& w, const std::string& index) const
    {
        for (const auto& r : rows(w))
            if (r->data->string("Index") == index)
                return r;
        return nullptr;
    }
    // The click sound's plays so far (the recording device names a sound by its bytes).
    std::size_t clicks() const
    {
        auto row = gfGetData(Value(DATA_KEY_SOUND_SRC), Value(ID_SRC_SOUND_BTN_CLICK));
        auto bytes = plat::fs::readFile(row.isTable() ? row.asTable()->string("srcPath") : "");
        std::size_t n = 0;
        for (const auto& c : sound->callsOf("play"))
            n += bytes && c.sound == *bytes;
        return n;
    }
    std::string documents() const
    {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(docs.path()))
            if (e.is_regular_file()) {
                std::ifstream in(e.path(), std::ios::binary);
                std::stringstream s;
                s << in.rdbuf();
                all += s.str();
            }
        return all;
    }

    TempDir docs;
    LogCapture log;
    std::shared_ptr<RecordingSoundSystem> sound;
    RemoteGameServer server;
    std::unique_ptr<BusRecorder> bus;
};


// The login server down, refusing by status or by code: a tip box within a bounded time. Bytes
// that are no frames are one logged error and dropped, as any handler drops them. Either way the
// title stays usable and the login is not tried again.
struct LoginFailure {
    const char* name;
    enum { Down, Status, Code, Garbage } kind;
    bool tipBox;
};

void PrintTo(const LoginFailure& c, std::ostream* os)
{
    *os << c.name;
}

class MailLoginFailure : public MailLogin, public ::testing::WithParamInterface<LoginFailure> {};

TEST_P(MailLoginFailure, ATipBoxAndTheTitleStayWithNoRetry)
{
    const LoginFailure c = GetParam();
    switch (c.kind) {
    case LoginFailure::Down:
        gServerAddrs()[CONN_HANDLER_NAME_AUTH] = {"http://127.0.0.1", "1"};
        break;
    case LoginFailure::Status:
        server.http().setHandler([](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Reply r;
            r.status = 500;
            return r;
        });
        break;
    case LoginFailure::Code:
        server.answer(CMD_LOGIN, [](const std::string&) {
            return std::vector<RemoteGameServer::Frame>{{CMD_LOGIN_RESP, R"({"Code":4,"Desc":"账号或密码错误"})"}};
        });
        break;
    case LoginFailure::Garbage:
        server.http().setHandler([](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Reply r;
            r.body = "\x01\x02 not a frame at all";
            return r;
        });
        break;
    }
    ASSERT_TRUE(until([&] { return window<wMain>() != nullptr; }, 120)) << "the title window";
    tapOn(*window<wMain>()->buttonStart);
    ASSERT_TRUE(until([&] { return window<wLogin>() != nullptr; }, 60));
    auto login = window<wLogin>();
    frames(40);
    typeInto(*login->editAccount, "hero");
    typeInto(*login->editPassword, "secret1");
    tapOn(*login->buttonLogin);
    ASSERT_TRUE(until([&] { return login->isDisposed(); }, 60));

    if (c.tipBox) {
        ASSERT_TRUE(until([&] { return window<wMsgBox>() != nullptr; }, 300)) << c.name << ": the tip box";
    } else {
        ASSERT_TRUE(until([&] { return log.contains("invalid msg len"); }, 300)) << c.name << ": the error line";
        EXPECT_FALSE(window<wMsgBox>());
    }
    const std::size_t tries = server.seenOf(CMD_LOGIN).size();
    EXPECT_LE(tries, 1u);
    frames(120);
    EXPECT_EQ(server.seenOf(CMD_LOGIN).size(), tries) << "no retry";
    EXPECT_TRUE(window<wMain>()) << "the title stays";
    EXPECT_FALSE(std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene()));
    EXPECT_TRUE(server.seenOf(CMD_GET_BASE_INFO).empty());
    if (auto box = window<wMsgBox>())
        box->dispose();
    frames(5);
    tapOn(*window<wMain>()->buttonStart);
    EXPECT_TRUE(until([&] { return window<wLogin>() != nullptr; }, 60)) << "Start opens the login again";
}

INSTANTIATE_TEST_SUITE_P(TheLoginServer, MailLoginFailure,
                         ::testing::Values(LoginFailure{"Down", LoginFailure::Down, true},
                                           LoginFailure{"Status", LoginFailure::Status, true},
                                           LoginFailure{"Code", LoginFailure::Code, true},
                                           LoginFailure{"Garbage", LoginFailure::Garbage, false}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace

TEST_F(MailLogin, FromTheTitleThroughTheLoginToTheMailbox)
{
    ASSERT_TRUE(until([&] { return window<wMain>() != nullptr; }, 120)) << "the title window";
    auto title = window<wMain>();
    tapOn(*title->buttonStart);
    ASSERT_TRUE(until([&] { return window<wLogin>() != nullptr; }, 60)) << "the login window";
    auto login = window<wLogin>();
    EXPECT_TRUE(server.seen().empty()) << "nothing is sent before the login";
    frames(40);

    // A short password: its tip, nothing posted.
    typeInto(*login->editAccount, "hero");
    typeInto(*login->editPassword, "abc");
    EXPECT_EQ(login->editAccount->getText(), "hero");
    tapOn(*login->buttonLogin);
    EXPECT_EQ(login->editPassword->labelTip->getText(), gMgrText()->getText(2));
    EXPECT_EQ(busCount(MSG_UPDATE_LOGIN), 0u);

    // A valid one: "updateLogin" once with the name, the window closes.
    typeInto(*login->editPassword, "defgh1");
    const std::string password = login->editPassword->getText();
    ASSERT_GE(password.size(), 6u);
    tapOn(*login->buttonLogin);
    ASSERT_TRUE(until([&] { return busCount(MSG_UPDATE_LOGIN) > 0; }, 30));
    EXPECT_EQ(busCount(MSG_UPDATE_LOGIN), 1u);
    EXPECT_TRUE(until([&] { return login->isDisposed(); }, 60)) << "closed by its animation";

    // The title logs in after its delay with "account_" and the name; the canned replies
    // open the hub.
    ASSERT_TRUE(until([&] { return !server.seenOf(CMD_LOGIN).empty(); }, 120));
    EXPECT_NE(server.seenOf(CMD_LOGIN)[0].json.find("account_hero"), std::string::npos);
    ASSERT_TRUE(until(
        [&] {
            auto hub = std::dynamic_pointer_cast<SceneLevelSelect>(norva::SceneManager::get().getCurrentScene());
            return hub && !hub->isLoading && window<wMainMenu>();
        },
        600))
        << "the hub";
    EXPECT_FALSE(server.seenOf(CMD_MAIL_LIST).empty());
    ASSERT_TRUE(until([&] { return gMgrMail() && gMgrMail()->mailList->length() == 4; }, 120));
    frames(60);
    // The day's offer window stands over the first hub of the day until it is closed.
    if (auto offer = window<wTimeReward>()) {
        tapOn(*offer->buttonClose);
        ASSERT_TRUE(until([&] { return window<wTimeReward>() == nullptr; }, 120)) << "the day's offer closed";
    }

    // The menu's mail button: the list and its count.
    auto menu = window<wMainMenu>();
    ASSERT_TRUE(menu->mainMenuButtons.count("mail"));
    tapOn(*menu->mainMenuButtons.at("mail"));
    ASSERT_TRUE(until([&] { return window<wMail>() != nullptr; }, 60)) << "the mail list";
    auto list = window<wMail>();
    frames(40);
    EXPECT_EQ(list->labelNumber->getText(), "4/20");
    EXPECT_EQ(rows(*list).size(), 4u);
    tapOn(*list->checkUnread);
    EXPECT_EQ(rows(*list).size(), 1u) << "only m1 is unread";
    tapOn(*list->checkUnread);
    EXPECT_EQ(rows(*list).size(), 4u);

    // m1 tapped: the read action, the detail.
    tapOn(*rowOf(*list, "m1"));
    ASSERT_TRUE(until([&] { return window<wMailInfo>() != nullptr; }, 60));
    auto info = window<wMailInfo>();
    ASSERT_TRUE(until([&] { return !mailActions().empty(); }, 60));
    EXPECT_EQ(json(mailActions()[0]->get("Action")), "0");
    EXPECT_EQ(json(mailActions()[0]->get("List")), R"(["m1"])");
    frames(40);
    ASSERT_EQ(info->cells.size(), 3u);

    // Its second attachment: the take action; the server's changed mail rebuilds the row.
    server.answer(CMD_MAIL_ACTION, [](const std::string&) {
        return std::vector<RemoteGameServer::Frame>{
            {CMD_MAIL_DETAIL_RESP, R"({"Index":"m1","Status":1,"Content":"{\"List\":[{\"Type\":1,\"Value\":500},{\"Type\":3,\"Value\":5}]}"})"},
            {CMD_MAIL_ACTION_RESP, R"({"Code":0,"Desc":""})"}};
    });
    tapOn(*info->cells[1]);
    ASSERT_TRUE(until([&] { return mailActions().size() >= 2; }, 60));
    EXPECT_EQ(json(mailActions()[1]->get("Action")), "2");
    EXPECT_EQ(json(mailActions()[1]->get("ItemIndex")), "1");
    ASSERT_TRUE(until([&] { return busCount(MSG_UPDATE_MAIL) > 0; }, 120));
    frames(2);
    EXPECT_EQ(info->cells.size(), 2u) << "the row follows the server's mail";

    // Its delete: it still has attachments, so the tip box of text 118 and nothing sent.
    const std::size_t sent = mailActions().size();
    tapOn(*info->buttonDelete);
    ASSERT_TRUE(until([&] { return window<wMsgBox>() != nullptr; }, 30));
    EXPECT_EQ(mailActions().size(), sent);
    auto box = window<wMsgBox>();
    frames(40);
    box->dispose();
    tapOn(*info->buttonClose);
    ASSERT_TRUE(until([&] { return info->isDisposed(); }, 60));

    // m2: read and empty, so its delete goes and the detail closes; the server's answer takes it
    // out of the mailbox and the list follows.
    server.answer(CMD_MAIL_ACTION, [](const std::string& j) {
        return std::vector<RemoteGameServer::Frame>{{CMD_MAIL_ACTION_RESP, actionReply(j)}};
    });
    std::size_t clicked = clicks();
    tapOn(*rowOf(*list, "m2"));
    EXPECT_EQ(clicks(), clicked + 1) << "a row's tap clicks";
    ASSERT_TRUE(until([&] { return window<wMailInfo>() != nullptr; }, 60));
    info = window<wMailInfo>();
    frames(40);
    clicked = clicks();
    tapOn(*info->buttonDelete);
    EXPECT_EQ(clicks(), clicked) << "the detail's delete makes no sound";
    ASSERT_TRUE(until([&] { return info->isDisposed(); }, 60));
    ASSERT_TRUE(until([&] { return list->labelNumber->getText() == "3/20"; }, 120)) << list->labelNumber->getText();
    const auto del = mailActions().back();
    EXPECT_EQ(json(del->get("Action")), "1");
    EXPECT_EQ(json(del->get("List")), R"(["m2"])");

    // Delete all: one request with the deletable ones (m3; m1 has attachments, m4 too).
    const std::size_t before = mailActions().size();
    tapOn(*list->buttonDeleteAll);
    ASSERT_TRUE(until([&] { return mailActions().size() > before; }, 60));
    EXPECT_EQ(json(mailActions().back()->get("List")), R"(["m3"])");
    ASSERT_TRUE(until([&] { return list->labelNumber->getText() == "2/20"; }, 120)) << list->labelNumber->getText();

    // A refused action: the reply's tip box, the mailbox as it was, the windows usable.
    server.answer(CMD_MAIL_ACTION, [](const std::string&) {
        return std::vector<RemoteGameServer::Frame>{{CMD_MAIL_ACTION_RESP, R"({"Code":3,"Desc":"邮件操作失败"})"}};
    });
    tapOn(*rowOf(*list, "m4"));
    ASSERT_TRUE(until([&] { return window<wMsgBox>() != nullptr; }, 120)) << "the refusal's tip box";
    EXPECT_EQ(gMgrMail()->mailList->length(), 2u);
    EXPECT_EQ(list->labelNumber->getText(), "2/20");
    ASSERT_TRUE(window<wMailInfo>());
    EXPECT_FALSE(window<wMailInfo>()->isDisposed());

    // The record file holds the name and never the password.
    frames(5);
    const std::string files = documents();
    EXPECT_NE(files.find("hero"), std::string::npos);
    EXPECT_EQ(files.find(password), std::string::npos);
    EXPECT_FALSE(log.contains(password));
    EXPECT_FALSE(log.contains("mgrUI: showMail"));
    EXPECT_FALSE(log.contains("mgrUI: showLogin"));
}
