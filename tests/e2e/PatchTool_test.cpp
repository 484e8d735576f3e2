// The patch tool end to end: a fresh key pair, a patch stream, a signed list, applying into a
// work root (disk and library) and fetching the list and its patches from a loopback server.

#include "patcher/PatchSigning.h"
#include "support/PatchFileServer.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using testing_support::readFileBytes;
using testing_support::runTool;

namespace {

class PatchTool : public ::testing::Test {
protected:
    testing_support::RunResult tool(const std::vector<std::string>& args)
    {
        return runTool(VELKIN_PATCHTOOL, args, dir.path().string());
    }
    testing_support::TempDir dir;
};

TEST_F(PatchTool, KeysStreamsListsApplyAndFetch)
{
    ASSERT_EQ(tool({"keygen", "priv.key", "pub.key"}).exitCode, 0);
    const std::string pub = readFileBytes(dir.file("pub.key")).substr(0, 64);
    dir.write("a.json", "{\"a\":1}");
    dir.write("b.txt", "bee");
    ASSERT_EQ(tool({"make", "srv/patches/p1.pat", "+games/r/cfg/a.json=a.json", "+scripts/b.txt=b.txt"}).exitCode, 0);
    ASSERT_EQ(tool({"make", "srv/patches/p2.pat", "-scripts/b.txt"}).exitCode, 0);
    EXPECT_NE(tool({"make", "x.pat", "*bad"}).exitCode, 0);
    ASSERT_EQ(tool({"list", "srv", "priv.key", "patches/p1.pat:1", "patches/p2.pat:2"}).exitCode, 0);
    const std::string list = readFileBytes(dir.file("srv/patches.list"));
    const std::string sig = readFileBytes(dir.file("srv/patches.list.sig"));
    EXPECT_TRUE(velkin::PatchSigning::verify(pub, list, sig.substr(0, 128)));
    EXPECT_NE(list.find(velkin::PatchSigning::sha256Hex(readFileBytes(dir.file("srv/patches/p1.pat")))),
              std::string::npos);

    ASSERT_EQ(tool({"apply", "work", "srv/patches/p1.pat"}).exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.file("work/src/games/r/cfg/a.json")), "{\"a\":1}");
    EXPECT_EQ(readFileBytes(dir.file("work/src/scripts/b.txt")), "bee");
    ASSERT_EQ(tool({"apply", "work", "srv/patches/p2.pat"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("work/src/scripts/b.txt")));

    ASSERT_EQ(tool({"apply", "--db", "phone", "srv/patches/p1.pat"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("phone/src/games/r/cfg/a.json")));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("phone/res").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT content FROM filelib WHERE filename = 'games/r/cfg/a.json'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(st, 0))),
              "{\"a\":1}");
    sqlite3_finalize(st);
    sqlite3_close(db);

    testing_support::PatchFileServer server;
    const std::string remote = "/velkin/t01x1/dpatches/";
    for (const char* f : {"patches.list", "patches.list.sig", "patches/p1.pat", "patches/p2.pat"})
        server.addFile(remote + f, readFileBytes(dir.file(std::string("srv/") + f)));
    server.addFault(remote + "patches/p2.pat", testing_support::PatchFileServer::Fault::CutShort, 5, 1);
    auto fetched = tool({"fetch", "client", server.hostPort(), pub});
    EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
    EXPECT_NE(fetched.output.find("fetched 2 patches"), std::string::npos);
    EXPECT_EQ(readFileBytes(dir.file("client/dpatches/patches/p2.pat")), readFileBytes(dir.file("srv/patches/p2.pat")));

    auto other = velkin::PatchSigning::generateKeyPair();
    auto refused = tool({"fetch", "client2", server.hostPort(), other->second});
    EXPECT_NE(refused.exitCode, 0) << "a list signed by another key";
}

} // namespace
