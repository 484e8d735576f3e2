// The patch tool end to end: a fresh key pair, a patch stream, a signed list, applying into a
// work root (disk and library) and fetching the list and its patches from a loopback server.

#include "patcher/PatchSigning.h"
#include "support/PatchFileServer.h"
#include "support/PatcherWorkRoot.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

using testing_support::readFileBytes;
using testing_support::runTool;

namespace {

// The tool runs as a separate process with the temporary folder as its directory argument, so the
// relative paths in the commands and those given to dir.file() name the same files.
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
    // Cut to 64 characters so that anything after the key in the file, such as a line end, does
    // not reach the command line or verify().
    const std::string pub = readFileBytes(dir.file("pub.key")).substr(0, 64);
    dir.write("a.json", "{\"a\":1}");
    dir.write("b.txt", "bee");
    // A plus sign adds a file, written as the path inside the patch, an equals sign and the local
    // source. A minus sign, used for the second patch, takes just the path to delete. Anything
    // else, like "*bad" further down, must make the tool fail.
    ASSERT_EQ(tool({"make", "srv/patches/p1.pat", "+games/r/cfg/a.json=a.json", "+scripts/b.txt=b.txt"}).exitCode, 0);
    ASSERT_EQ(tool({"make", "srv/patches/p2.pat", "-scripts/b.txt"}).exitCode, 0);
    EXPECT_NE(tool({"make", "x.pat", "*bad"}).exitCode, 0);
    ASSERT_EQ(tool({"list", "srv", "priv.key", "patches/p1.pat:1", "patches/p2.pat:2"}).exitCode, 0);
    const std::string list = readFileBytes(dir.file("srv/patches.list"));
    const std::string sig = readFileBytes(dir.file("srv/patches.list.sig"));
    // The tool's output is checked with the library's own verify(), so the two must agree on the
    // format of key and signature. The signature is cut to 128 characters for the same reason as
    // the key.
    EXPECT_TRUE(velkin::PatchSigning::verify(pub, list, sig.substr(0, 128)));
    EXPECT_NE(list.find(velkin::PatchSigning::sha256Hex(readFileBytes(dir.file("srv/patches/p1.pat")))),
              std::string::npos);

    ASSERT_EQ(tool({"apply", "work", "srv/patches/p1.pat"}).exitCode, 0);
    EXPECT_EQ(readFileBytes(dir.file("work/src/games/r/cfg/a.json")), "{\"a\":1}");
    EXPECT_EQ(readFileBytes(dir.file("work/src/scripts/b.txt")), "bee");
    // Applied to the same work root as the first patch, because a deletion proves something only
    // when the file exists beforehand.
    ASSERT_EQ(tool({"apply", "work", "srv/patches/p2.pat"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("work/src/scripts/b.txt")));

    // With --db the resource goes into the filelib table of phone/res, and no file may appear
    // under phone/src. A new work root keeps the files of the disk run out of this check.
    ASSERT_EQ(tool({"apply", "--db", "phone", "srv/patches/p1.pat"}).exitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("phone/src/games/r/cfg/a.json")));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.file("phone/res").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT content FROM filelib WHERE filename = 'games/r/cfg/a.json'", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // The bytes are copied into a string with their explicit length before the statement is
    // finalized, since SQLite's blob pointer is no longer valid after that.
    EXPECT_EQ(std::string(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(st, 0))),
              "{\"a\":1}");
    sqlite3_finalize(st);
    sqlite3_close(db);

    testing_support::PatchFileServer server;
    const std::string remote = "/velkin/t01x1/dpatches/";
    for (const char* f : {"patches.list", "patches.list.sig", "patches/p1.pat", "patches/p2.pat"})
        server.addFile(remote + f, readFileBytes(dir.file(std::string("srv/") + f)));
    // The second patch is served with a fault that cuts an answer short. The fetch must still exit
    // with 0 and store a file equal to the source, so the client has to recover from the
    // incomplete transfer rather than keep it.
    server.addFault(remote + "patches/p2.pat", testing_support::PatchFileServer::Fault::CutShort, 5, 1);
    auto fetched = tool({"fetch", "client", server.hostPort(), pub});
    EXPECT_EQ(fetched.exitCode, 0) << fetched.output;
    EXPECT_NE(fetched.output.find("fetched 2 patches"), std::string::npos);
    EXPECT_EQ(readFileBytes(dir.file("client/dpatches/patches/p2.pat")), readFileBytes(dir.file("srv/patches/p2.pat")));

    auto other = velkin::PatchSigning::generateKeyPair();
    // Server and files are unchanged and the target folder is new, so the other public key is the
    // one thing that can make this fetch fail.
    auto refused = tool({"fetch", "client2", server.hostPort(), other->second});
    EXPECT_NE(refused.exitCode, 0) << "a list signed by another key";
}

// The README's recipe for serving a release from a plain web server, run as written: its
// commands up to the web server's start (the tool's path and the server's address put in),
// then the folder served by a static file server on the loopback and the patcher run against it.
TEST_F(PatchTool, TheReadmeRecipeServesAReleaseFromAFolder)
{
    std::ifstream readme(std::string(VELKIN_SOURCE_DIR) + "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);)
        lines.push_back(line);
    std::vector<std::string> commands;
    std::string runLine;
    // The recipe is located by two consecutive lines, which is why the loop stops one short of the
    // end. The test on commands.empty() ends the search after the first match.
    for (std::size_t i = 0; i + 1 < lines.size() && commands.empty(); ++i) {
        if (lines[i] != "    build/tools/patchtool keygen priv.key pub.key" || !lines[i + 1].starts_with("    mkdir -p www"))
            continue;
        // Collects lines up to the one that starts the web server. substr(4) strips the
        // indentation of the code block and throws on a line shorter than four characters, so the
        // recipe must not contain a blank line before the server's.
        for (std::size_t j = i; j + 1 < lines.size() && lines[j].find("http.server") == std::string::npos; ++j) {
            commands.push_back(lines[j].substr(4));
            // The work root's and the game's commands after the server's line.
            runLine.clear();
            // Rebuilt for each command, so the last pass decides: there j + 1 is the server's line
            // and j + 2 the first one after it. The text ends at the next blank line.
            for (std::size_t k = j + 2; k < lines.size() && !lines[k].empty(); ++k)
                runLine += lines[k];
        }
    }
    // Without this check a reworded README would give an empty script that succeeds without
    // testing anything.
    ASSERT_GE(commands.size(), 6u) << "the recipe is in the README";
    ASSERT_NE(runLine.find("__no_skip_version_check__"), std::string::npos);
    ASSERT_NE(runLine.find("WORK_ROOT/dpatches/patches.list"), std::string::npos) << "a packaged list, empty";

    testing_support::PatchFileServer server;
    dir.write("a.json", "{\"from\":\"the recipe\"}");
    // With "set -e" the first failing command ends the script, so a later success cannot cover up
    // its exit code.
    std::string script = "set -e\n";
    for (std::string c : commands) {
        const std::string tool = "build/tools/patchtool";
        const std::string quoted = testing_support::shellQuote(VELKIN_PATCHTOOL);
        // The search resumes behind the inserted text. The real path may itself contain
        // "build/tools/patchtool", and searching from the same place again would then replace it
        // without end.
        for (auto at = c.find(tool); at != std::string::npos; at = c.find(tool, at + quoted.size()))
            c.replace(at, tool.size(), quoted);
        if (auto at = c.find("127.0.0.1:8080"); at != std::string::npos)
            c.replace(at, 14, server.hostPort());
        script += c + "\n";
    }
    dir.write("recipe.sh", script);
    auto ran = testing_support::runCommand("cd " + testing_support::shellQuote(dir.path().string()) + " && bash recipe.sh 2>&1");
    ASSERT_EQ(ran.exitCode, 0) << script << ran.output;

    // A static server of the folder: every file under its path.
    const auto www = dir.path() / "www";
    // Paths are made relative to www, so www/a/b.txt is served as /a/b.txt, as a web server rooted
    // in that folder would do. Directories are skipped because they have no bytes to serve.
    for (const auto& e : std::filesystem::recursive_directory_iterator(www))
        if (e.is_regular_file())
            server.addFile("/" + std::filesystem::relative(e.path(), www).string(), readFileBytes(e.path().string()));
    testing_support::PatcherWorkRoot root;
    root.package({});
    const std::string pub = readFileBytes(dir.file("pub.key")).substr(0, 64);
    auto game = root.run({"--frames", "900", "--launch", "__start_patcher__=1", "--launch", "__no_skip_version_check__=1",
                          "--launch", "patch_server_host=" + server.hostPort(), "--launch", "patch_list_key=" + pub});
    ASSERT_EQ(game.exitCode, 0) << game.output;
    EXPECT_EQ(root.read("src/games/r/cfg/a.json"), "{\"from\":\"the recipe\"}") << game.output;
    EXPECT_NE(game.output.find("Splash onCreate."), std::string::npos);
    EXPECT_EQ(root.read("RELEASED"), "0") << "the empty packaged list is released";
    // The next start: only the version file and the list (and its signature) are asked for.
    const std::size_t before = server.server().requests().size();
    auto again = root.run({"--frames", "900", "--launch", "__start_patcher__=1", "--launch", "__no_skip_version_check__=1",
                           "--launch", "patch_server_host=" + server.hostPort(), "--launch", "patch_list_key=" + pub});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    std::vector<std::string> asked;
    const auto requests = server.server().requests();
    for (std::size_t i = before; i < requests.size(); ++i)
        asked.push_back(requests[i].target.substr(requests[i].target.rfind('/') + 1));
    // Compared as an ordered list of last path segments: an extra patch download, a repeated
    // request or a changed order would all fail here.
    EXPECT_EQ(asked, (std::vector<std::string>{"ver.json", "patches.list", "patches.list.sig"}));
    EXPECT_EQ(again.output.find("file not found: games/r/cfg"), std::string::npos) << again.output;
}

} // namespace
