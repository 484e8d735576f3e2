/*
 * Runs the resource manager against a real temporary directory, a real SQLite library file and a
 * fake HTTP transfer. The fixture makes the temporary directory the working directory, so a name
 * such as games/r/a.txt resolves inside it, and installs a factory that hands out FakeHttp
 * objects. A download is queued by loadFile or newTask, started by update(), and finished when the
 * test answers an entry of FakeHttp::started() with respond(). The callbacks and the saved file
 * can be checked as soon as respond() returns. Settings reach the manager as tables passed to
 * config(), and setDB chooses the library folder and the read order.
 */
#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace norva;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// A transfer that waits until the test answers it, the way a real one waits for the network.
class FakeHttp : public plat::HttpTask {
public:
    // One list shared by all fakes, in starting order, so a test picks a transfer by index. Its
    // shared pointers keep a transfer alive for the test whatever the manager does with its own.
    static std::vector<std::shared_ptr<FakeHttp>>& started()
    {
        static std::vector<std::shared_ptr<FakeHttp>> s;
        return s;
    }
    // Records the transfer and returns; nothing completes until respond() is called.
    void performAsync() override
    {
        m_busy = true;
        // shared_from_this() needs an object already owned by a shared_ptr, which the factory's
        // make_shared provides.
        started().push_back(std::static_pointer_cast<FakeHttp>(shared_from_this()));
    }
    // Fills in body and headers before complete(), which reports the result. The announced length
    // is independent of the body, so a test can send 3 bytes and claim 10.
    void respond(int code, std::string body, std::optional<std::string> contentLength = std::nullopt)
    {
        m_response = std::move(body);
        // Without this, a length from an earlier answer would remain when contentLength is left
        // out.
        m_responseHeaders.clear();
        if (contentLength) m_responseHeaders["content-length"] = *contentLength;
        complete(code);
    }
};

class ResourceLib : public ::testing::Test {
protected:
    // The directory changes before initialize(), so relative paths are resolved in the temporary
    // directory from the manager's first step. The started list is static and outlives a test,
    // hence the clear.
    void SetUp() override
    {
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        rm().initialize();
        FakeHttp::started().clear();
        plat::HttpTask::setFactory([] { return std::make_shared<FakeHttp>(); });
    }
    // Puts the old working directory back while dir still exists: gtest destroys the fixture's
    // members after TearDown.
    void TearDown() override
    {
        plat::HttpTask::setFactory(nullptr);
        FakeHttp::started().clear();
        EXPECT_TRUE(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    // Asks for the manager on each use instead of keeping a reference, because one test renews the
    // service midway.
    static ResourceManager& rm() { return ResourceManager::get(); }

    // A library database with rows, then the manager in the given mode on it.
    void makeLibrary(const std::vector<std::pair<std::string, std::string>>& rows, bool dbFirst)
    {
        // Opened database-first whatever dbFirst says, since that mode sends saves under games/r
        // to the library and not to the disk.
        ASSERT_TRUE(rm().setDB(true, true, "res", std::string("games/r")));
        // Must come before the first save. With no rows given it still leaves an empty filelib
        // table that can be counted.
        ASSERT_TRUE(rm().createDB());
        for (const auto& [name, bytes] : rows)
            ASSERT_TRUE(rm().saveFile(name, bytes, name));
        // The second call sets the read order the test asked for; the rows saved above survive it.
        ASSERT_TRUE(rm().setDB(true, dbFirst, "res", std::string("games/r")));
    }

    void serve()
    {
        Table settings;
        settings.set("resHTTP", "http://files.test");
        settings.set("remoteRoot", "r1");
        settings.set("resHost", "files.test");
        rm().config(settings);
    }

    TempDir dir;
    LogCapture log;
    std::string m_oldCwd;
};

} // namespace

TEST_F(ResourceLib, BothReadOrdersWithALibraryDatabase)
{
    // The same name gets different contents in the two stores, so the text that comes back tells
    // which one answered. The names held by one store alone show the fall-through to the other.
    dir.write("games/r/cfg/a.json", "from disk");
    makeLibrary({{"games/r/cfg/a.json", "from library"}, {"games/r/cfg/only_db.json", "db only"}}, false);
    EXPECT_EQ(rm().readFile("games/r/cfg/a.json"), "from disk") << "disk first";
    EXPECT_EQ(rm().readFile("games/r/cfg/only_db.json"), "db only");

    ASSERT_TRUE(rm().setDB(true, true, "res", std::string("games/r")));
    EXPECT_EQ(rm().readFile("games/r/cfg/a.json"), "from library") << "database first";
    dir.write("games/r/cfg/only_disk.json", "disk only");
    EXPECT_EQ(rm().readFile("games/r/cfg/only_disk.json"), "disk only");
    EXPECT_EQ(rm().readFile("games//r///cfg/a.json"), "from library") << "runs of '/' read the same file";

    // The code comes from whichever store was asked last: database-first ends at the disk with
    // 404, disk-first ends at the database with 0.
    auto r = rm().loadFile("games/r/cfg/nothing.json");
    EXPECT_FALSE(r.bytes);
    EXPECT_EQ(r.code, 404) << "the disk was asked last and had no file";
    ASSERT_TRUE(rm().setDB(true, false, "res", std::string("games/r")));
    EXPECT_EQ(rm().loadFile("games/r/cfg/nothing.json").code, 0)
        << "the database was asked last and had no row";
}

TEST_F(ResourceLib, ADiskMissWithoutADatabaseLogsAndGivesNothing)
{
    dir.write("games//r/x.txt", "x");
    EXPECT_EQ(rm().readFile("games//r//x.txt"), "x");
    auto r = rm().loadFile("games/r/none.txt");
    EXPECT_FALSE(r.bytes);
    EXPECT_FALSE(r.task) << "no server is configured";
    EXPECT_EQ(r.code, 404);
    EXPECT_TRUE(log.contains("file not found: games/r/none.txt"));

    int calls = 0;
    // The callback runs before loadFile returns, both for a miss and for a hit, so capturing the
    // local counter by reference is enough and no update() is needed.
    rm().loadFile("games/r/none.txt", false, [&](const std::optional<std::string>& bytes, bool failed) {
        ++calls;
        EXPECT_FALSE(bytes);
        EXPECT_TRUE(failed);
    });
    EXPECT_EQ(calls, 1) << "called once, at once";
    rm().loadFile("games/r/x.txt", false, [&](const std::optional<std::string>& bytes, bool failed) {
        ++calls;
        EXPECT_EQ(bytes, "x");
        EXPECT_FALSE(failed);
    });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rm().pendingTotal(), 0);
}

TEST_F(ResourceLib, SavesGoToTheLibraryWithTheirMD5OnlyInsideItsFolder)
{
    makeLibrary({}, true);
    ASSERT_TRUE(rm().saveFile("games/r/cfg/new.json", "payload", "games/r/cfg/new.json"));
    EXPECT_FALSE(plat::fs::exists("games/r/cfg/new.json")) << "database-first saves go to the library";
    EXPECT_EQ(rm().loadMD5("games/r/cfg/new.json"), lstring::md5("payload"));
    EXPECT_EQ(rm().readFile("games/r/cfg/new.json"), "payload");

    // Even in database-first mode the folder given to setDB decides: other/out.bin is not under
    // games/r, so it becomes a plain file.
    ASSERT_TRUE(rm().saveFile("other/out.bin", "disk bytes", "other/out.bin"));
    EXPECT_EQ(testing_support::readFileBytes(dir.file("other/out.bin")), "disk bytes")
        << "a name outside dbdir goes to the disk path";

    // saveMD5 replaces the stored digest without comparing it to the bytes: "feed" is not the
    // digest of "payload", yet it is what loadMD5 then returns.
    EXPECT_TRUE(rm().saveMD5("games/r/cfg/new.json", "feed"));
    EXPECT_EQ(rm().loadMD5("games/r/cfg/new.json"), "feed");
    EXPECT_TRUE(rm().deleteFile("games/r/cfg/new.json", "games/r/cfg/new.json"));
    EXPECT_FALSE(rm().readFile("games/r/cfg/new.json"));
}

TEST_F(ResourceLib, AnExpectedMD5PassesOverAStaleCopy)
{
    // The file is written behind the manager's back, so its digest has to be stored by a separate
    // call.
    dir.write("games/r/a.txt", "old");
    ASSERT_TRUE(rm().saveMD5("games/r/a.txt", lstring::md5("old")));
    Table settings;
    auto md5s = Table::make();
    md5s->set("games/r/a.txt", lstring::md5("new"));
    settings.set("md5Table", md5s);
    rm().config(settings);
    EXPECT_FALSE(rm().readFile("games/r/a.txt")) << "the stored MD5 differs from the expected one";
    // Only the stored digest changes here; the file still holds "old". The next read succeeds,
    // which shows that reading compares two recorded digests and does not hash the bytes.
    ASSERT_TRUE(rm().saveMD5("games/r/a.txt", lstring::md5("new")));
    EXPECT_EQ(rm().readFile("games/r/a.txt"), "old") << "only the stored MD5 is compared";
    EXPECT_FALSE(rm().loadMD5("games/r/missing.txt"));

    // The new table names just b.txt, so a.txt has no expected digest left. Its stored digest is
    // set back to that of "old" first: had the earlier expectation survived, the read would be
    // refused.
    Table later;
    auto others = Table::make();
    others->set("games/r/b.txt", lstring::md5("b"));
    later.set("md5Table", others);
    ASSERT_TRUE(rm().saveMD5("games/r/a.txt", lstring::md5("old")));
    rm().config(later);
    EXPECT_EQ(rm().readFile("games/r/a.txt"), "old") << "a later md5Table replaces the earlier one";
}

TEST_F(ResourceLib, ABatchCommitsItsRowsAndFilesWhenItEnds)
{
    makeLibrary({}, true);
    // Counts rows over a separate read-only connection, which sees committed rows only. A query
    // that yields no row gives -1, so a failure cannot pass for an empty table.
    auto rowsSeenOutside = [&] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(dir.file("res").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM filelib", -1, &st, nullptr);
        int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    };
    // Batches nest: two begins need two ends, and the inner end commits nothing.
    rm().beginBatch();
    rm().beginBatch();
    ASSERT_TRUE(rm().saveFile("games/r/a.txt", "a", "games/r/a.txt"));
    // Lies outside games/r, so it ends up as a disk file and does not add to the row count.
    ASSERT_TRUE(rm().saveFile("other/b.txt", "b", "other/b.txt"));
    rm().endBatch();
    EXPECT_EQ(rowsSeenOutside(), 0) << "inside the outer batch";
    EXPECT_EQ(rm().readFile("games/r/a.txt"), "a") << "the manager reads its own batch";
    rm().endBatch();
    EXPECT_EQ(rowsSeenOutside(), 1);
    EXPECT_EQ(testing_support::readFileBytes(dir.file("other/b.txt")), "b");

    rm().beginBatch();
    ASSERT_TRUE(rm().saveFile("games/r/c.txt", "c", "games/r/c.txt"));
    // Calling setDB with a batch open must not lose the batch's rows. The count goes from 1 to 2,
    // for a.txt and c.txt, and the endBatch that follows has to cope with the changed database.
    ASSERT_TRUE(rm().setDB(true, true, "res", std::string("games/r"))) << "closing inside a batch";
    rm().endBatch();
    EXPECT_EQ(rowsSeenOutside(), 2) << "what the batch saved before the close is kept";
}

TEST_F(ResourceLib, IsInDBByWholeFolderSegment)
{
    EXPECT_TRUE(rm().isInDB("anything")) << "no dbdir: every name";
    // The result is dropped on purpose: isInDB is judged by the folder given here, with no library
    // file named.
    static_cast<void>(rm().setDB(false, true, "", std::string("games/r")));
    // The folder itself counts as inside. games/rX and games/r.json share its characters but not a
    // whole segment, and x/games/r has the folder in the wrong place, since matching starts at the
    // front of the name.
    const std::pair<const char*, bool> cases[] = {
        {"games/r/cfg/SoundSrcData.json", true},
        {"games/r", true},
        {"x/games/r/cfg/SoundSrcData.json", false},
        {"games/rX/cfg/a.json", false},
        {"games/r.json", false},
        {"games/", false},
    };
    for (const auto& [name, inside] : cases) {
        EXPECT_EQ(rm().isInDB(name), inside) << name;
    }
}

TEST_F(ResourceLib, AFileThatIsNotADatabaseIsLoggedAndLeftClosed)
{
    dir.write("res",
              "this is not an SQLite database, just text that is long enough to look like a header.....");
    dir.write("games/r/a.txt", "disk");
    // A failed open leaves the manager usable for the disk: a.txt is still read from there.
    EXPECT_FALSE(rm().setDB(true, true, "res", std::string("games/r")));
    EXPECT_FALSE(rm().isDBOpen());
    EXPECT_TRUE(log.contains("not a resource library database:"));
    EXPECT_EQ(rm().readFile("games/r/a.txt"), "disk");
    EXPECT_FALSE(rm().readFile("games/r/b.txt"));
    // The name belongs to the library folder and the mode is database-first, so with no open
    // library the save reports failure and leaves the file named res as it was.
    EXPECT_FALSE(rm().saveFile("games/r/b.txt", "x", "games/r/b.txt"));
    EXPECT_EQ(testing_support::readFileBytes(dir.file("res")).substr(0, 8), "this is ")
        << "the file is untouched";
}

TEST_F(ResourceLib, NamesOutsideTheWorkingDirectoryAreRefused)
{
    // A second directory holds a file with known contents, so an overwrite or a deletion through
    // its absolute path would show at the end.
    TempDir outside;
    std::string victim = outside.write("victim.txt", "keep me");
    // Covers parent steps, parent steps behind a real folder, absolute paths, backslashes, an
    // embedded zero byte and the empty name. The length 11 counts the nine characters of
    // games/r/a, the zero byte and b; without it the string would end at the zero and be an
    // ordinary name.
    const std::string names[] = {"../escape.txt",   "games/../../escape.txt",        victim, "/tmp/x.txt",
                                 "games\\r\\a.txt", std::string("games/r/a\0b", 11), ""};
    makeLibrary({}, false);
    for (const std::string& name : names) {
        // Cleared for each name, so the message looked for at the end of the pass belongs to this
        // name and not to an earlier one.
        log.clear();
        EXPECT_FALSE(rm().readFile(name)) << name;
        EXPECT_FALSE(rm().saveFile(name, "x", name)) << name;
        EXPECT_FALSE(rm().deleteFile(name, name)) << name;
        EXPECT_FALSE(rm().saveMD5(name, "0")) << name;
        int failures = 0;
        // Counts a call only if it brings no bytes and also reports failure. newTask returns no
        // task for a refused name but still makes this call before returning.
        auto failed = [&](const std::optional<std::string>& bytes, bool fail) { failures += !bytes && fail; };
        EXPECT_FALSE(rm().newTask(name, name, false, failed)) << name;
        EXPECT_EQ(failures, 1) << "a refused download still answers its callback: " << name;
        EXPECT_TRUE(log.contains("refused a name outside the working directory")) << name;
    }
    EXPECT_EQ(testing_support::readFileBytes(victim), "keep me");
    // Both escape names in the list lead to this one path, a level above the working directory.
    EXPECT_FALSE(plat::fs::exists(dir.path().parent_path().string() + "/escape.txt"));
}

TEST_F(ResourceLib, TheLibraryUsesBoundStatementsOnly)
{
    // Bound as a value, the quotes and the semicolon are plain characters of the name, and the row
    // is found again under exactly that name.
    makeLibrary({{"games/r/it's \"odd\"; DROP TABLE filelib;--", "odd"}}, true);
    EXPECT_EQ(rm().readFile("games/r/it's \"odd\"; DROP TABLE filelib;--"), "odd");
    // Pasted into the SQL text this would be true for every row and return "odd"; bound, it equals
    // no stored name.
    EXPECT_FALSE(rm().readFile("games/r/' OR '1'='1"));
    sqlite3* db = nullptr;
    // A connection of the test's own confirms that the table still exists and holds its single
    // row.
    ASSERT_EQ(sqlite3_open("res", &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM filelib", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(ResourceLib, AMissingFileIsQueuedAndSavedWhenItArrives)
{
    serve();
    std::vector<std::pair<std::optional<std::string>, bool>> results;
    auto cb = [&](const std::optional<std::string>& bytes, bool failed) {
        results.emplace_back(bytes, failed);
    };
    auto r = rm().loadFile("games/r/new.json", false, cb);
    ASSERT_TRUE(r.task);
    // The name is normalized before the queue is searched, so the doubled slash finds the same
    // task. Each caller's callback is kept, which is why two results arrive from one transfer.
    auto again = rm().loadFile("games//r/new.json", false, cb);
    EXPECT_EQ(again.task, r.task) << "a second request joins the queued task";
    EXPECT_EQ(rm().pendingTotal(), 1);
    EXPECT_TRUE(FakeHttp::started().empty()) << "nothing starts before the frame's update";

    rm().update();
    ASSERT_EQ(FakeHttp::started().size(), 1u);
    auto http = FakeHttp::started()[0];
    EXPECT_EQ(http->verb(), "GET");
    EXPECT_EQ(http->url(), "http://files.test/r1/games/r/new.json");
    EXPECT_EQ(http->headers().at("Host"), "files.test");
    EXPECT_EQ(http->headers().at("Cache-Control"), "no-cache");
    EXPECT_EQ(rm().workingTaskTotal(), 1);

    // The body is exactly 8 bytes long, matching the announced length, so it is accepted. Saving,
    // the callbacks and the removal of the task from the working count all happen inside this
    // call.
    http->respond(200, "{\"ok\":1}", "8");
    ASSERT_EQ(results.size(), 2u);
    for (const auto& [bytes, failed] : results) {
        EXPECT_EQ(bytes, "{\"ok\":1}");
        EXPECT_FALSE(failed);
    }
    EXPECT_EQ(testing_support::readFileBytes(dir.file("games/r/new.json")), "{\"ok\":1}");
    EXPECT_EQ(rm().workingTaskTotal(), 0);
    EXPECT_FALSE(rm().downloadingTask("games/r/new.json"));
    EXPECT_EQ(rm().readFile("games/r/new.json"), "{\"ok\":1}");
}

TEST_F(ResourceLib, AShortBodyIsRetriedAndAnErrorCodeFailsAtOnce)
{
    serve();
    int failures = 0;
    auto cb = [&](const std::optional<std::string>& bytes, bool failed) {
        EXPECT_FALSE(bytes);
        failures += failed;
    };
    auto task = rm().newTask("games/r/short.bin", "games/r/short.bin", false, cb);
    rm().update();
    // Three bytes arrive where ten were announced, so the answer counts as incomplete despite code
    // 200: retry goes from 0 to 1 and the callback stays silent.
    FakeHttp::started().back()->respond(200, "abc", "10");
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(task->retry, 1);
    EXPECT_EQ(rm().pendingTotal(), 1) << "back in its queue";
    EXPECT_TRUE(log.contains("code 200,http://files.test/r1/games/r/short.bin"));
    EXPECT_FALSE(rm().downloadingTask("games/r/short.bin"))
        << "while it waits for a retry it is not found by name";
    // As the waiting task cannot be found by name, a second request makes a new task instead of
    // joining it, and both will fetch the file.
    auto second = rm().newTask("games/r/short.bin", "games/r/short.bin", false, nullptr);
    EXPECT_NE(second, task);

    auto failing = rm().newTask("games/r/missing.bin", "games/r/missing.bin", true, cb);
    rm().update();
    // Index 0 is the short answer, 1 and 2 are the two tasks for short.bin, and 3 is missing.bin,
    // which comes last because the other queue is started first.
    ASSERT_EQ(FakeHttp::started().size(), 4u);
    FakeHttp::started()[3]->respond(404, "not found");
    EXPECT_EQ(failures, 1) << "a 404 fails at once";
    EXPECT_EQ(failing->retry, 0);
    // Neither the short body nor a server error may leave a file under the requested name.
    FakeHttp::started()[2]->respond(500, "");
    EXPECT_FALSE(plat::fs::exists("games/r/short.bin"));
}

TEST_F(ResourceLib, TheRetryLimitBoundsTheFetches)
{
    serve();
    Table limit;
    limit.set("maxRetry", 10);
    rm().config(limit);
    int calls = 0;
    // A success would add 100 and a failure adds 1, so the final check for 1 rules out both a
    // success and a repeated failure.
    rm().newTask("games/r/f.bin", "games/r/f.bin", false,
                 [&](const std::optional<std::string>&, bool failed) { calls += failed ? 1 : 100; });
    std::size_t fetches = 0;
    // The 20 frames bound the loop, so a task that retried without end would fail the test and not
    // hang it.
    for (int frame = 0; frame < 20 && calls == 0; ++frame) {
        rm().update();
        // fetches is both the count and the index of the next unanswered transfer. Each answer is
        // empty with 5 bytes announced, so it is refused.
        while (fetches < FakeHttp::started().size())
            FakeHttp::started()[fetches++]->respond(200, "", "5");
    }
    // The limit allows maxRetry + 2 fetches: the first one and 11 retries here, or 2 fetches in
    // all when maxRetry is 0.
    EXPECT_EQ(fetches, 12u) << "with maxRetry 10 a file is fetched at most 12 times";
    EXPECT_EQ(calls, 1);
}

TEST_F(ResourceLib, TheQueuesStartHighPriorityFirstUpToTheLimit)
{
    serve();
    // The low-priority tasks are queued first, so order of arrival cannot explain why the others
    // start before them.
    for (int i = 0; i < 4; ++i)
        rm().newTask("games/r/n" + std::to_string(i), "games/r/n" + std::to_string(i), true, nullptr);
    for (int i = 0; i < 4; ++i)
        rm().newTask("games/r/h" + std::to_string(i), "games/r/h" + std::to_string(i), false, nullptr);
    EXPECT_EQ(rm().maxConcurrentTask, 10) << "Wi-Fi";
    // Lowered while all eight tasks are still queued; the limit that counts is the one in force
    // when update() runs.
    Table three;
    three.set("maxConcurrentTask_WIFI", 3);
    rm().config(three);
    rm().update();
    ASSERT_EQ(FakeHttp::started().size(), 3u);
    for (const auto& http : FakeHttp::started())
        EXPECT_NE(http->url().find("/games/r/h"), std::string::npos) << http->url();
    rm().update();
    EXPECT_EQ(FakeHttp::started().size(), 3u);

    // Of eight tasks three are running, which leaves one high-priority and four low-priority ones
    // waiting. Passing false drops the four, passing true drops the last one too; running
    // transfers are not touched.
    rm().resetPendingTask(false);
    EXPECT_EQ(rm().pendingTotal(), 1) << "the high-priority task stays";
    EXPECT_FALSE(rm().downloadingTask("games/r/n0"));
    rm().resetPendingTask(true);
    EXPECT_EQ(rm().pendingTotal(), 0);
    // Frees a slot, but both queues are empty, so the next update starts nothing and the working
    // count falls from 3 to 2.
    FakeHttp::started()[0]->respond(200, "x");
    rm().update();
    EXPECT_EQ(FakeHttp::started().size(), 3u);
    EXPECT_EQ(rm().workingTaskTotal(), 2);
}

// A download replaces a stale copy only with the bytes the md5Table expects: wrong bytes are
// retried and then fail with the old copy kept; right ones are saved with their digest, so
// the next read takes them without downloading again. In both read orders.
TEST_F(ResourceLib, DownloadsAreCheckedAgainstTheirExpectedMD5)
{
    for (bool dbFirst : {false, true}) {
        SCOPED_TRACE(dbFirst ? "database first" : "disk first");
        // The second pass needs a manager without the first pass's settings and tasks. The started
        // list and the log are cleared too, or their old entries would satisfy the checks below.
        testing_support::renewService("ResourceManager");
        rm().initialize();
        FakeHttp::started().clear();
        log.clear();
        // The working directory is shared by both passes, so a different name keeps the second
        // from finding the file the first one saved.
        const std::string name = dbFirst ? "games/r/a" + std::string("_db.txt") : "games/r/a.txt";
        // Saving through the library records the digest along with the row; a file written
        // straight to the disk needs saveMD5 to have one.
        if (dbFirst) {
            makeLibrary({{name, "old"}}, true);
        } else {
            dir.write(name, "old");
            ASSERT_TRUE(rm().saveMD5(name, lstring::md5("old")));
        }
        serve();
        Table settings;
        auto md5s = Table::make();
        md5s->set(name, lstring::md5("new"));
        settings.set("md5Table", md5s);
        // With 0 a task still gets one retry, so the second wrong body is the final one.
        settings.set("maxRetry", 0);
        rm().config(settings);

        std::vector<std::pair<std::optional<std::string>, bool>> results;
        auto cb = [&](const std::optional<std::string>& bytes, bool failed) { results.emplace_back(bytes, failed); };
        auto r = rm().loadFile(name, false, cb);
        ASSERT_TRUE(r.task) << "the stale copy is passed over";
        // Wrong bytes, then a body cut short without a length: both refused, the second for good.
        for (const char* wrong : {"evil", "ne"}) {
            rm().update();
            // No length is announced, so the cut body "ne" can be told from "new" only by its
            // digest.
            FakeHttp::started().back()->respond(200, wrong);
            EXPECT_TRUE(log.contains("does not match: " + name)) << wrong;
            EXPECT_TRUE(log.contains(lstring::md5(wrong))) << "both digests are logged";
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].first);
        EXPECT_TRUE(results[0].second);
        // Expecting the old digest again makes the old copy readable, which shows that the refused
        // downloads changed neither the file nor its stored digest.
        md5s->set(name, lstring::md5("old"));
        Table back;
        back.set("md5Table", md5s);
        rm().config(back);
        EXPECT_EQ(rm().readFile(name), "old") << "the old copy is kept";

        md5s->set(name, lstring::md5("new"));
        rm().config(back);
        results.clear();
        ASSERT_TRUE(rm().loadFile(name, false, cb).task);
        rm().update();
        FakeHttp::started().back()->respond(200, "new");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].first, "new");
        EXPECT_FALSE(results[0].second);
        // Compared again after one more update(), to show that the second read queued nothing.
        std::size_t fetches = FakeHttp::started().size();
        auto again = rm().loadFile(name);
        EXPECT_EQ(again.bytes, "new");
        EXPECT_FALSE(again.task) << "the digest was recorded with the file";
        rm().update();
        EXPECT_EQ(FakeHttp::started().size(), fetches);
    }
}

// A digest a caller sets on the task is checked as well (the patcher's downloads), and a file
// saved outside the library folder in database-first mode keeps its digest on the disk.
TEST_F(ResourceLib, ATaskCarriesItsOwnExpectedMD5)
{
    makeLibrary({}, true);
    serve();
    std::optional<std::string> got;
    bool failedFlag = false;
    auto task = rm().newTask("patch/list.txt", "patch/list.txt", false,
                             [&](const std::optional<std::string>& bytes, bool failed) {
                                 got = bytes;
                                 failedFlag = failed;
                             });
    ASSERT_TRUE(task);
    // Setting the digest after newTask is early enough: the transfer starts at update() and the
    // digest is checked when the body arrives.
    task->expectedMD5 = lstring::md5("list");
    rm().update();
    // The body has the announced 8 bytes, so the length check passes and the digest alone causes
    // the retry.
    FakeHttp::started().back()->respond(200, "tampered", "8");
    EXPECT_EQ(task->retry, 1);
    EXPECT_FALSE(plat::fs::exists("patch/list.txt"));
    rm().update();
    FakeHttp::started().back()->respond(200, "list", "4");
    EXPECT_EQ(got, "list");
    EXPECT_FALSE(failedFlag);
    // patch/ is outside games/r, so this digest was stored with the disk file and not in the
    // library that is open.
    EXPECT_EQ(rm().loadMD5("patch/list.txt"), lstring::md5("list"));
}
