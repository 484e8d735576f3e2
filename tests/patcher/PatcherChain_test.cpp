// The scenes of the patcher chain in a fresh work root, stepped by hand: the release of the
// packaged patches, the download and decompression steps against a loopback server, and the
// hand-over to the game (recorded instead of opening the game).

#include "norva/core/Json.h"
#include "norva/manager/SceneManager.h"
#include "patcher/PatchSigning.h"
#include "patcher/SceneB_ReleasePatch.h"
#include "patcher/SceneC_GetVersion.h"
#include "patcher/SceneD_GetGamePack.h"
#include "patcher/SceneF_DownloadPatch.h"
#include "patcher/SceneG_Decompress.h"
#include "patcher/patch_stream.h"
#include "platform/System.h"
#include "support/FakeResolver.h"
#include "support/PatchFileServer.h"
#include "support/PatcherFixture.h"
#include "support/Services.h"

using namespace velkin;
namespace ps = velkin::patch_stream;

namespace {

// Files are registered and requests counted under this path, so it has to match the path the
// patcher asks for; otherwise a check for 0 requests would prove nothing.
const std::string REMOTE = "/velkin/t01x1/dpatches/";

class PatcherChain : public testing_support::PatcherFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the services renewed here live
        // within its work root.
        PatcherFixture::SetUp();
        testing_support::renewService("SceneManager");
        setGameOpener([this] { ++gameOpened; });
        PatchData::get().initialize();
        PatchDownloadUtils::get().initialize();
    }
    void TearDown() override
    {
        // The opener holds this fixture and the answerers hold locals of the tests, so both are
        // dropped before either can be called again.
        setGameOpener(nullptr);
        plat::dialog::setAnswerer(nullptr);
        testing_support::renewService("SceneManager");
        testing_support::renewService("Application");
        norva::ResourceManager::setFallbackRoot("");
        PatcherFixture::TearDown();
    }

    // Packaged patches in the list's file order.
    void package(const std::vector<std::pair<double, std::string>>& patches, const std::string& prefix = "p")
    {
        // Files are named by position, not by version: {3, X}, {2, Y} gives p1.pat with ver 3 and
        // p2.pat with ver 2. The list holds objects joined by commas with no brackets around them,
        // and its paths leave out the dpatches/ folder.
        std::string list;
        for (std::size_t i = 0; i < patches.size(); ++i) {
            const std::string path = "patches/" + prefix + std::to_string(i + 1) + ".pat";
            dir.write("dpatches/" + path, patches[i].second);
            if (!list.empty())
                list += ",";
            // The cast keeps the version a whole number; std::to_string of the double 3 would
            // write 3.000000.
            list += "{\"path\":\"" + path + "\",\"ver\":" + std::to_string(static_cast<int>(patches[i].first)) +
                    ",\"size\":" + std::to_string(patches[i].second.size()) + "}";
        }
        dir.write("dpatches/patches.list", list);
    }

    template <class T> std::shared_ptr<T> open(const std::string& name)
    {
        // The caller may keep the returned pointer, which holds the scene alive so that its
        // progressLog or sqliteStep can be read after the chain has moved on.
        auto scene = norva::DisplayObject::make<T>();
        norva::SceneManager::get().openNextScene(name, scene);
        return scene;
    }

    std::vector<std::string> logged(const std::string& prefix) const
    {
        std::vector<std::string> out;
        // A line counts when one of its pieces equals prefix, and the piece after it is taken:
        // "release patch" followed by "patches/p3.pat" yields the path. Stopping at the last piece
        // but one keeps i + 1 in range, and the break allows one result a line.
        for (const auto& l : logs.lines())
            for (std::size_t i = 0; i + 1 < l.pieces.size(); ++i)
                if (l.pieces[i] == prefix) {
                    out.push_back(l.pieces[i + 1]);
                    break;
                }
        return out;
    }

    // Counts the hand-overs within one test. It is not reset by opening a scene, so a second start
    // waits for more than 1 unless the test sets it back to 0.
    int gameOpened = 0;
};

std::string write(const std::string& path, const std::string& data)
{
    // The result is a whole compressed stream with a single record, ready to serve as one patch
    // file.
    return ps::deflate(ps::writeRecord(path, data));
}

} // namespace

TEST_F(PatcherChain, ReleaseGoesFromTheListsLastEntryToItsFirst)
{
    package({{3, write("games/r/x.txt", "A")}, {2, write("games/r/x.txt", "B")}, {1, write("games/r/x.txt", "C")}});
    auto scene = open<SceneB_ReleasePatch>("patcher_release");
    ASSERT_TRUE(runUntil([&] { return gameOpened > 0; }));
    // All three patches write the same file, so its final content gives the order away too: C,
    // then B, then A from the list's first entry, whose version 3 is also the one recorded.
    EXPECT_EQ(logged("release patch"), (std::vector<std::string>{"patches/p3.pat", "patches/p2.pat", "patches/p1.pat"}));
    EXPECT_EQ(scene->progressLog, (std::vector<double>{1.0 / 3, 2.0 / 3, 1}));
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(3));
    EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(true));
    EXPECT_EQ(plat::fs::readFile("RELEASED"), std::optional<std::string>("0"));
    EXPECT_EQ(disk("games/r/x.txt"), "A");
    EXPECT_EQ(tips.back(), "释放资源完成");

    // Released once per package: the next start touches nothing.
    logs.clear();
    // The mark from the first run is removed so that its absence afterwards shows that the second
    // run wrote none.
    ASSERT_TRUE(plat::fs::remove("RELEASED"));
    open<SceneB_ReleasePatch>("patcher_release");
    ASSERT_TRUE(runUntil([&] { return gameOpened > 1; }));
    EXPECT_TRUE(logged("release patch").empty());
    EXPECT_FALSE(plat::fs::exists("RELEASED"));
}

TEST_F(PatcherChain, ThePackagedDatabaseIsCopiedAChunkAFrameOnAPhone)
{
    // Set before the scene opens, because copying the database in chunks is what this test expects
    // of a phone.
    norva::Application::get().setForceMobile(true);
    std::vector<std::pair<double, std::string>> five;
    for (int v = 5; v >= 1; --v)
        five.push_back({v, write("games/r/p" + std::to_string(v), "x")});
    package(five);
    // A library of about 2.5 MB: three chunks.
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(dir.file("dpatches/res").c_str(), &h), SQLITE_OK);
        sqlite3_exec(h, "CREATE TABLE filelib(filename STRING PRIMARY KEY ASC, content BLOB, md5 TEXT);", nullptr,
                     nullptr, nullptr);
        sqlite3_exec(h, "INSERT INTO filelib VALUES('games/r/big.bin', zeroblob(2400000), 'x');", nullptr, nullptr,
                     nullptr);
        // Closed before the size is read, so that the file is complete on disk.
        sqlite3_close(h);
    }
    const auto dbSize = plat::fs::readFile(dir.file("dpatches/res")).value_or("").size();
    // These bounds pin the number of chunks. More than 2 * 1048576 = 2097152 bytes and at most
    // 3145728 need exactly three chunks of 1048576; a change in the file's layout would show here
    // first.
    ASSERT_GT(dbSize, 2u * 1048576);
    ASSERT_LE(dbSize, 3u * 1048576);
    auto scene = open<SceneB_ReleasePatch>("patcher_release");
    ASSERT_TRUE(runUntil([&] { return gameOpened > 0; }));
    EXPECT_EQ(scene->sqliteStep, 3u);
    std::vector<double> eighths;
    for (int i = 1; i <= 8; ++i)
        eighths.push_back(i / 8.0);
    // Three chunks and five patches share one progress count, so each of the 8 steps adds an
    // eighth.
    EXPECT_EQ(scene->progressLog, eighths);
    EXPECT_EQ(row("games/r/big.bin").value_or(Row{}).content.size(), 2400000u) << "the packaged rows came along";
    // This row comes from a patch and the one above from the packaged library; both must be there
    // at the end.
    EXPECT_EQ(row("games/r/p5").value_or(Row{}).content, "x");
}

TEST_F(PatcherChain, AReleaseThatFailsPartWayMarksNothingAndStartsOverNextTime)
{
    const std::string good = write("games/r/a.txt", "1");
    std::string cut = write("games/r/b.txt", std::string(5000, 'b'));
    // Half of the compressed bytes are dropped, so the stream ends before it is complete.
    cut.resize(cut.size() / 2);
    const std::string escape = ps::deflate(ps::writeRecord("../../outside.txt", "x"));
    struct Case {
        const char* name;
        std::string second;
    };
    for (const Case& c : {Case{"a cut patch", cut}, Case{"a path that leaves the root", escape}}) {
        // The bad patch sits in the middle. Going from the last entry up, version 1 applies,
        // version 2 fails and version 3 is never reached, which is why the record below stops at
        // 1.
        SCOPED_TRACE(c.name);
        package({{3, write("games/r/c.txt", "3")}, {2, c.second}, {1, good}});
        gameOpened = 0;
        open<SceneB_ReleasePatch>("patcher_release");
        // The game still opens after a failed release; the failure shows in the records, the
        // missing mark and the tip.
        ASSERT_TRUE(runUntil([&] { return gameOpened > 0; }));
        EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(false));
        EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(1)) << "the last success";
        EXPECT_FALSE(plat::fs::exists("RELEASED"));
        EXPECT_EQ(disk("games/r/c.txt"), "<absent>") << "nothing after the failure";
        // The name is looked for both one and two folders above the working directory.
        EXPECT_FALSE(plat::fs::exists("../outside.txt"));
        EXPECT_FALSE(plat::fs::exists("../../outside.txt"));
        EXPECT_EQ(tips.back(), "释放资源错误！");
        // Mended, the next start releases from the first entry again.
        package({{3, write("games/r/c.txt", "3")}, {2, write("games/r/b.txt", "2")}, {1, good}});
        // Cleared so that front() is the first patch of the new start. That is p3.pat again,
        // although the failed run had already applied it.
        logs.clear();
        open<SceneB_ReleasePatch>("patcher_release");
        ASSERT_TRUE(runUntil([&] { return gameOpened > 1; }));
        EXPECT_EQ(logged("release patch").front(), "patches/p3.pat");
        EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(true));
        EXPECT_EQ(disk("games/r/c.txt"), "3");
        // Both cases share one work root, so the success is undone here. A true apkreleased would
        // skip the next release, and a leftover c.txt would break its check for an absent file.
        // The patch record needs no reset, as the next run's first success writes 1 over it.
        PatchData::get().writeRecord("apkreleased", false);
        static_cast<void>(plat::fs::remove("RELEASED"));
        static_cast<void>(plat::fs::remove(config::get().GAME_ROOT + "/games/r/c.txt"));
    }
}

TEST_F(PatcherChain, ABrokenPackagedListReleasesNothing)
{
    // The first text cannot be parsed; the second is valid JSON but has numbers where patch
    // entries belong.
    for (const char* list : {"{\"path\": oops", "[1, 2]"}) {
        SCOPED_TRACE(list);
        dir.write("dpatches/patches.list", list);
        gameOpened = 0;
        open<SceneB_ReleasePatch>("patcher_release");
        ASSERT_TRUE(runUntil([&] { return gameOpened > 0; }));
        EXPECT_TRUE(logs.contains("parse list error when release patches!!"));
        EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(false));
        EXPECT_FALSE(plat::fs::exists("RELEASED"));
    }
}

namespace {

// A download server on loopback with a signed selection of patches.
class PatcherOnline : public PatcherChain {
protected:
    void SetUp() override
    {
        PatcherChain::SetUp();
        // The server is reached by a name that only the fake resolver answers, so downloads pass
        // through the lookup step too. The port is known once the server exists.
        host = "patch.test:" + std::to_string(server.port());
        resolver.answer("patch.test", "127.0.0.1");
        plat::Env::setLaunchValue("patch_server_host", host);
        // The reset follows the launch value, so that the configuration is built with this host in
        // place.
        patch_config::reset();
        PatchData::get().setLastVerInfo(*norva::parseJson("{\"patchVer\":9,\"svrlist\":[\"" + host + "\"]}"));
        PatchData::get().writeRecord("apkreleased", true);
    }

    // Entries 1..n: patch i writes "games/r/n<i>.txt"; `bad` gets bytes that fail to apply (or,
    // with a wrong digest, fail their check).
    void select(int n, int bad = 0, bool wrongDigest = false)
    {
        PatchSelection sel;
        for (int i = 1; i <= n; ++i) {
            PatchListEntry e;
            e.path = "patches/n" + std::to_string(i) + ".pat";
            e.ver = i;
            std::string bytes = write("games/r/n" + std::to_string(i) + ".txt", std::to_string(i));
            // The extra byte sits inside the compressed stream after a valid record. Size and
            // digest are taken from these same bytes below, so the file arrives intact and fails
            // only when it is applied.
            if (i == bad && !wrongDigest)
                bytes = ps::deflate(ps::writeRecord("games/r/n.txt", "z") + "?");
            e.size = bytes.size();
            // With wrongDigest the bytes stay good and the size matches, which leaves the digest
            // as the single thing wrong.
            e.sha256 = PatchSigning::sha256Hex(i == bad && wrongDigest ? std::string("other") : bytes);
            server.addFile(REMOTE + e.path, bytes);
            sel.totalSize += e.size;
            sel.list.push_back(e);
        }
        // The selection is handed over directly, so these tests need no version file or signed
        // list.
        PatchData::get().setPatchList(sel);
    }

    testing_support::PatchFileServer server;
    testing_support::FakeResolver resolver;
    std::string host;
};

} // namespace

TEST_F(PatcherOnline, ASecondFileThatFailsThreeTimesHoldsBackTheThird)
{
    select(3);
    // Short pauses, so that three rounds take seconds of the frame clock.
    patch_config::get().RETRY_PAUSE_FIRST = 0.01;
    patch_config::get().RETRY_PAUSE_MAX = 0.5;
    // With 40 as the limit, the first 120 requests for n2.pat get a not-found answer and request
    // 121 is served.
    server.addFault(REMOTE + "patches/n2.pat", testing_support::PatchFileServer::Fault::NotFound, 0,
                    3 * PatchDownloadUtils::MAX_FAILED_REQUESTS);
    open<SceneF_DownloadPatch>("patcher_download");
    std::vector<double> at;
    ASSERT_TRUE(runUntil([&] {
        // Several requests may reach the server between two checks, so the loop catches up and
        // keeps one time for each request.
        while (static_cast<int>(at.size()) < server.requestsFor(REMOTE + "patches/n2.pat"))
            at.push_back(plat::Clock::elapsed());
        return gameOpened > 0;
    }, 60));
    // A new round (after the 40th failed request) waits the longest pause before the next server.
    ASSERT_EQ(at.size(), 3u * PatchDownloadUtils::MAX_FAILED_REQUESTS + 1);
    for (int round = 1; round <= 3; ++round)
        EXPECT_GE(at[round * PatchDownloadUtils::MAX_FAILED_REQUESTS] - at[round * PatchDownloadUtils::MAX_FAILED_REQUESTS - 1],
                  0.5 - 1e-6)
            << "round " << round;
    EXPECT_EQ(server.requestsFor(REMOTE + "patches/n2.pat"), 3 * PatchDownloadUtils::MAX_FAILED_REQUESTS + 1);
    std::vector<std::string> applied;
    for (const std::string& file : logged("decompress patch:"))
        applied.push_back(file.substr(file.rfind('/') + 1));
    EXPECT_EQ(applied, (std::vector<std::string>{"n1.pat", "n2.pat", "n3.pat"}));
    int retryTips = 0;
    for (const std::string& t : tips)
        retryTips += t == "下载资源2异常，正在重连";
    // The tip comes once for each failed round, not once for each of the 120 failed requests.
    EXPECT_EQ(retryTips, 3);
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(3));
    // The game starts in GAME_ROOT: the work paths follow the working directory.
    EXPECT_EQ(plat::fs::readFile(config::get().RELEASE_MARK_FILE), std::optional<std::string>("0"));
    EXPECT_EQ(disk("games/r/n3.txt"), "3");
}

TEST_F(PatcherOnline, APatchThatFailsStopsTheStepAtTheLastSuccess)
{
    struct Case {
        const char* name;
        bool wrongDigest;
    };
    for (const Case& c : {Case{"a stream that does not apply", false}, Case{"a digest that differs", true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset patcher, so the records, the version info and the
        // exception observer that the reset may drop are set again before the selection.
        resetPatcher();
        PatchData::get().initialize();
        PatchData::get().writeRecord("patch", 0);
        PatchData::get().writeRecord("apkreleased", true);
        PatchData::get().setLastVerInfo(*norva::parseJson("{\"patchVer\":9,\"svrlist\":[\"" + host + "\"]}"));
        exceptions.clear();
        velkin::PatchUI::get().setExceptionObserver([this](const std::string& t) { exceptions.push_back(t); });
        select(3, 2, c.wrongDigest);
        // All three fetched first: the decompression step applies them.
        for (const PatchListEntry& e : PatchData::get().getPatchList().list) {
            // Stays empty until a callback fires, then tells success from failure. The wait below
            // accepts either; it needs the transfer to be over, not to have succeeded.
            std::optional<bool> done;
            PatchDownloadUtils::get().download(PatchDownloadUtils::remoteUrl("127.0.0.1:" + std::to_string(server.port()), e.path),
                                               "dpatches/" + e.path, [&](const norva::Value&) { done = true; }, nullptr,
                                               [&](const norva::Value&) { done = false; }, true, host);
            ASSERT_TRUE(runUntil([&] { return done.has_value(); }));
        }
        // A mark left by anything earlier would defeat the check further down that this step
        // writes none.
        static_cast<void>(plat::fs::remove("RELEASED"));
        open<SceneG_Decompress>("patcher_decompress");
        ASSERT_TRUE(runUntil([&] { return !exceptions.empty(); }));
        // A few more frames give a step that wrongly carried on the chance to apply n3.pat, open
        // the game or raise a second exception.
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(exceptions, (std::vector<std::string>{""})) << "the exit prompt alone";
        // n1.pat was applied and n2.pat failed, so the record stays at 1 even though n3.pat was
        // already on disk.
        EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(1));
        EXPECT_EQ(disk("games/r/n3.txt"), "<absent>");
        EXPECT_FALSE(plat::fs::exists("RELEASED"));
        EXPECT_EQ(gameOpened, 0);
        // The two failures differ here: a file with the wrong digest is removed, while one that
        // matches its digest but does not apply is kept.
        EXPECT_EQ(plat::fs::exists("dpatches/patches/n2.pat"), !c.wrongDigest) << "a refused file is deleted";
    }
}

TEST_F(PatcherOnline, AnEmptySelectionGoesToTheGameWithoutAMark)
{
    select(0);
    open<SceneF_DownloadPatch>("patcher_download");
    ASSERT_TRUE(runUntil([&] { return gameOpened > 0; }));
    // Even with nothing to fetch, the chain passes through the decompression step on its way to
    // the game.
    EXPECT_TRUE(logs.contains("==========SceneG_Decompress ENTER=========="));
    EXPECT_FALSE(plat::fs::exists(config::get().RELEASE_MARK_FILE));
    EXPECT_EQ(server.requestsFor(REMOTE + "patches/n1.pat"), 0);
}

TEST_F(PatcherOnline, TheNd91ChannelAsksAboutTheKilobytesToFetch)
{
    select(2);
    // The sizes are raised after select, so they no longer match the served files. That does no
    // harm, because the answer is to quit and nothing is fetched.
    auto& list = PatchData::get().patchList().list;
    list[0].size = 3000000;
    list[1].size = 2000000;
    plat::Env::setLaunchValue("CHANNEL_NAME", "nd91");
    std::vector<plat::DialogRequest> asked;
    plat::dialog::setAnswerer([&](const plat::DialogRequest& r) {
        asked.push_back(r);
        return plat::DialogResult::Negative;
    });
    open<SceneF_DownloadPatch>("patcher_download");
    ASSERT_TRUE(runUntil([&] {
        plat::dialog::process();
        return !asked.empty();
    }));
    plat::dialog::process();
    EXPECT_EQ(asked[0].title, "温馨提示");
    // The figure is the sum of the entries' sizes in whole kilobytes: 5000000 / 1024 = 4882.8, cut
    // to 4882. The selection's totalSize was left at its small value, so it cannot be the source.
    EXPECT_EQ(asked[0].message, "检测到需要更新或修补的资源(4882kb)需要下载,是否继续？");
    EXPECT_EQ(asked[0].positive, "继续");
    EXPECT_EQ(asked[0].negative, "退出");
    EXPECT_FALSE(asked[0].cancelable);
    EXPECT_TRUE(norva::Application::get().hasExited());
    EXPECT_EQ(server.requestsFor(REMOTE + "patches/n1.pat"), 0);
}

TEST_F(PatcherOnline, ADesktopNeverAsksForTheTesterListOrANewerPackage)
{
    server.addFile(REMOTE + "ver.json", "{\"patchVer\":9,\"svrlist\":[\"" + host +
                                            "\"],\"package\":{\"Linux\":{\"\":{\"verName\":\"9.9.9\",\"url\":\"a.apk\"}}}}");
    // The tester list is really on offer, so a count of 0 requests means that it was not asked
    // for.
    server.addFile(REMOTE + "tester.json", "{\"testers\":{}}");
    // The empty list and signature make the step after the version check fail, which gives the run
    // a definite end to wait for.
    server.addFile(REMOTE + "patches.list", "");
    server.addFile(REMOTE + "patches.list.sig", "");
    int dialogs = 0;
    plat::dialog::setAnswerer([&](const plat::DialogRequest&) {
        ++dialogs;
        return plat::DialogResult::Negative;
    });
    open<SceneC_GetVersion>("patcher_version");
    ASSERT_TRUE(runUntil([&] { return !exceptions.empty(); }));
    // The newer package was noticed, so the absence of a dialog is not down to the version going
    // unread.
    EXPECT_GT(PatchDownloadUtils::get().apkGetLastVer(), config::get().APK_VER_CODE);
    EXPECT_EQ(server.requestsFor(REMOTE + "tester.json"), 0);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(logs.contains("==========SceneE_GetPatchList ENTER=========="));
    EXPECT_EQ(exceptions.back(), "检查更新文件错误！") << "no key, so the list does not verify";
    EXPECT_EQ(config::get().FULL_VER_NAME, config::get().APK_VER_NAME + " 资源号:9");
}

TEST_F(PatcherOnline, AVersionFileWithoutPatchVerSelectsNothing)
{
    auto keys = PatchSigning::generateKeyPair();
    ASSERT_TRUE(keys);
    // The patcher is given one half of the key pair, and the list is signed below with the other.
    // The reset then builds the configuration with that key.
    plat::Env::setLaunchValue("patch_list_key", keys->second);
    patch_config::reset();
    select(2);
    const std::string list = "{\"path\":\"patches/n1.pat\",\"ver\":1,\"size\":" +
                             std::to_string(PatchData::get().getPatchList().list[0].size) + "}";
    // The number is under patch instead of patchVer. It still appears in the full version name as
    // 12, but it does not serve as a limit for choosing patches.
    server.addFile(REMOTE + "ver.json", "{\"patch\":12,\"svrlist\":[\"" + host + "\"]}");
    server.addFile(REMOTE + "patches.list", list);
    server.addFile(REMOTE + "patches.list.sig", *PatchSigning::sign(keys->first, list));
    open<SceneC_GetVersion>("patcher_version");
    // Waiting for either outcome lets a refused list show up as an exception in the next check
    // instead of as a timeout.
    ASSERT_TRUE(runUntil([&] { return gameOpened > 0 || !exceptions.empty(); }));
    EXPECT_TRUE(exceptions.empty());
    EXPECT_EQ(gameOpened, 1);
    EXPECT_TRUE(logs.contains("version file without a numeric patchVer"));
    EXPECT_EQ(config::get().FULL_VER_NAME, config::get().APK_VER_NAME + " 资源号:12");
    // select(2) had put two entries here, so an empty list shows that the chain replaced the
    // selection.
    EXPECT_TRUE(PatchData::get().getPatchList().list.empty());
    EXPECT_EQ(server.requestsFor(REMOTE + "patches/n1.pat"), 0);
    EXPECT_FALSE(plat::fs::exists(config::get().RELEASE_MARK_FILE)) << "an empty selection marks nothing";
}

TEST_F(PatcherOnline, DownloadServersThatNeverResolveEndThePatcher)
{
    select(1);
    // These servers take the place of the loopback one from SetUp, and the resolver has been given
    // no answer for either name.
    PatchData::get().setLastVerInfo(*norva::parseJson("{\"patchVer\":9,\"svrlist\":[\"nowhere.test\",\"nothing.test:81\"]}"));
    open<SceneF_DownloadPatch>("patcher_download");
    ASSERT_TRUE(runUntil([&] { return !exceptions.empty(); }, 30, 2000000));
    EXPECT_EQ(exceptions.back(), "解析下载服务器地址失败！");
    // Four servers tried, each looked up 21 times.
    EXPECT_EQ(resolver.lookups("nowhere.test") + resolver.lookups("nothing.test"), 4 * 21);
    EXPECT_EQ(server.requestsFor(REMOTE + "patches/n1.pat"), 0);
    EXPECT_EQ(gameOpened, 0);
}

TEST_F(PatcherOnline, APhoneWithANewerPackageIsAskedToDownloadIt)
{
    // The brand and the channel together pick the package entry: Android, then rezuv. Both must
    // match the keys in the version info below.
    plat::Env::info().osBrand = "Android";
    plat::Env::setLaunchValue("CHANNEL_NAME", "rezuv");
    norva::Application::get().setForceMobile(true);
    PatchData::get().setLastVerInfo(*norva::parseJson(
        "{\"patchVer\":9,\"svrlist\":[\"dl.test:8080\"],\"package\":{\"Android\":{\"rezuv\":{\"verName\":\"1.2.3\","
        "\"url\":\"apk/velkin.apk\"}}}}"));
    std::vector<plat::DialogRequest> asked;
    plat::dialog::setAnswerer([&](const plat::DialogRequest& r) {
        asked.push_back(r);
        return plat::DialogResult::Positive;
    });
    std::vector<std::string> opened;
    plat::urlOpener::setHandler([&](const std::string& url, plat::UrlTarget) { opened.push_back(url); });
    open<SceneD_GetGamePack>("patcher_pack");
    ASSERT_TRUE(runUntil([&] {
        // Dialogs are answered only when process() runs, so it is called on every turn of the
        // wait.
        plat::dialog::process();
        return norva::Application::get().hasExited();
    }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].message, "检测到最新的游戏包!需要下载后才能继续游戏。");
    EXPECT_EQ(asked[0].positive, "下载");
    EXPECT_EQ(asked[0].negative, "退出");
    // The package's relative url is joined to the server from svrlist, port included.
    EXPECT_EQ(opened, (std::vector<std::string>{"http://dl.test:8080/apk/velkin.apk"}));
    // Accepting the download ends the patcher here; the chain does not go on to the patch list.
    EXPECT_FALSE(logs.contains("SceneE_GetPatchList"));
    // The handler refers to the local opened, and TearDown clears the dialog answerer but not this
    // handler.
    plat::urlOpener::setHandler(nullptr);
}
