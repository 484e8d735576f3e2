/*
 * Checks that a downloaded file replaces the copy on disk only if its digest matches the
 * configured one. A local server sends wrong, cut or good bytes as the test selects, and the
 * manager fetches them over the real HTTP transport. The test drives the manager and the transport
 * by hand until the callback has run, then looks at the callback's result and at the file on disk.
 */
#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "platform/CurlHttpTask.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>

using namespace norva;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;
using testing_support::TempDir;

namespace {

// Downloads over the real transport from a hostile loopback server: it answers wrong bytes with
// a right length, or cuts a body short with no length at all, until the test tells it to behave.
class HostileDownloads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Names such as "games/r/cfg/T.json" are relative, so the working directory is moved into
        // the temporary folder and put back at the end.
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        rm().initialize();
        plat::curlHttp::install();
        server.setHandler([this](const LoopbackHttpServer::Request&) {
            LoopbackHttpServer::Reply r;
            switch (mode.load()) {
            case Mode::WrongBytes:
                r.body = "tampered content";
                break;
            case Mode::CutWithoutLength:
                r.body = good;
                // Without a length the client cannot see that half of the body is missing, so only
                // the digest can reveal it.
                r.noContentLength = true;
                r.cutAfter = good.size() / 2;
                break;
            case Mode::Good:
                r.body = good;
                break;
            }
            return r;
        });
        Table settings;
        settings.set("resHTTP", "http://127.0.0.1:" + std::to_string(server.port()));
        settings.set("remoteRoot", "r1");
        auto md5s = Table::make();
        // The digest is that of the good bytes, so both bad answers fail the comparison.
        md5s->set("games/r/cfg/T.json", lstring::md5(good));
        settings.set("md5Table", md5s);
        settings.set("maxRetry", 1);
        rm().config(settings);
    }
    void TearDown() override
    {
        plat::curlHttp::shutdown();
        plat::HttpTask::setFactory(nullptr);
        testing_support::renewService("ResourceManager");
        // Done in TearDown because the temporary folder is a member and is destroyed only after
        // it.
        static_cast<void>(plat::fs::setWorkingDirectory(m_oldCwd));
    }
    static ResourceManager& rm() { return ResourceManager::get(); }

    // Frames of the manager until the callbacks were called (bounded).
    void runUntil(const bool& done)
    {
        // The flag is passed by reference, so the loop sees the callback set it. After ten seconds
        // the loop gives up, and the caller's check of the flag fails instead of the test hanging.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done && std::chrono::steady_clock::now() < end) {
            rm().update();
            plat::curlHttp::poll(20);
        }
    }

    enum class Mode { WrongBytes, CutWithoutLength, Good };
    std::atomic<Mode> mode{Mode::WrongBytes};
    const std::string good = R"({"fields":["Id"],"types":["I"],"values":[["1"],["2"],["3"]]})";
    TempDir dir;
    LogCapture log;
    LoopbackHttpServer server;
    std::string m_oldCwd;
};

} // namespace

TEST_F(HostileDownloads, WrongOrCutBytesNeverReplaceTheCopyAndGoodOnesAreKept)
{
    // An older copy is on disk from the start, so a bad download has something to damage.
    dir.write("games/r/cfg/T.json", "old copy");
    for (Mode hostile : {Mode::WrongBytes, Mode::CutWithoutLength}) {
        mode = hostile;
        // Starts as the opposite of the expected result, so only the callback can make the check
        // pass. The good case below starts with true for the same reason.
        bool done = false, failed = false;
        std::optional<std::string> got;
        auto r = rm().loadFile("games/r/cfg/T.json", false, [&](const std::optional<std::string>& bytes, bool f) {
            got = bytes;
            failed = f;
            done = true;
        });
        ASSERT_TRUE(r.task) << "the copy has no recorded digest, so it is fetched";
        runUntil(done);
        ASSERT_TRUE(done);
        EXPECT_TRUE(failed);
        EXPECT_FALSE(got);
        // The bytes are compared after the failure, which shows that nothing of the bad body
        // reached the file.
        EXPECT_EQ(testing_support::readFileBytes(dir.file("games/r/cfg/T.json")), "old copy");
        EXPECT_TRUE(log.contains("does not match: games/r/cfg/T.json"));
    }

    mode = Mode::Good;
    bool done = false, failed = true;
    rm().loadFile("games/r/cfg/T.json", false, [&](const std::optional<std::string>&, bool f) {
        failed = f;
        done = true;
    });
    runUntil(done);
    ASSERT_TRUE(done);
    EXPECT_FALSE(failed);
    EXPECT_EQ(rm().readFile("games/r/cfg/T.json"), good);
    // The stored copy now matches the digest, so no task is started.
    EXPECT_FALSE(rm().loadFile("games/r/cfg/T.json").task) << "read from the disk, not fetched again";
}
