// The MD5-list updater over the resource manager's download queue: slices of 400 names, the
// progress texts, downloads saved only when their digest matches, hostile names refused.

#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "platform/CurlHttpTask.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "updater/Updater.h"
#include "support/Services.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace velkin;
using testing_support::LoopbackHttpServer;

namespace {

// Each test runs inside its own temporary folder, with a loopback server answering from `served`
// and a resource manager pointed at that server. `Update()` only checks the list and queues names.
// Nothing is fetched until `runDownloads` pumps the manager and the HTTP layer.
class UpdaterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the folder changes, because `TearDown` has to return to it. From here on,
        // relative names such as `games/r/a.txt` mean files under `dir`.
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        testing_support::renewService("ResourceManager");
        rm().initialize();
        plat::curlHttp::install();
        server.setHandler([this](const LoopbackHttpServer::Request& req) {
            LoopbackHttpServer::Reply r;
            // The target `/r1/games/r/a.txt` loses its first four characters, `/r1/`, and becomes
            // `games/r/a.txt`, the key used in `served`. The prefix must stay in step with
            // `remoteRoot` below.
            const std::string name = req.target.substr(req.target.find("/r1/") + 4);
            auto it = served.find(name);
            // A name that a test did not put in `served` is answered with 404 and an empty body.
            if (it == served.end()) {
                r.status = 404;
                return r;
            }
            r.body = it->second;
            return r;
        });
        norva::Table settings;
        // The port is known only from the running server, so the address is built here and cannot
        // be a constant.
        settings.set("resHTTP", "http://127.0.0.1:" + std::to_string(server.port()));
        settings.set("remoteRoot", "r1");
        settings.set("maxRetry", 1);
        rm().config(settings);
    }
    void TearDown() override
    {
        plat::curlHttp::shutdown();
        plat::HttpTask::setFactory(nullptr);
        testing_support::renewService("ResourceManager");
        // Runs before the member `dir` is destroyed, so the process has already left that folder
        // by then.
        static_cast<void>(plat::fs::setWorkingDirectory(m_oldCwd));
    }
    static norva::ResourceManager& rm() { return norva::ResourceManager::get(); }

    // The list file: name → MD5.
    std::string listFile(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // Writes a Lua table with lines like `["name"] = "md5",` in the order given. Names are not
        // escaped, so they must hold no quotes or backslashes. The file is `resmd5.dat`, but
        // `MD5File` takes the name without its extension.
        std::string text = "return {\n";
        for (const auto& [name, md5] : entries)
            text += "    [\"" + name + "\"] = \"" + md5 + "\",\n";
        dir.write("resmd5.dat", text + "}\n");
        return "resmd5";
    }

    // Returns an updater whose list is loaded but not yet checked. Each callback adds its user
    // value to `calls`, so a 7 there shows that the value given to `AddCallback` arrived.
    std::shared_ptr<Updater> loaded(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        auto u = Updater::create();
        norva::Table conf;
        conf.set("MD5File", listFile(entries));
        u->loadConf(conf);
        u->AddCallback([this](Updater&, const norva::Value& user) { calls.push_back(user.asNumber(-1)); },
                       norva::Value(7));
        return u;
    }

    // Tests `done` before each round and gives up after ten seconds without failing. The caller
    // must therefore assert the outcome itself, or a timeout goes unseen.
    void runDownloads(const std::function<bool()>& done)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) {
            rm().update();
            plat::curlHttp::poll(20);
        }
    }

    testing_support::TempDir dir;
    testing_support::LogCapture log;
    LoopbackHttpServer server;
    std::map<std::string, std::string> served;
    std::vector<double> calls;
    std::string m_oldCwd;
};

} // namespace

TEST_F(UpdaterTest, AThousandNamesTakeThreeSlices)
{
    // None of the files is here yet: every name is queued, a slice at a time.
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back({"games/r/f" + std::to_string(i) + ".txt", norva::lstring::md5(std::to_string(i))});
    auto u = loaded(entries);
    ASSERT_EQ(u->MD5IndexList().size(), 1000u);
    EXPECT_EQ(u->MD5IndexList().front(), "games/r/f0.txt") << "in the list's order";
    std::vector<int> checked, queued;
    // The slices end at 400, 800 and 1000, the last one holding only 200 names. The call that
    // reaches the end of the list still returns false, and only the next one returns true.
    for (int call = 0; call < 3; ++call) {
        EXPECT_FALSE(u->Update());
        checked.push_back(u->lastCheckIdx());
        queued.push_back(u->getMD5ListCount().first);
    }
    EXPECT_EQ(checked, (std::vector<int>{400, 800, 1000}));
    EXPECT_EQ(queued, (std::vector<int>{400, 800, 1000}));
    EXPECT_TRUE(u->Update());
    EXPECT_EQ(calls.size(), 4u) << "once at the start, then once after each slice";
    EXPECT_EQ(calls.front(), 7);
    EXPECT_EQ(u->getProgress().text, "正在更新");

    // Loading the list again checks from its first name, with fresh counts.
    rm().resetPendingTask(true);
    // `resmd5.dat` is still in the folder from `loaded`, so naming it again is enough to reload
    // the same 1000 entries.
    norva::Table conf;
    conf.set("MD5File", "resmd5");
    u->loadConf(conf);
    EXPECT_EQ(u->lastCheckIdx(), 0);
    EXPECT_EQ(u->getMD5ListCount(), (std::pair<int, int>{0, 0}));
    EXPECT_FALSE(u->Update());
    EXPECT_EQ(u->lastCheckIdx(), 400);
    rm().resetPendingTask(true);
}

TEST_F(UpdaterTest, FilesThatMatchTheirDigestsQueueNothing)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "games/r/m" + std::to_string(i) + ".txt", content = "m" + std::to_string(i);
        dir.write(name, content);
        // The file's content, its saved digest and the list entry all agree, which is what lets a
        // name pass without being queued.
        ASSERT_TRUE(rm().saveMD5(name, norva::lstring::md5(content)));
        entries.push_back({name, norva::lstring::md5(content)});
    }
    auto u = loaded(entries);
    EXPECT_FALSE(u->Update());
    EXPECT_TRUE(u->Update());
    EXPECT_EQ(u->getMD5ListCount(), (std::pair<int, int>{0, 0}));
    // With nothing queued, the text stays the checking one even after `Update()` has returned
    // true. The updating text in the test above goes with a filled queue.
    EXPECT_EQ(u->getProgress().text, "正在细心检查以确保您的游戏是最新版本");
    EXPECT_EQ(rm().pendingTotal(), 0);
}

// With no names there is no slice to work through: the first `Update()` already returns true. The
// callback runs once, and a further `Update()` does not repeat it.
TEST_F(UpdaterTest, AnEmptyOrMissingListIsCheckedAtOnce)
{
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "missing" : "empty");
        calls.clear();
        auto u = Updater::create();
        norva::Table conf;
        // The empty case writes a valid list with no entries, while `nothing_here` names a file
        // that is never written.
        conf.set("MD5File", missing ? std::string("nothing_here") : listFile({}));
        u->loadConf(conf);
        u->AddCallback([this](Updater&, const norva::Value&) { calls.push_back(1); });
        EXPECT_TRUE(u->Update());
        EXPECT_EQ(calls.size(), 1u);
        EXPECT_TRUE(u->Update());
        EXPECT_EQ(calls.size(), 1u);
        Updater::Progress p = u->getProgress();
        EXPECT_EQ(p.processed, 0);
        EXPECT_EQ(p.total, 0);
        EXPECT_EQ(p.text, "正在细心检查以确保您的游戏是最新版本");
    }
}

TEST_F(UpdaterTest, DifferingFilesAreFetchedAndSavedOnlyWhenTheirDigestMatches)
{
    const std::string good = "new content", bad = "tampered";
    dir.write("games/r/a.txt", "old a");
    dir.write("games/r/b.txt", "old b");
    served["games/r/a.txt"] = good;
    served["games/r/b.txt"] = bad;
    // The body served for `a.txt` has the listed digest. The one for `b.txt` does not, so it
    // arrives whole and fails only at the comparison.
    auto u = loaded({{"games/r/a.txt", norva::lstring::md5(good)},
                     {"games/r/b.txt", norva::lstring::md5("what b should be")},
                     {"../outside.txt", norva::lstring::md5("x")},
                     {"/etc/hostile", norva::lstring::md5("x")}});
    EXPECT_FALSE(u->Update());
    EXPECT_TRUE(u->Update());
    EXPECT_EQ(u->getMD5ListCount(), (std::pair<int, int>{2, 0})) << "hostile names are not queued";
    EXPECT_TRUE(log.contains("MD5 list name refused, it leaves the resource root: ../outside.txt"));
    EXPECT_TRUE(log.contains("MD5 list name refused, it leaves the resource root: /etc/hostile"));
    EXPECT_EQ(u->getProgress().text, "正在更新");
    runDownloads([&] { return u->getMD5ListCount().second == 2; });
    // The first number counts queued names and the second finished ones. The mismatched `b.txt`
    // counts as finished too, so progress reaches its end although that file was not saved.
    EXPECT_EQ(u->getMD5ListCount(), (std::pair<int, int>{2, 2}));
    Updater::Progress p = u->getProgress();
    EXPECT_TRUE(p.updated);
    EXPECT_EQ(p.text, "细心检查完成了~~~");
    EXPECT_EQ(testing_support::readFileBytes(dir.file("games/r/a.txt")), good);
    EXPECT_EQ(testing_support::readFileBytes(dir.file("games/r/b.txt")), "old b") << "a mismatch is not saved";
    // Looks beside the temporary folder, where `../outside.txt` would land if its name were
    // followed.
    EXPECT_FALSE(plat::fs::exists(dir.path().parent_path().string() + "/outside.txt"));
}
