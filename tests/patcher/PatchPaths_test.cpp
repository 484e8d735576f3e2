// Names a patch may not take: a real file that looks like a temporary one, a stored digest's
// name, and folders that are links out of the game root.

#include "patcher/patch_stream.h"
#include "support/PatcherFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace velkin;
namespace ps = velkin::patch_stream;
namespace stdfs = std::filesystem;

namespace {

class PatchPaths : public testing_support::PatcherFixture {
protected:
    struct Outcome {
        bool ok = false;
        std::vector<int> codes;
    };
    Outcome apply(const std::vector<std::string>& records)
    {
        std::string raw;
        for (const auto& r : records)
            raw += r;
        const std::string compressed = ps::deflate(raw);
        Outcome o;
        o.ok = PatchDecompress::get().decompressStream(std::make_unique<std::istringstream>(compressed),
                                                       compressed.size(),
                                                       [&](int code) { o.codes.push_back(code); });
        return o;
    }
    stdfs::path root() const { return dir.path() / config::get().GAME_ROOT; }
    // Every name in a folder, the hidden ones included.
    static std::vector<std::string> names(const stdfs::path& folder)
    {
        std::vector<std::string> out;
        for (const auto& e : stdfs::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PatchPaths, AFileNamedLikeATemporaryOneIsKept)
{
    Outcome o = apply({ps::writeRecord("a/x.tmp", "real tmp"), ps::writeRecord("a/x", "x"),
                       ps::writeRecord("a/x", "x again")});
    ASSERT_TRUE(o.ok);
    EXPECT_EQ(disk("a/x.tmp"), "real tmp");
    EXPECT_EQ(disk("a/x"), "x again");
    EXPECT_EQ(names(root() / "a"), (std::vector<std::string>{"x", "x.tmp"})) << "no temporary file is left";
}

TEST(AtomicWrite, NeverTouchesAFileBesideIt)
{
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "record.dat").string();
    // Whatever a temporary name may look like, a file already there is never overwritten.
    for (const char* other : {"record.dat.tmp", ".record.dat.tmp", "record.dat~"})
        ASSERT_TRUE(plat::fs::writeFileAtomic((dir.path() / other).string(), other));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(plat::fs::writeFileAtomic(path, "v" + std::to_string(i)));
        ASSERT_TRUE(plat::fs::writeFileReplacing(path, "w" + std::to_string(i)));
    }
    EXPECT_EQ(plat::fs::readFile(path), "w2");
    for (const char* other : {"record.dat.tmp", ".record.dat.tmp", "record.dat~"})
        EXPECT_EQ(plat::fs::readFile((dir.path() / other).string()), other);
    EXPECT_EQ(std::distance(stdfs::directory_iterator(dir.path()), stdfs::directory_iterator()), 4);
    // A name of 255 bytes, the most a folder entry holds, still gets its temporary file.
    const std::string longest = (dir.path() / std::string(255, 'n')).string();
    EXPECT_TRUE(plat::fs::writeFileAtomic(longest, "long"));
    EXPECT_EQ(plat::fs::readFile(longest), "long");
}

TEST_F(PatchPaths, AStoredDigestsNameIsRefused)
{
    // The digest beside "a/b" is "a/b.md5": a patch may neither write nor delete such a name.
    ASSERT_TRUE(apply({ps::writeRecord("a/b", "b")}).ok);
    ASSERT_TRUE(norva::ResourceManager::get().saveMD5(config::get().GAME_ROOT + "/a/b", "0123"));
    for (const auto& record : {ps::writeRecord("a/b.md5", "forged"), ps::deleteRecord("a/b.md5"),
                               ps::writeRecord("a/new.md5", "forged")}) {
        logs.clear();
        Outcome o = apply({record, ps::writeRecord("a/after", "never")});
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.codes, std::vector<int>{4});
        EXPECT_TRUE(logs.contains("refused a name that a stored digest uses"));
    }
    EXPECT_EQ(norva::ResourceManager::get().loadMD5(config::get().GAME_ROOT + "/a/b"), "0123");
    EXPECT_EQ(disk("a/new.md5"), "<absent>");
    EXPECT_EQ(disk("a/after"), "<absent>") << "the stream stops at the refused record";
    // Deleting the file takes its own digest with it and nothing else.
    ASSERT_TRUE(apply({ps::writeRecord("a/c", "c"), ps::deleteRecord("a/b")}).ok);
    EXPECT_EQ(disk("a/b.md5"), "<absent>");
    EXPECT_EQ(disk("a/c"), "c");
}

TEST_F(PatchPaths, LinksOutOfTheRootAreNotFollowed)
{
    const stdfs::path outside = dir.path() / ".." / (dir.path().filename().string() + "-outside");
    stdfs::create_directories(outside);
    std::ofstream(outside / "victim.txt") << "keep me";
    stdfs::create_directories(root() / "inner");
    std::ofstream(root() / "inner" / "target.txt") << "inner";
    stdfs::create_directory_symlink(outside, root() / "link");
    stdfs::create_directory_symlink(root() / "inner", root() / "innerlink");
    stdfs::create_directory_symlink(outside / "not-yet", root() / "dangling");
    stdfs::create_symlink(outside / "victim.txt", root() / "filelink");

    struct Case {
        const char* name;
        std::string record;
    };
    const std::vector<Case> refused = {
        {"a write through a link", ps::writeRecord("link/evil.txt", "evil")},
        {"a write below a link", ps::writeRecord("link/deep/evil.txt", "evil")},
        {"a delete through a link", ps::deleteRecord("link/victim.txt")},
        {"a write through a dangling link", ps::writeRecord("dangling/evil.txt", "evil")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        logs.clear();
        Outcome o = apply({c.record});
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.codes, std::vector<int>{4});
        EXPECT_TRUE(logs.contains("links outside the working directory"));
    }
    EXPECT_EQ(names(outside), std::vector<std::string>{"victim.txt"});
    EXPECT_EQ(plat::fs::readFile((outside / "victim.txt").string()), "keep me");

    // A link that stays inside is followed; a link as the last part is replaced, not written through.
    ASSERT_TRUE(
        apply({ps::writeRecord("innerlink/target.txt", "through"), ps::writeRecord("filelink", "own")}).ok);
    EXPECT_EQ(disk("inner/target.txt"), "through");
    EXPECT_FALSE(stdfs::is_symlink(root() / "filelink"));
    EXPECT_EQ(disk("filelink"), "own");
    EXPECT_EQ(plat::fs::readFile((outside / "victim.txt").string()), "keep me");
    stdfs::remove_all(outside);
}

} // namespace
