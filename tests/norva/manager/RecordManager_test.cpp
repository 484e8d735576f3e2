/*
 * Checks a store that keeps named records in memory and saves them all to one file. A write only
 * marks a save as pending, and the next frame writes the file once however many writes came
 * before. The tests therefore run a frame after writing and then open a second store on the same
 * file, which stands for a restart. Other cases cover what must survive trouble: an unreadable
 * file is moved aside, a record that cannot be written keeps its last good text, and a pending
 * save is flushed on exit.
 */
#include "norva/core/Application.h"
#include "norva/core/Json.h"
#include "norva/lang/os.h"
#include "norva/manager/RecordManager.h"
#include "platform/App.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using namespace norva;
using testing_support::ActionRootScope;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Gives each test its own documents folder, so the stores it opens share one file with each other
// and with no other test.
class RecordStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before a store is opened, because initialize uses this folder when it is
        // given none.
        plat::Env::info().documentsDirectory = docs.path().string();
    }
    void TearDown() override
    {
        // Exit state, environment and launch values are global, so what one test changes would
        // otherwise reach the next.
        plat::App::get().clearExit();
        plat::Env::reset();
        plat::Env::clearLaunchValues();
    }

    // Each call makes a new store that reads the file afresh, so a second call in a test acts as a
    // restart.
    std::shared_ptr<RecordManager> open(TablePtr defaults = nullptr)
    {
        auto store = RecordManager::create();
        // Some cases open a store that cannot read its file; they check what it did instead.
        static_cast<void>(store->initialize("RMS_TEST", std::move(defaults)));
        return store;
    }
    // The store's own save path has no extension; the file on disk adds ".dat".
    std::string file() const { return docs.file("RMS_TEST.dat"); }
    bool fileExists() const { return std::filesystem::exists(file()); }

    TempDir docs;
    LogCapture log;
    ActionRootScope frames;
};

} // namespace

TEST_F(RecordStore, ARecordRoundTripsThroughItsFile)
{
    auto store = open();
    EXPECT_EQ(store->savePath(), docs.path().string() + "/RMS_TEST");
    auto login = Table::record({{"name", "玩家一"}, {"remember", true}});
    auto heroes = Table::list({Table::record({{"Index", 1}, {"Exp", 2.5}}), Table::record({{"Index", 2}})});
    // Key 100 lies far past the end of the list, so the length stays 2, and the entry must be
    // saved under its key rather than by position.
    heroes->set(Value(100), "sparse");
    store->write(login, "login");
    store->write(heroes, "RMS_data");
    store->write(7, "count");
    // Without this frame the save would still be pending and the second store would find no file.
    frames.frames(1);

    auto again = open();
    TablePtr l = again->read("login").asTable();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->get("name"), Value("玩家一"));
    EXPECT_EQ(l->get("remember"), Value(true));
    TablePtr h = again->read("RMS_data").asTable();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->length(), 2u);
    EXPECT_EQ(h->at(1).asTable()->get("Exp"), Value(2.5));
    EXPECT_EQ(h->get(Value(100)), Value("sparse"));
    EXPECT_EQ(again->read("count"), Value(7));
    EXPECT_TRUE(log.lines().empty());
}

// An empty table could be either a list or a record, so the saved text has to carry which one it
// was. Comparing the JSON shows it as [] or {}.
TEST_F(RecordStore, EmptyListsComeBackAsListsAndEmptyRecordsAsRecords)
{
    // As a mission cache holds them: lists parsed from a server's JSON, emptied or never filled.
    auto parsed = parseJson(R"({"DropList":{"BossList":[],"ItemList":[3],"Extra":{}},"Done":[]})");
    ASSERT_TRUE(parsed);
    auto store = open();
    store->write(*parsed, "CurMissionCache");
    frames.frames(1);

    // The second pass reads what the first pass saved, so a shape lost only on saving again would
    // show there.
    for (int reopen = 0; reopen < 2; ++reopen) {
        SCOPED_TRACE(reopen ? "saved again after a restart" : "after a restart");
        auto again = open();
        const Value cache = again->read("CurMissionCache");
        EXPECT_EQ(toJson(cache), R"({"DropList":{"BossList":[],"ItemList":[3],"Extra":{}},"Done":[]})")
            << "the same shape as saved";
        again->write(cache, "CurMissionCache");
        // Saves now instead of on the next frame, so the next pass can open the file at once.
        again->saveAllData();
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RecordStore, ThreeWritesInOneFrameAreOneFileWriteOnTheNext)
{
    auto store = open();
    store->write("a", "one");
    store->write("b", "two");
    store->write(Table::list({3}), "three");
    EXPECT_FALSE(fileExists()) << "never at once";
    EXPECT_TRUE(store->isSavePending());
    frames.frames(1);
    EXPECT_EQ(store->fileWrites(), 1);
    EXPECT_FALSE(store->isSavePending());
    // Reads the file without the store. The path leaves out ".dat", and dofile still finds the
    // file.
    auto back = os::dofile(docs.file("RMS_TEST"));
    ASSERT_TRUE(back && back->isTable());
    EXPECT_EQ(back->asTable()->get("one"), Value("a"));
    EXPECT_EQ(back->asTable()->get("two"), Value("b"));
    EXPECT_EQ(back->asTable()->table("three")->at(1), Value(3));
    // Nothing is pending any more, so later frames must not write the file again.
    frames.frames(3);
    EXPECT_EQ(store->fileWrites(), 1);
}

// A plain value equal to the stored one is skipped, a table is stored again every time, and bad
// names or values are refused without a save.
TEST_F(RecordStore, DuplicatesAndRefusals)
{
    auto store = open();
    store->write(5, "n");
    frames.frames(1);
    store->write(5, "n");
    EXPECT_TRUE(log.contains("duplicate save! n"));
    EXPECT_FALSE(store->isSavePending()) << "an equal value schedules nothing";

    auto t = Table::make();
    store->write(t, "t");
    frames.frames(1);
    // The store holds the same table, so after this change in place a comparison would find no
    // difference. That is why a table is not treated as a duplicate.
    t->set("changed", true);
    store->write(t, "t");
    EXPECT_TRUE(store->isSavePending()) << "the same table is stored again";
    frames.frames(1);
    // One write for "n" and one for each of the two saves of "t"; the duplicate added none.
    EXPECT_EQ(store->fileWrites(), 3);
    EXPECT_EQ(open()->read("t").asTable()->get("changed"), Value(true));

    log.clear();
    // Three refusals, one log line each: a nil value, a name that is not text, and a function as
    // the value.
    store->write(Value(), "x");
    store->write(1, Value(3));
    store->write(makeFunction([](Args) { return Value(); }), "f");
    EXPECT_EQ(log.lines().size(), 3u);
    for (const auto& line : log.lines())
        EXPECT_NE(line.text.find("record save fail!"), std::string::npos);
    EXPECT_FALSE(store->isSavePending());

    EXPECT_TRUE(store->read(Value()).isNil());
    EXPECT_TRUE(store->read(Value(false)).isNil());
    EXPECT_TRUE(log.contains("record name invalid:"));
    EXPECT_TRUE(store->read("absent").isNil());
}

// Defaults skip the wait for the next frame, so the file exists as soon as the store is open.
TEST_F(RecordStore, DefaultsAreWrittenAtOnceForANewFile)
{
    auto store = open(Table::record({{"version", 1}}));
    EXPECT_TRUE(fileExists());
    EXPECT_EQ(store->fileWrites(), 1);
    EXPECT_TRUE(log.contains("new record file: " + store->savePath()));
    EXPECT_EQ(open()->read("version"), Value(1));

    TempDir other;
    auto empty = RecordManager::create();
    // The third argument names the folder and replaces the documents folder.
    static_cast<void>(empty->initialize("RMS_TEST", nullptr, other.path().string()));
    EXPECT_FALSE(std::filesystem::exists(other.file("RMS_TEST.dat")))
        << "without defaults nothing is written";
    EXPECT_TRUE(empty->datas()->empty());
}

TEST_F(RecordStore, AnUnreadableFileIsMovedAsideNeverOverwritten)
{
    // The closing braces are missing, as after a write that was cut off, so the text cannot be
    // loaded.
    const std::string broken = "return {login = {name = \"keep\"";
    // Defaults are written during opening, so with them the old file has to be moved before that
    // first write.
    for (bool withDefaults : {false, true}) {
        std::filesystem::remove_all(docs.path());
        std::filesystem::create_directories(docs.path());
        docs.write("RMS_TEST.dat", broken);
        log.clear();
        auto store = open(withDefaults ? Table::record({{"version", 1}}) : nullptr);
        ASSERT_FALSE(store->setAsidePath().empty());
        EXPECT_EQ(testing_support::readFileBytes(store->setAsidePath()), broken);
        EXPECT_TRUE(log.contains("the record file is unreadable; it was moved to"));
        store->write(1, "fresh");
        frames.frames(1);
        // Checked again after a save, since the new file takes the old name and must leave the
        // moved one as it was.
        EXPECT_EQ(testing_support::readFileBytes(store->setAsidePath()), broken);
        EXPECT_EQ(open()->read("fresh"), Value(1));
    }
    // This text loads without error but gives a number, so a successful load alone is not enough.
    docs.write("RMS_TEST.dat", "return 5");
    auto notATable = open();
    EXPECT_FALSE(notATable->setAsidePath().empty()) << "a file that is not a table is set aside too";
}

TEST_F(RecordStore, AStoreAtTheRootKeepsItsRecordsInMemory)
{
    // With no documents folder the path becomes "/RMS_TEST", directly under the root. The store
    // refuses to write there, and reads and writes go on in memory.
    plat::Env::info().documentsDirectory.reset();
    auto store = RecordManager::create();
    EXPECT_FALSE(store->initialize("RMS_TEST"));
    EXPECT_EQ(store->savePath(), "/RMS_TEST");
    EXPECT_TRUE(log.contains("no folder for the record file"));
    store->write(3, "kept");
    frames.frames(1);
    EXPECT_EQ(store->read("kept"), Value(3));
    EXPECT_EQ(store->fileWrites(), 0);
    EXPECT_FALSE(std::filesystem::exists("/RMS_TEST.dat"));

    // Different spellings of the root, the empty text among them. The folder is joined as given,
    // so "//" makes the path "///RMS_TEST".
    for (const char* rootFolder : {"", "/", "//"}) {
        auto atRoot = RecordManager::create();
        EXPECT_FALSE(atRoot->initialize("RMS_TEST", nullptr, std::string(rootFolder))) << rootFolder;
        EXPECT_EQ(atRoot->savePath(), std::string(rootFolder) + "/RMS_TEST");
        EXPECT_FALSE(atRoot->isWritable()) << rootFolder;
    }
}

TEST_F(RecordStore, APendingSaveIsFlushedWhenTheApplicationExits)
{
    auto store = open();
    store->write("bye", "last");
    // No frame runs after the write, so the exit itself has to save the file.
    Application::get().exit(0);
    EXPECT_EQ(store->fileWrites(), 1);
    EXPECT_FALSE(store->isSavePending());
    frames.frames(1);
    EXPECT_EQ(store->fileWrites(), 1) << "the scheduled save finds nothing left to do";
    EXPECT_EQ(open()->read("last"), Value("bye"));
}

// A record that cannot be written blocks no other: it keeps its text from the last good save,
// or is left out when it never had one, and later good writes still reach the file.
TEST_F(RecordStore, ABadRecordIsLeftAtItsLastGoodTextAndOthersAreSaved)
{
    // Each round makes a list holding the previous table twice. After 40 rounds there are only 41
    // tables in memory, but writing them out in full would repeat the innermost one 2^40 times.
    auto sharedTooOften = [] {
        auto t = Table::make();
        for (int i = 0; i < 40; ++i)
            t = Table::list({Value(t), Value(t)});
        return t;
    };
    // A name for the failure messages and a function that makes a good table impossible to write.
    struct Case {
        const char* what;
        std::function<void(const TablePtr&)> spoil;
    };
    const Case cases[] = {
        {"a number that is not finite", [](const TablePtr& t) { t->set("hp", std::nan("")); }},
        {"a function", [](const TablePtr& t) { t->set("f", makeFunction([](Args) { return Value(); })); }},
        {"a flag key", [](const TablePtr& t) { t->set(Value(true), 1); }},
        {"a cycle", [](const TablePtr& t) { t->set("self", Value(t)); }},
        {"tables shared past the cap", [&](const TablePtr& t) { t->set("big", Value(sharedTooOften())); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new file, or "fresh" could find text from the case before.
        std::filesystem::remove(file());
        log.clear();
        auto store = open();
        // Saved once while it is still good, which gives the record the text it must fall back to.
        auto progress = Table::record({{"level", 3}});
        store->write(progress, "RMS_data");
        frames.frames(1);

        // Held by reference: the stored table turns bad after its write.
        c.spoil(progress);
        // Spoiled before its first write, so it has no good text to fall back to and must be left
        // out.
        auto fresh = Table::record({{"x", 1}});
        c.spoil(fresh);
        store->write(fresh, "fresh");
        store->write("kept", "setting");
        frames.frames(1);
        EXPECT_TRUE(log.contains("the record cannot be written: RMS_data")) << c.what;
        EXPECT_TRUE(log.contains("the record cannot be written: fresh")) << c.what;

        // Both bad records are still in the store during this save, so it shows that they do not
        // block later ones either.
        store->write("next", "login");
        frames.frames(1);
        auto again = open();
        EXPECT_EQ(again->read("setting"), Value("kept"));
        EXPECT_EQ(again->read("login"), Value("next")) << "the next good write reaches the file";
        ASSERT_TRUE(again->read("RMS_data").isTable());
        EXPECT_EQ(again->read("RMS_data").asTable()->get("level"), Value(3)) << "its last good text";
        EXPECT_TRUE(again->read("fresh").isNil()) << "never saved, so left out";
        // Breaks the loop made by the cycle case; tables that point to themselves would keep each
        // other alive. In the other cases there is no such key to remove.
        progress->set("self", Value());
        fresh->set("self", Value());
    }
}

// The last good text of a record read from the file is the file's own.
TEST_F(RecordStore, ARecordReadFromTheFileKeepsItsTextWhenItTurnsBad)
{
    auto store = open();
    store->write(Table::record({{"level", 9}}), "RMS_data");
    frames.frames(1);
    auto reopened = open();
    // The record is changed in place and not written again. Saving "other" writes the whole file,
    // so the bad record is met there.
    reopened->read("RMS_data").asTable()->set("hp", std::nan(""));
    reopened->write(1, "other");
    frames.frames(1);
    auto again = open();
    EXPECT_EQ(again->read("RMS_data").asTable()->get("level"), Value(9));
    EXPECT_EQ(again->read("other"), Value(1));
}

TEST_F(RecordStore, AFileThatCannotBeWrittenIsLogged)
{
    auto blocked = RecordManager::create();
    // A plain file stands where the folder should be, so no file can be created below it.
    std::string folderIsAFile = docs.write("plain", "x");
    static_cast<void>(blocked->initialize("RMS_TEST", nullptr, folderIsAFile));
    blocked->write(1, "x");
    frames.frames(1);
    EXPECT_TRUE(log.contains("record save failed:"));
}

// The script root is a launch value that redirects script loading. The store sets it aside while
// it reads its own file and puts it back afterwards.
TEST_F(RecordStore, TheRecordFileIgnoresTheScriptRoot)
{
    auto store = open();
    store->write(1, "a");
    frames.frames(1);
    plat::Env::setLaunchValue("_bm_scriptPath_", "/nonexistent/root");
    EXPECT_EQ(open()->read("a"), Value(1));
    EXPECT_EQ(plat::Env::launchValue("_bm_scriptPath_"), "/nonexistent/root") << "restored after the read";
}
