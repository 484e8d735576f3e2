// A patch server on loopback with a signed list and three patches: each patch is fetched into
// the work root's patch folder, verified, applied and deleted, and the record follows; a
// second run finds nothing to fetch.

#include "norva/lang/string.h"
#include "patcher/PatchSigning.h"
#include "patcher/patch_stream.h"
#include "support/FakeResolver.h"
#include "support/PatchFileServer.h"
#include "support/PatcherFixture.h"

using namespace velkin;
namespace ps = velkin::patch_stream;

namespace {

// It ends in a slash because list paths and file names are appended to it directly:
// "patches/p1.pat" becomes "/velkin/t01x1/dpatches/patches/p1.pat".
const std::string REMOTE = "/velkin/t01x1/dpatches/";

// SetUp() publishes a complete release on the loopback server, a test may then swap a served file
// or choose where resources go, and runPatcher() drives the client from version file to last
// patch. The tests compare the versions it returns with what ended up on disk, in the library and
// in the server's request counts.
class PatchFetchApply : public testing_support::PatcherFixture {
protected:
    void SetUp() override
    {
        PatcherFixture::SetUp();
        auto keys = PatchSigning::generateKeyPair();
        ASSERT_TRUE(keys);
        host = "patch.test:" + std::to_string(server.port());
        resolver.answer("patch.test", "127.0.0.1");
        plat::Env::setLaunchValue("patch_server_host", host);
        plat::Env::setLaunchValue("patch_list_key", keys->second);
        patch_config::reset();

        // The length 5 is passed explicitly because the literal begins with a NUL, at which a
        // plain C string conversion would stop and yield nothing. With the 70000 filler bytes the
        // content is 70005 bytes long.
        binary = std::string("\x00\x01\x02\xff\xfe", 5) + std::string(70000, 'b');
        // The patches overlap on purpose, so the end state depends on their order: the second
        // overwrites a.json from the first and adds b.bin, which the third deletes again. Applied
        // in any order that puts 1 after 2, a.json would hold {"v":1}.
        patches = {
            ps::deflate(ps::writeRecord("games/r/cfg/a.json", "{\"v\":1}") + ps::writeRecord("scripts/main.txt", "m1")),
            ps::deflate(ps::writeRecord("games/r/cfg/a.json", "{\"v\":2}") + ps::writeRecord("games/r/img/b.bin", binary)),
            ps::deflate(ps::deleteRecord("games/r/img/b.bin") + ps::writeRecord("scripts/extra.txt", "x3")),
        };
        std::string list;
        for (std::size_t i = 0; i < patches.size(); ++i) {
            const std::string path = "patches/p" + std::to_string(i + 1) + ".pat";
            server.addFile(REMOTE + path, patches[i]);
            if (!list.empty())
                list += ",\n";
            // Size and digest are taken from the deflated bytes, the same ones handed to
            // addFile(), and not from the records inside them. Entries are joined by a comma and a
            // newline with no enclosing brackets, so the list is a bare sequence of objects.
            list += "{\"path\":\"" + path + "\",\"ver\":" + std::to_string(i + 1) + ",\"size\":" +
                    std::to_string(patches[i].size()) + ",\"sha256\":\"" + PatchSigning::sha256Hex(patches[i]) + "\"}";
        }
        server.addFile(REMOTE + "patches.list", list);
        // The signature covers the exact bytes of the list, so the list must be complete before
        // this point. The newline is added to the signature file and is not part of what was
        // signed.
        server.addFile(REMOTE + "patches.list.sig", *PatchSigning::sign(keys->first, list) + "\n");
        server.addFile(REMOTE + "ver.json", "{\"patchVer\":3,\"svrlist\":[\"" + host + "\"],\"loader\":{\"a\":1}}");
    }

    // Turns the callback into a return value. The optional keeps "no answer yet" apart from
    // "answered with failure"; the result is false both when runUntil() gives up and when the
    // transfer reports false.
    bool fetchFile(const std::string& name, const std::string& local)
    {
        std::optional<bool> ok;
        PatchDownloadUtils::get().fetchServerFile(name, local, [&](bool r) { ok = r; });
        return runUntil([&] { return ok.has_value(); }) && *ok;
    }

    // One run of the patcher's download and decompression: the record after each patch.
    std::vector<double> runPatcher()
    {
        resetPatcher();
        PatchData::get().initialize();
        PatchDownloadUtils::get().initialize();
        const auto& s = patch_config::get();
        static_cast<void>(plat::fs::makePath(s.DECOMPRESS_ROOT + "/patches"));
        // Files left by an earlier run in the same work root are removed first; otherwise a failed
        // fetch could go unnoticed while the old copy is read in its place.
        for (const auto& f : {s.VER_FILE_PATH, s.PATCH_LIST_PATH, s.PATCH_LIST_SIG_PATH})
            static_cast<void>(plat::fs::remove(f));
        EXPECT_TRUE(fetchFile("ver.json", s.VER_FILE_PATH));
        auto ver = PatchDownloadUtils::readVersionFile(s.VER_FILE_PATH);
        EXPECT_TRUE(ver);
        // The version info goes in ahead of the list. An unreadable version file has already been
        // recorded as a failure above, and value_or() lets the run go on without dereferencing an
        // empty optional.
        PatchData::get().setLastVerInfo(ver.value_or(norva::Value()));
        EXPECT_TRUE(fetchFile("patches.list", s.PATCH_LIST_PATH));
        EXPECT_TRUE(fetchFile("patches.list.sig", s.PATCH_LIST_SIG_PATH));
        PatchData::get().setPatchList(PatchDownloadUtils::get().getListInFile());

        std::vector<double> records;
        for (const PatchListEntry& e : PatchData::get().getPatchList().list) {
            // Both halves are needed later: the address builds the download URL, and the server
            // name is passed along as the last argument of download().
            std::optional<std::pair<std::string, std::string>> chosen;
            PatchDownloadUtils::get().selectValidAddr(
                [&](const std::string& srv, const std::string& addr) { chosen = {srv, addr}; });
            EXPECT_TRUE(runUntil([&] { return chosen.has_value(); }));
            if (!chosen)
                break;
            std::optional<bool> fetched;
            const std::string local = s.DECOMPRESS_ROOT + "/" + e.path;
            PatchDownloadUtils::get().download(
                PatchDownloadUtils::remoteUrl(chosen->second, e.path), local,
                [&](const norva::Value&) { fetched = true; }, nullptr, [&](const norva::Value&) { fetched = false; },
                true, chosen->first);
            EXPECT_TRUE(runUntil([&] { return fetched.has_value(); }));
            EXPECT_EQ(fetched, true);
            // A failed patch stops the run; the record keeps the last patch applied.
            if (!PatchDecompress::get().decompress(e, e.size))
                break;
            EXPECT_FALSE(plat::fs::exists(local)) << "an applied patch file is deleted";
            // Reached after decompress() has succeeded, so a refused patch leaves the previous
            // version in the record. The value is read back rather than copied from e.ver, which
            // makes the returned vector evidence of what was stored.
            PatchData::get().writeRecord("patch", e.ver);
            records.push_back(PatchData::get().readRecord("patch").asNumber(-1));
        }
        frame();
        return records;
    }

    // Counts patch files alone. The version file, the list and its signature are fetched by every
    // runPatcher() call and would hide whether a second run downloaded a patch. The bound of 3 has
    // to match the number of patches built in SetUp().
    int patchRequests() const
    {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            n += server.requestsFor(REMOTE + "patches/p" + std::to_string(i) + ".pat");
        return n;
    }

    testing_support::PatchFileServer server;
    testing_support::FakeResolver resolver;
    std::string host;
    std::string binary;
    std::vector<std::string> patches;
};

// The first run must apply all three patches in order. The second shares its work root and server,
// so an empty result and an unchanged request count show that the stored record decides what is
// fetched.
TEST_F(PatchFetchApply, ToDiskOnADesktop)
{
    EXPECT_EQ(runPatcher(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(disk("games/r/cfg/a.json"), "{\"v\":2}");
    EXPECT_EQ(disk("scripts/main.txt"), "m1");
    EXPECT_EQ(disk("scripts/extra.txt"), "x3");
    EXPECT_EQ(disk("games/r/img/b.bin"), "<absent>");
    EXPECT_EQ(patchRequests(), 3);

    EXPECT_TRUE(runPatcher().empty()) << "a second run selects nothing";
    EXPECT_EQ(patchRequests(), 3) << "and fetches nothing";
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(3));
}

// The same release, with the resources going elsewhere: paths under games/r/ become library rows
// and leave no file, while those under scripts/ are still written to disk. The storage choices are
// made before runPatcher() starts.
TEST_F(PatchFetchApply, IntoTheLibraryOnAPhone)
{
    plat::Env::setLaunchValue("__force_mobile__", "true");
    useDatabase();
    EXPECT_EQ(runPatcher(), (std::vector<double>{1, 2, 3}));
    auto a = row("games/r/cfg/a.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->content, "{\"v\":2}");
    EXPECT_EQ(a->md5, norva::lstring::md5("{\"v\":2}"));
    EXPECT_FALSE(row("games/r/img/b.bin")) << "deleted by the third patch";
    EXPECT_EQ(disk("games/r/cfg/a.json"), "<absent>");
    EXPECT_EQ(disk("scripts/main.txt"), "m1") << "other paths stay on disk";
    EXPECT_EQ(disk("scripts/extra.txt"), "x3");
    EXPECT_TRUE(runPatcher().empty());
    EXPECT_EQ(patchRequests(), 3);
}

TEST_F(PatchFetchApply, ABinaryRowKeepsItsBytes)
{
    useDatabase();
    // The record stops after the second patch: the binary row is still there.
    server.addFile(REMOTE + "ver.json", "{\"patchVer\":2,\"svrlist\":[\"" + host + "\"]}");
    // The list still names three patches, but a patchVer of 2 bounds the selection, so version 3
    // and its deletion of b.bin are not reached.
    EXPECT_EQ(runPatcher(), (std::vector<double>{1, 2}));
    auto b = row("games/r/img/b.bin");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->content, binary);
    EXPECT_EQ(b->md5, norva::lstring::md5(binary));
}

// The signed list stays as SetUp() made it and just the served bytes change, so the signature
// still verifies and the digest of patch 2 does not. runPatcher() expects the download itself to
// succeed, which places the refusal in decompress(). The loop stops there, hence one version in
// the result and no attempt at patch 3.
TEST_F(PatchFetchApply, APatchWhoseBytesDifferIsRefusedAndDeleted)
{
    server.addFile(REMOTE + "patches/p2.pat", ps::deflate(ps::writeRecord("scripts/evil.txt", "not signed")));
    EXPECT_EQ(runPatcher(), std::vector<double>{1});
    EXPECT_EQ(disk("scripts/evil.txt"), "<absent>");
    EXPECT_FALSE(plat::fs::exists(patch_config::get().DECOMPRESS_ROOT + "/patches/p2.pat"));
    EXPECT_TRUE(logs.contains("SHA-256 mismatch"));
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(1));
}

} // namespace
