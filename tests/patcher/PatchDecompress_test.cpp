/*
 * Builds small compressed patch streams, feeds them to PatchDecompress and checks what reached the
 * disk, the database rows, the error callback and the logs. The streams run from whole ones to
 * ones broken at a chosen byte, and a broken one must leave disk and rows as they were. Two
 * fixtures are used: one passes bytes straight to the stream reader, the other places a patch file
 * with a list entry, so that the digest check and the record of failed patches come into play.
 * Coroutine forms run frame by frame until their shared result is finished.
 */
#include "norva/lang/string.h"
#include "norva/modules.h"
#include "patcher/PatchSigning.h"
#include "patcher/patch_stream.h"
#include "platform/Coroutine.h"
#include "support/PatcherFixture.h"
#include "support/Services.h"

#include <filesystem>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velkin;
namespace ps = velkin::patch_stream;

namespace {

// Joins records before compression, so that one deflate call makes one stream of them. Deflating
// the records one by one and joining the results gives several zlib streams, which the table below
// expects to fail with code 2.
std::string uncompressed(const std::vector<std::string>& records)
{
    std::string raw;
    for (const auto& r : records)
        raw += r;
    return raw;
}

class PatchApply : public testing_support::PatcherFixture {
protected:
    struct Outcome {
        bool ok = false;
        std::vector<int> codes;
    };
    // Runs one stream to its end inside the call and collects every code the callback gets. A list
    // is kept rather than the last code, so that a failure reported twice shows up.
    Outcome apply(const std::string& compressed)
    {
        Outcome o;
        o.ok = PatchDecompress::get().decompressStream(std::make_unique<std::istringstream>(compressed),
                                                       compressed.size(), [&](int code) { o.codes.push_back(code); });
        return o;
    }
};

// One row of the table: the compressed bytes, the expected result and the disk contents to find
// afterwards. A path left out of expect is not looked at.
struct StreamCase {
    const char* name;
    std::string compressed;
    bool ok;
    int code; // 0 when ok
    std::vector<std::pair<std::string, std::string>> expect; // path -> content ("<absent>")
};

// The codes sort the failures by where reading stopped: 2 for the compressed framing, the path
// length or the path bytes, 3 for the data length or the data, 4 for a refused path, 5 for a
// missing or unknown op. A write record is a 4-byte path length, the path, the op, a 4-byte data
// length and the data.
TEST_F(PatchApply, StreamRecordsTable)
{
    const std::string twoWrites =
        ps::deflate(uncompressed({ps::writeRecord("a/x.txt", "one"), ps::writeRecord("a/x.txt", "two")}));
    const std::string cutRecord = ps::deflate(uncompressed({ps::writeRecord("a/x.txt", "whole")}));
    std::string headless = cutRecord;
    // The low four bits of a zlib stream's first byte must be 8, for deflate; 'Q' is 0x51, which
    // gives 1, and a gzip member starts with 0x1f.
    headless[0] = 'Q'; // not a zlib or gzip header
    // The record itself still inflates in full here. The case shows that a file is not put in
    // place until the stream's checksum has been read.
    std::string noEnd = cutRecord.substr(0, cutRecord.size() - 4); // the Adler-32 trailer cut off
    // Level 0 stores the bytes without packing them, so half the stream is about 2,000 of the
    // 4,000 data bytes and the cut lands inside the data. At a higher level 4,000 equal letters
    // shrink to a few bytes and the cut could land elsewhere.
    std::string midData = ps::deflate(uncompressed({ps::writeRecord("a/x.txt", std::string(4000, 'z'))}), 0);
    midData = midData.substr(0, midData.size() / 2);

    // The path with a NUL is built with an explicit length of 7, since a plain literal would end
    // at the NUL and become "a/ev". Joined gzip members form one valid gzip file and are read on,
    // while a zlib stream has no such rule, so whatever follows its end is an error, even one
    // byte.
    const std::vector<StreamCase> cases = {
        {"a deflate stream of no records", ps::deflate(""), true, 0, {}},
        {"a 0-byte file is a cut stream", "", false, 2, {}},
        {"two writes keep the second", twoWrites, true, 0, {{"a/x.txt", "two"}}},
        {"write then delete leaves nothing",
         ps::deflate(uncompressed({ps::writeRecord("a/y.txt", "y"), ps::deleteRecord("a/y.txt")})), true, 0,
         {{"a/y.txt", "<absent>"}}},
        {"'*' writes like '+'", ps::deflate(ps::writeRecord("a/star.txt", "s", '*')), true, 0, {{"a/star.txt", "s"}}},
        {"deleting what is not there", ps::deflate(ps::deleteRecord("never/was.txt")), true, 0, {}},
        {"a stream ending after a path keeps nothing of it",
         ps::deflate(uncompressed({ps::writeRecord("a/before.txt", "kept"), ps::le32(5) + "a/end"})), false, 5,
         {{"a/before.txt", "<absent>"}}},
        {"an unknown op", ps::deflate(ps::le32(3) + "a/b" + "?"), false, 5, {}},
        {"data length 0", ps::deflate(ps::le32(5) + "a/zer" + "+" + ps::le32(0)), false, 3, {{"a/zer", "<absent>"}}},
        {"data shorter than its length", ps::deflate(ps::le32(5) + "a/srt" + "+" + ps::le32(10) + "12345"), false, 3,
         {{"a/srt", "<absent>"}}},
        {"a data length cut short", ps::deflate(ps::le32(5) + "a/dlc" + "+" + "\x01\x00"), false, 3, {}},
        {"a path cut short", ps::deflate(ps::le32(20) + "a/short"), false, 2, {}},
        {"a path length cut short", ps::deflate("\x05\x00"), false, 2, {}},
        {"a path length above 4 KiB", ps::deflate(ps::le32(5000) + std::string(5000, 'p') + "-"), false, 2, {}},
        {"an absolute path", ps::deflate(ps::writeRecord("/tmp/evil.txt", "x")), false, 4, {}},
        {"a path with ..", ps::deflate(ps::writeRecord("a/../../evil.txt", "x")), false, 4, {}},
        {"a path with a backslash", ps::deflate(ps::writeRecord("a\\evil.txt", "x")), false, 4, {}},
        {"a path with NUL", ps::deflate(ps::writeRecord(std::string("a/ev\0il", 7), "x")), false, 4, {}},
        {"an empty path", ps::deflate(ps::writeRecord("", "x")), false, 4, {}},
        {"a corrupt header", headless, false, 2, {}},
        {"a stream without its end mark", noEnd, false, 2, {{"a/x.txt", "<absent>"}}},
        {"two gzip members are both read",
         ps::deflate(ps::writeRecord("a/m1.txt", "1"), 6, true) + ps::deflate(ps::writeRecord("a/m2.txt", "2"), 6, true),
         true, 0, {{"a/m1.txt", "1"}, {"a/m2.txt", "2"}}},
        {"records after a zlib stream's end fail it",
         ps::deflate(ps::writeRecord("a/z1.txt", "1")) + ps::deflate(ps::writeRecord("a/z2.txt", "2")), false, 2,
         {{"a/z1.txt", "<absent>"}, {"a/z2.txt", "<absent>"}}},
        {"a byte after a zlib stream's end fails it", ps::deflate(ps::writeRecord("a/z3.txt", "3")) + "x", false, 2,
         {{"a/z3.txt", "<absent>"}}},
        {"a gzip member followed by bytes that are no member",
         ps::deflate(ps::writeRecord("a/g3.txt", "3"), 6, true) + "junk", false, 2, {{"a/g3.txt", "<absent>"}}},
        {"a stream cut inside the data", midData, false, 3, {{"a/x.txt", "<absent>"}}},
        {"gzip framing", ps::deflate(ps::writeRecord("a/gz.txt", "g"), 6, true), true, 0, {{"a/gz.txt", "g"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases use a/x.txt. Without this, the "two" left by an earlier success would
        // still be there when a later case expects "<absent>".
        std::filesystem::remove_all(dir.path() / "src");
        Outcome o = apply(c.compressed);
        EXPECT_EQ(o.ok, c.ok);
        // Success means no callback at all, and failure means exactly one call with the expected
        // code.
        if (c.ok)
            EXPECT_TRUE(o.codes.empty());
        else
            EXPECT_EQ(o.codes, std::vector<int>{c.code});
        for (const auto& [path, content] : c.expect)
            EXPECT_EQ(disk(path), content) << path;
    }
    // Nothing was ever written outside the patched files folder.
    EXPECT_FALSE(plat::fs::exists((dir.path() / "evil.txt").string()));
    // The logs are not cleared between cases, so these two lines look over the whole table; the
    // refused paths account for code 4.
    EXPECT_TRUE(logs.contains("uncompress error: 4"));
    EXPECT_TRUE(logs.contains("read patch error:"));
}

// Every file under a folder, as path -> content, without the folder's own prefix.
std::map<std::string, std::string> tree(const std::filesystem::path& root)
{
    std::map<std::string, std::string> out;
    std::error_code ec;
    // A missing root gives an empty map. The directory iterator below throws on a path that does
    // not exist, so the test comes first.
    if (!std::filesystem::exists(root, ec))
        return out;
    // Folders are listed too, under the marker "<folder>", so that comparing two maps also shows a
    // folder made or removed with no file in it. The root itself is not an entry.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        out[std::filesystem::relative(e.path(), root).string()] =
            e.is_regular_file() ? testing_support::readFileBytes(e.path().string()) : std::string("<folder>");
    return out;
}

// Patches apply as a whole or not at all: an overwrite, a new file in new folders and a deletion
// all precede the break, and each of them would show in the tree if it were carried out early.
TEST_F(PatchApply, AStreamThatBreaksPartWayChangesNothing)
{
    dir.write("src/keep/old.txt", "old");
    dir.write("src/keep/doomed.txt", "doomed");
    // Good records first, then the break (in several forms): nothing of them may land.
    const std::string good = uncompressed({ps::writeRecord("keep/old.txt", "new"), ps::writeRecord("fresh/deep/n.txt", "n"),
                                           ps::deleteRecord("keep/doomed.txt")});
    const std::vector<std::pair<const char*, std::string>> breaks = {
        {"an unknown op in the fourth record", ps::deflate(good + ps::le32(3) + "a/b" + "?")},
        {"a record cut inside its data", ps::deflate(good + ps::le32(5) + "a/srt" + "+" + ps::le32(10) + "12345")},
        {"a path refused", ps::deflate(good + ps::writeRecord("../evil.txt", "x"))},
        {"the stream's trailer missing", ps::deflate(good).substr(0, ps::deflate(good).size() - 4)},
    };
    // The starting tree has three entries: keep, keep/old.txt and keep/doomed.txt. It is taken
    // once, so changes left behind by one break would also fail the ones after it.
    const auto before = tree(dir.path() / "src");
    for (const auto& [name, stream] : breaks) {
        SCOPED_TRACE(name);
        Outcome o = apply(stream);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(tree(dir.path() / "src"), before) << "no file written, deleted, staged or folder made";
    }
    // The same records whole apply.
    ASSERT_TRUE(apply(ps::deflate(good)).ok);
    EXPECT_EQ(disk("keep/old.txt"), "new");
    EXPECT_EQ(disk("fresh/deep/n.txt"), "n");
    EXPECT_EQ(disk("keep/doomed.txt"), "<absent>");
    EXPECT_EQ(tree(dir.path() / "src").size(), 5u) << "keep, keep/old.txt, fresh, fresh/deep, fresh/deep/n.txt";
}

// Rows and files must be undone together. The broken stream updates one row, deletes another,
// inserts a third and writes a file to disk before its unknown op, so both stores have pending
// work when code 5 comes.
TEST_F(PatchApply, TheDatabaseRowsOfABrokenStreamAreRolledBack)
{
    useDatabase();
    ASSERT_TRUE(apply(ps::deflate(uncompressed({ps::writeRecord("games/r/cfg/a.json", "before"),
                                                ps::writeRecord("games/r/cfg/b.json", "stays")})))
                    .ok);
    Outcome o = apply(ps::deflate(uncompressed({ps::writeRecord("games/r/cfg/a.json", "after"),
                                                ps::deleteRecord("games/r/cfg/b.json"),
                                                ps::writeRecord("games/r/cfg/c.json", "new"),
                                                ps::writeRecord("games/scripts/s.lua", "disk"), ps::le32(3) + "x/y" + "?"})));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.codes, std::vector<int>{5});
    // A missing row turns into an empty Row, so the test reports different content instead of
    // reading an empty optional.
    EXPECT_EQ(row("games/r/cfg/a.json").value_or(Row{}).content, "before");
    EXPECT_EQ(row("games/r/cfg/b.json").value_or(Row{}).content, "stays");
    EXPECT_FALSE(row("games/r/cfg/c.json"));
    EXPECT_EQ(disk("games/scripts/s.lua"), "<absent>");
    // The connection is usable afterwards: a whole stream commits.
    ASSERT_TRUE(apply(ps::deflate(ps::writeRecord("games/r/cfg/a.json", "after"))).ok);
    EXPECT_EQ(row("games/r/cfg/a.json").value_or(Row{}).content, "after");
}

// Yielding lets frames pass between the first records and the failure. The work done before a
// yield must stay as undoable as in the one-call form, for rows and files alike.
TEST_F(PatchApply, AYieldingStreamThatFailsLaterKeepsNothingEither)
{
    useDatabase();
    double fakeCpu = 0;
    // Every reading moves the pretend clock on by 3 s, so yields depend on the number of readings
    // and not on the machine's speed. The lambda refers to a local variable, so the task has to
    // finish within the test.
    PatchDecompress::get().setProcessorClock([&] { return fakeCpu += 3; });
    std::vector<std::string> records;
    // Rows and disk files alternate, twelve good records in all, and the unknown op is the
    // thirteenth. With a yield at every second record after the first, at least two have happened
    // well before it.
    for (int i = 0; i < 6; ++i) {
        records.push_back(ps::writeRecord("games/r/y/f" + std::to_string(i), std::to_string(i)));
        records.push_back(ps::writeRecord("y/f" + std::to_string(i), std::to_string(i)));
    }
    records.push_back(ps::le32(3) + "a/b" + "?");
    // The stream and the result are shared pointers because the task goes on using them in later
    // frames, after run has returned.
    auto stream = std::make_shared<std::istringstream>(ps::deflate(uncompressed(records)));
    auto result = std::make_shared<PatchDecompress::Result>();
    auto action = plat::CoroutineAction::create();
    action->run(PatchDecompress::get().decompressStreamTask(stream, 0, nullptr, result));
    ASSERT_TRUE(runUntil([&] { return result->finished; }));
    EXPECT_FALSE(result->ok);
    EXPECT_GE(PatchDecompress::get().yields(), 2) << "the failure came after yields";
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(row("games/r/y/f" + std::to_string(i))) << i;
        EXPECT_EQ(disk("y/f" + std::to_string(i)), "<absent>") << i;
    }
}

TEST_F(PatchApply, StagedNamesNeverMeetRealFiles)
{
    // Files that look like temporary names are content like any other.
    ASSERT_TRUE(apply(ps::deflate(uncompressed({ps::writeRecord("t/x.tmp", "tmp"), ps::writeRecord("t/x", "x"),
                                                ps::writeRecord("t/x.part", "part")})))
                    .ok);
    EXPECT_EQ(disk("t/x.tmp"), "tmp");
    EXPECT_EQ(disk("t/x"), "x");
    EXPECT_EQ(disk("t/x.part"), "part");
    // Counting the folder's entries finds a leftover under whatever name it was staged, which
    // checking the three known paths could not.
    EXPECT_EQ(tree(dir.path() / "src/t").size(), 3u) << "no staged file left";
}

// The declared length of a record is only a claim: a 20-byte stream that declares 64 MiB must
// not cost 64 MiB. Measured in a child process, whose peak resident size starts at the
// parent's size at the fork.
TEST(PatchReadSequence, GrowsWithTheBytesPresentNotTheLengthDeclared)
{
    // The declared length is 64 << 20, or 67,108,864 bytes, and four bytes of data follow it.
    const std::string stream = ps::deflate(ps::le32(3) + "a/b" + "+" + ps::le32(64u << 20) + "0123");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child makes no test assertions, since a failure recorded there would be lost with the
    // process. It sends its three numbers through the pipe and the parent judges them.
    if (child == 0) {
        std::istringstream in(stream);
        InflateReader reader(in);
        // The 12 bytes are the record up to its data: 4 for the path length, 3 for the path, 1 for
        // the op and 4 for the data length. After this read the reader stands at the "0123".
        char head[12];
        std::size_t got = reader.read(head, sizeof head);
        // The peak is taken after the first read, so that the memory inflating needs to get
        // started is not charged to readSequence.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        auto [data, count] = PatchDecompress::readSequence(reader, 64u << 20);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        // Folds two checks into one number: data that was handed back gives -1, and otherwise the
        // count of bytes that arrived is sent. The expected 4 therefore also proves that no data
        // came back.
        const long answer[3] = {static_cast<long>(got), data ? -1 : static_cast<long>(count), grownKb};
        ssize_t n = write(pipeFds[1], answer, sizeof answer);
        // _exit skips the exit handlers and the flushing of buffers inherited from the parent,
        // which would otherwise run or print a second time.
        _exit(n == sizeof answer ? 0 : 1);
    }
    // With the parent's own copy of the write end open, a child that died early would leave the
    // read below waiting for ever. Closed, the read returns 0 and the assertion fails.
    close(pipeFds[1]);
    long answer[3] = {};
    ASSERT_EQ(read(pipeFds[0], answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_EQ(answer[0], 12);
    EXPECT_EQ(answer[1], 4) << "nothing, and the 4 bytes that did arrive";
    // The limit is 8 MiB, far above what four bytes need and far below the 65,536 kilobytes that
    // reserving and touching the declared length would add.
    EXPECT_LT(answer[2], 8 * 1024) << "kilobytes the read grew the process by";
}

// The cap itself is allowed: with a cap of 16, 17 bytes fail with the data code 3 and 16 bytes
// apply.
TEST_F(PatchApply, DataLengthAboveTheCapIsRefused)
{
    patch_config::get().PATCH_DATA_MAX = 16;
    Outcome o = apply(ps::deflate(ps::writeRecord("a/big.bin", std::string(17, 'b'))));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.codes, std::vector<int>{3});
    EXPECT_EQ(disk("a/big.bin"), "<absent>");
    EXPECT_TRUE(apply(ps::deflate(ps::writeRecord("a/big.bin", std::string(16, 'b')))).ok);
}

// With the database on, paths under games/r/ become rows and other paths become files; each record
// goes to one place, not both. games/rX shares the letters of the prefix but not its slash, so it
// must go to disk.
TEST_F(PatchApply, RoutesBetweenDatabaseAndDisk)
{
    useDatabase();
    const std::string cfg = "{\"rows\":[1,2,3]}";
    Outcome o = apply(ps::deflate(uncompressed({
        ps::writeRecord("games/r/cfg/a.json", cfg),
        ps::writeRecord("games/r/cfg/gone.json", "soon gone"),
        ps::deleteRecord("games/r/cfg/gone.json"),
        ps::writeRecord("games/scripts/x.lua", "script"),
        ps::writeRecord("games/rX/b.json", "beside"),
    })));
    ASSERT_TRUE(o.ok);
    auto r = row("games/r/cfg/a.json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->content, cfg);
    // The row carries the digest of its content, which has to be rewritten together with it.
    EXPECT_EQ(r->md5, norva::lstring::md5(cfg));
    EXPECT_EQ(disk("games/r/cfg/a.json"), "<absent>") << "the database row, not the disk";
    EXPECT_FALSE(row("games/r/cfg/gone.json"));
    EXPECT_EQ(disk("games/scripts/x.lua"), "script");
    EXPECT_EQ(disk("games/rX/b.json"), "beside") << "a sibling folder is not the library's";
    EXPECT_FALSE(row("games/rX/b.json"));
}

// The same path that becomes a row above becomes a file when no database is in use.
TEST_F(PatchApply, WithoutTheDatabaseEverythingGoesToDisk)
{
    ASSERT_TRUE(apply(ps::deflate(ps::writeRecord("games/r/cfg/a.json", "disk"))).ok);
    EXPECT_EQ(disk("games/r/cfg/a.json"), "disk");
}

// Patching a file of a loaded module drops its loaded mark when the switch is on, and
// tryReloadModules later loads it again. Hero is marked as loaded and Other is not, so Other is
// written to disk but takes no part in the reload.
TEST_F(PatchApply, ModuleReloadOnAndOff)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        // A new service for each pass keeps the switch and any noted modules of the pass before
        // out of this one.
        testing_support::renewService("PatchDecompress");
        logs.clear();
        norva::modules::markLoaded("games/mod/Hero");
        PatchDecompress::get().setReloadModule(on);
        ASSERT_TRUE(apply(ps::deflate(uncompressed({ps::writeRecord("games/mod/Hero.lua", "new"),
                                                    ps::writeRecord("games/mod/Other.lua", "x")})))
                        .ok);
        EXPECT_EQ(norva::modules::isLoaded("games/mod/Hero"), !on);
        EXPECT_EQ(PatchDecompress::get().shouldReloadModules(), on);
        EXPECT_EQ(logs.contains("update module: games/mod/Hero"), on);
        EXPECT_FALSE(logs.contains("games/mod/Other"));
        // Counted after the patch is applied, so the rise of one belongs to tryReloadModules.
        const int before = norva::modules::loadCount();
        PatchDecompress::get().tryReloadModules();
        EXPECT_EQ(logs.contains("reload modules!!!!!!"), on);
        EXPECT_EQ(norva::modules::loadCount(), before + (on ? 1 : 0));
        EXPECT_EQ(disk("games/mod/Hero.lua"), "new") << "the file is written either way";
    }
}

TEST_F(PatchApply, YieldsAfterFiveSecondsOfProcessorTimeAndResumes)
{
    // For the six records the clock reads 3, 6, 9, 12, 15 and 18. The mark is set at 3; 9 is more
    // than 5 s past it, so the task yields there and the mark moves, and 15 gives the second
    // yield.
    double fakeCpu = 0;
    PatchDecompress::get().setProcessorClock([&] { return fakeCpu += 3; });
    std::vector<std::string> records;
    for (int i = 0; i < 6; ++i)
        records.push_back(ps::writeRecord("y/f" + std::to_string(i), std::to_string(i)));
    auto stream = std::make_shared<std::istringstream>(ps::deflate(uncompressed(records)));
    auto result = std::make_shared<PatchDecompress::Result>();
    auto action = plat::CoroutineAction::create();
    action->run(PatchDecompress::get().decompressStreamTask(stream, 0, nullptr, result));
    int frames = 0;
    // The limit of 20 frames turns a task that is not resumed into a failed assertion instead of
    // an endless loop.
    while (!result->finished && frames < 20) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(result->finished);
    EXPECT_TRUE(result->ok);
    // The clock moves 3 s a record: the first sets the mark, then every second record is 6 s on.
    EXPECT_EQ(PatchDecompress::get().yields(), 2);
    EXPECT_GE(frames, 3) << "each yield gives a frame back";
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(disk("y/f" + std::to_string(i)), std::to_string(i));
}

class DownloadedPatch : public testing_support::PatcherFixture {
protected:
    // Writes the bytes where the service looks for a downloaded patch, dpatches/ plus the entry's
    // path, and returns the matching entry. Path and version stay the same on every call, so two
    // placed patches differ in size and digest alone.
    PatchListEntry place(const std::string& bytes, std::optional<std::string> digest)
    {
        PatchListEntry e;
        e.path = "patches/p1.pat";
        e.ver = 1;
        e.size = bytes.size();
        e.sha256 = std::move(digest);
        dir.write("dpatches/patches/p1.pat", bytes);
        return e;
    }
    std::string file() const { return (dir.path() / "dpatches/patches/p1.pat").string(); }
};

// A match applies the patch and removes the file. A mismatch removes it unapplied. With no usable
// digest the file is neither applied nor removed. Whatever the reason, a refusal calls back once.
TEST_F(DownloadedPatch, DigestDecidesWhetherTheFileIsApplied)
{
    const std::string patch = ps::deflate(ps::writeRecord("d/x.txt", "applied"));
    const std::string good = PatchSigning::sha256Hex(patch);
    std::string upper = good;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    struct Case {
        const char* name;
        std::optional<std::string> digest;
        bool applied;
        bool fileKept;
    };
    const Case cases[] = {
        {"a matching digest", good, true, false},
        {"upper-case hex digits", upper, true, false},
        {"a digest of other bytes", PatchSigning::sha256Hex("other"), false, false},
        {"no digest", std::nullopt, false, true},
        {"a malformed digest", std::string("abc"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir.path() / "src");
        int failures = 0;
        // The file is placed anew for each case, since the cases before may have deleted it.
        bool ok = PatchDecompress::get().decompress(place(patch, c.digest), patch.size(), [&](int) { ++failures; });
        EXPECT_EQ(ok, c.applied);
        EXPECT_EQ(failures, c.applied ? 0 : 1);
        EXPECT_EQ(disk("d/x.txt"), c.applied ? "applied" : "<absent>");
        EXPECT_EQ(plat::fs::exists(file()), c.fileKept);
    }
}

// Here the digest matches and the contents are at fault, so the file stays, unlike one whose
// digest differs. The call also shows that the failure callback may be left out.
TEST_F(DownloadedPatch, AFailingStreamKeepsTheFile)
{
    const std::string patch = ps::deflate(ps::le32(3) + "a/b" + "?");
    EXPECT_FALSE(PatchDecompress::get().decompress(place(patch, PatchSigning::sha256Hex(patch)), patch.size()));
    EXPECT_TRUE(plat::fs::exists(file()));
}

// A stream failure is stored with its code, and the next attempt answers from that record without
// opening the stream.
TEST_F(DownloadedPatch, APatchThatFailedIsRecordedAndNotAppliedAgain)
{
    PatchData::get().initialize();
    const std::string broken = ps::deflate(ps::writeRecord("d/first.txt", "1") + ps::le32(3) + "a/b" + "?");
    const PatchListEntry entry = place(broken, PatchSigning::sha256Hex(broken));
    std::vector<int> codes;
    EXPECT_FALSE(PatchDecompress::get().decompress(entry, broken.size(), [&](int c) { codes.push_back(c); }));
    EXPECT_EQ(PatchData::get().failedPatchCode(entry), 5);
    // Cleared so that the missing "uncompress error:" below speaks for the second attempt alone;
    // the first one does read the broken stream.
    logs.clear();
    // The next start: not applied (no record read), logged with its name, the same code.
    EXPECT_FALSE(PatchDecompress::get().decompress(entry, broken.size(), [&](int c) { codes.push_back(c); }));
    EXPECT_EQ(codes, (std::vector<int>{5, 5}));
    EXPECT_TRUE(logs.contains("patch failed to apply before and is not applied again:"));
    EXPECT_TRUE(logs.contains("p1.pat"));
    EXPECT_FALSE(logs.contains("uncompress error:"));
    EXPECT_EQ(disk("d/first.txt"), "<absent>");
    // The record outlives the run.
    ASSERT_TRUE(PatchData::get().store());
    // Pending writes are flushed before the service is replaced, so the new PatchData can know
    // code 5 only from storage.
    PatchData::get().store()->flushPending();
    testing_support::renewService("PatchData");
    PatchData::get().initialize();
    EXPECT_EQ(PatchData::get().failedPatchCode(entry), 5);
    // A patch republished under the same path (another digest) is applied.
    const std::string fixed = ps::deflate(ps::writeRecord("d/first.txt", "1"));
    EXPECT_TRUE(PatchDecompress::get().decompress(place(fixed, PatchSigning::sha256Hex(fixed)), fixed.size()));
    EXPECT_EQ(disk("d/first.txt"), "1");
}

// The task form keeps the rules of the direct call: the digest is checked, the patch applied and
// the file removed, with the outcome left in the shared result.
TEST_F(DownloadedPatch, TheCoroutineFormChecksAndApplies)
{
    const std::string patch = ps::deflate(ps::writeRecord("d/t.txt", "task"));
    auto result = std::make_shared<PatchDecompress::Result>();
    auto action = plat::CoroutineAction::create();
    action->run(PatchDecompress::get().decompressTask(place(patch, PatchSigning::sha256Hex(patch)), patch.size(),
                                                      nullptr, result));
    ASSERT_TRUE(runUntil([&] { return result->finished; }));
    EXPECT_TRUE(result->ok);
    EXPECT_EQ(disk("d/t.txt"), "task");
    EXPECT_FALSE(plat::fs::exists(file()));
}

} // namespace
