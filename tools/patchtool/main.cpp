// Release and test tooling for patches: key pairs, patch streams, signed patch lists, applying
// streams into a work root and fetching a signed list with its patches from a patch server.
//
//   patchtool keygen PRIVATE_FILE PUBLIC_FILE
//   patchtool make OUT_FILE (+PATH=SOURCE_FILE | -PATH)...
//   patchtool list DIR PRIVATE_FILE PATH:VER...      (writes DIR/patches.list and DIR/patches.list.sig)
//   patchtool apply [--db] WORK_ROOT PATCH_FILE...
//   patchtool fetch WORK_ROOT SERVER_HOST PUBLIC_KEY_HEX [RECORD_PATCH [PATCH_VER]]

#include "config.h"
#include "games/services.h"
#include "norva/core/Application.h"
#include "norva/core/Table.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchSigning.h"
#include "patcher/PatchUtils.h"
#include "patcher/patch_config.h"
#include "patcher/patch_stream.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTask.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/MainQueue.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Every path that ends here returns 2, which keeps a wrong command line apart from the 1 returned
// when a well formed command fails at its work.
int usage()
{
    std::fprintf(stderr, "usage:\n"
                         "  patchtool keygen PRIVATE_FILE PUBLIC_FILE\n"
                         "  patchtool make OUT_FILE (+PATH=SOURCE_FILE | -PATH)...\n"
                         "  patchtool list DIR PRIVATE_FILE PATH:VER...\n"
                         "  patchtool apply [--db] WORK_ROOT PATCH_FILE...\n"
                         "  patchtool fetch WORK_ROOT SERVER_HOST PUBLIC_KEY_HEX [RECORD_PATCH [PATCH_VER]]\n");
    return 2;
}

// Strips white space from both ends; text of nothing but spaces is emptied by the first loop and
// comes back empty. The casts to unsigned char are needed because isspace is undefined for a
// negative char.
std::string trimmed(std::string s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    return s.substr(i);
}

// The first half of the pair goes to the private file and the second to the public file, each with
// a line end that list() strips again before signing. The public half is also printed, ready to be
// passed to fetch as PUBLIC_KEY_HEX.
int keygen(const std::string& privFile, const std::string& pubFile)
{
    auto keys = velkin::PatchSigning::generateKeyPair();
    if (!keys) {
        std::fprintf(stderr, "key generation failed\n");
        return 1;
    }
    // While this mask is in force a newly created file gets no group or other permission bits. The
    // old mask comes back before the public file is written, so only the private file is affected.
    const mode_t old = umask(077);
    bool ok = plat::fs::writeFileAtomic(privFile, keys->first + "\n");
    umask(old);
    // The short circuit leaves the public file unwritten when the private one could not be stored.
    ok = ok && plat::fs::writeFileAtomic(pubFile, keys->second + "\n");
    if (!ok) {
        std::fprintf(stderr, "cannot write the key files\n");
        return 1;
    }
    std::printf("%s\n", keys->second.c_str());
    return 0;
}

// Collects all records in memory in argument order and deflates them once at the end, so a bad
// operand returns before the output file is touched. A malformed operand gives 2, an unreadable
// source or a failed write gives 1.
int make(const std::string& out, const std::vector<std::string>& ops)
{
    std::string raw;
    for (const std::string& op : ops) {
        if (op.size() > 1 && op[0] == '-') {
            raw += velkin::patch_stream::deleteRecord(op.substr(1));
        } else if (op.size() > 1 && op[0] == '+' && op.find('=') != std::string::npos) {
            // The first equals sign splits the operand: "+a/b=c=d" writes path "a/b" from the
            // source file "c=d". A source name may therefore hold further equals signs, while a
            // patch path may not hold one.
            const auto eq = op.find('=');
            auto data = plat::fs::readFile(op.substr(eq + 1));
            if (!data) {
                std::fprintf(stderr, "cannot read %s\n", op.substr(eq + 1).c_str());
                return 1;
            }
            raw += velkin::patch_stream::writeRecord(op.substr(1, eq - 1), *data);
        } else {
            std::fprintf(stderr, "not a write or a delete: %s\n", op.c_str());
            return 2;
        }
    }
    // An output directly under the root, such as "/x", has its slash at 0 and needs no folder. The
    // result is dropped because the write below reports a folder that could not be made.
    if (const auto slash = out.rfind('/'); slash != std::string::npos && slash > 0)
        static_cast<void>(plat::fs::makePath(out.substr(0, slash)));
    if (!plat::fs::writeFileAtomic(out, velkin::patch_stream::deflate(raw))) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

// Describes each named patch by its size and hash as found in the folder, signs the joined text
// and writes text and signature next to the patches. Nothing is written until every entry has been
// read and the signing has succeeded.
int list(const std::string& folder, const std::string& privFile, const std::vector<std::string>& entries)
{
    auto priv = plat::fs::readFile(privFile);
    if (!priv) {
        std::fprintf(stderr, "cannot read the private key file\n");
        return 1;
    }
    std::string text;
    for (const std::string& e : entries) {
        // The last colon splits the entry, so "a:b:3" means path "a:b" with version 3.
        const auto colon = e.rfind(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "not PATH:VER: %s\n", e.c_str());
            return 2;
        }
        const std::string path = e.substr(0, colon);
        auto bytes = plat::fs::readFile(plat::fs::join(folder, path));
        // An unreadable file and a path refused by the confinement check end the same way, and one
        // such entry abandons the whole list.
        if (!bytes || !plat::fs::isConfinedRelativePath(path)) {
            std::fprintf(stderr, "cannot read %s\n", path.c_str());
            return 1;
        }
        // The text is a run of JSON objects joined by a comma and a line end, with no enclosing
        // brackets. The version is copied unquoted, exactly as typed.
        if (!text.empty())
            text += ",\n";
        text += "{\"path\":\"" + path + "\",\"ver\":" + e.substr(colon + 1) + ",\"size\":" +
                std::to_string(bytes->size()) + ",\"sha256\":\"" + velkin::PatchSigning::sha256Hex(*bytes) + "\"}";
    }
    // The signature covers exactly these bytes, so the text must reach patches.list unchanged,
    // without even a closing line end.
    auto sig = velkin::PatchSigning::sign(trimmed(*priv), text);
    if (!sig) {
        std::fprintf(stderr, "signing failed (a private key is 64 hex digits)\n");
        return 1;
    }
    if (!plat::fs::writeFileAtomic(plat::fs::join(folder, "patches.list"), text) ||
        !plat::fs::writeFileAtomic(plat::fs::join(folder, "patches.list.sig"), *sig + "\n")) {
        std::fprintf(stderr, "cannot write the list\n");
        return 1;
    }
    return 0;
}

// The work root becomes the working directory: the patcher's paths are relative to it.
bool enterWorkRoot(const std::string& root)
{
    // The result can be ignored: if the folder does not exist afterwards, entering it fails just
    // below.
    static_cast<void>(plat::fs::makePath(root));
    if (!plat::fs::setWorkingDirectory(root)) {
        std::fprintf(stderr, "cannot enter %s\n", root.c_str());
        return false;
    }
    // These follow the change of directory, so that relative paths they resolve are taken from the
    // work root and not from the folder the tool was started in.
    velkin::config::reload();
    velkin::patch_config::reset();
    norva::ResourceManager::get().initialize();
    return true;
}

// Applies the streams in the order given and stops at the first failure; streams applied before it
// are not rolled back.
int apply(bool db, const std::string& root, const std::vector<std::string>& files)
{
    // Relative patch names refer to the caller's folder, so they are made absolute before
    // enterWorkRoot() changes it: "p.bin" given in /home/u becomes "/home/u/p.bin".
    std::vector<std::string> absolute;
    for (const auto& f : files)
        absolute.push_back(f.front() == '/' ? f : plat::fs::join(plat::fs::workingDirectory(), f));
    if (!enterWorkRoot(root))
        return 1;
    if (db) {
        norva::Application::get().setForceMobile(true);
        velkin::PatchUtils::affirmSqliteDB();
        (void)norva::ResourceManager::get().createDB();
    }
    for (const auto& f : absolute) {
        auto in = std::make_unique<std::ifstream>(f, std::ios::binary);
        if (!velkin::PatchDecompress::get().decompressStream(std::move(in), 0)) {
            std::fprintf(stderr, "%s failed\n", f.c_str());
            return 1;
        }
    }
    return 0;
}

// Steps the frame loop (real time paces nothing: the transport waits for the network).
bool pumpUntil(plat::ActionRoot& root, const bool& done, double seconds)
{
    // The steady clock keeps the time limit independent of changes to the system time. The flag is
    // taken by reference because callbacks run inside this loop set it; a copy would never change.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done && std::chrono::steady_clock::now() < end) {
        plat::curlHttp::poll(10);
        plat::mainQueue::drain();
        plat::Clock::advance();
        root.step(plat::Clock::STEP);
    }
    // Returns the flag and not whether time ran out, so a transfer that ends in the very last
    // round still counts.
    return done;
}

// Fetches the list and its signature, verifies them, then downloads each selected patch and checks
// its hash. The first failure ends the command with 1, and patches fetched earlier stay on disk.
int fetch(const std::string& root, const std::string& host, const std::string& key, double recordPatch,
          double patchVer)
{
    if (!enterWorkRoot(root))
        return 1;
    plat::Env::setLaunchValue("patch_server_host", host);
    plat::Env::setLaunchValue("patch_list_key", key);
    // enterWorkRoot() has already reset these settings, but before the two launch values were set;
    // this second reset lets them take effect.
    velkin::patch_config::reset();
    plat::curlHttp::install();
    plat::ActionRoot actions;
    plat::ActionRoot::setCurrent(&actions);
    auto& dl = velkin::PatchDownloadUtils::get();
    dl.initialize();
    const auto& s = velkin::patch_config::get();
    static_cast<void>(plat::fs::makePath(s.DECOMPRESS_ROOT + "/patches"));
    // Earlier copies are removed first, so that a failed transfer cannot leave an old list or
    // signature to be verified in place of the new one.
    static_cast<void>(plat::fs::remove(s.PATCH_LIST_PATH));
    static_cast<void>(plat::fs::remove(s.PATCH_LIST_SIG_PATH));
    int fetched = 0;
    for (const auto& [file, local] : {std::pair{std::string("patches.list"), s.PATCH_LIST_PATH},
                                      std::pair{std::string("patches.list.sig"), s.PATCH_LIST_SIG_PATH}}) {
        // One flag ends the wait and the other holds the outcome, so a reported failure returns at
        // once instead of running into the time limit.
        bool done = false;
        bool ok = false;
        dl.fetchServerFile(file, local, [&](bool r) {
            ok = r;
            done = true;
        });
        if (!pumpUntil(actions, done, 120) || !ok) {
            std::fprintf(stderr, "cannot fetch %s\n", file.c_str());
            return 1;
        }
    }
    // One record built from the arguments serves both PatchData and the selection below, with the
    // given host as the only server in it.
    auto info = norva::Table::record({{"patchVer", patchVer}, {"svrlist", norva::Table::list({host})}});
    velkin::PatchData::get().setLastVerInfo(info);
    auto bytes = plat::fs::readFile(s.PATCH_LIST_PATH);
    auto sig = plat::fs::readFile(s.PATCH_LIST_SIG_PATH);
    auto entries = dl.verifyPatchList(bytes.value_or(""), sig.value_or(""));
    if (!entries) {
        std::fprintf(stderr, "the patch list does not verify\n");
        return 1;
    }
    // Selection works on the verified entries, so no patch is requested before the signature has
    // been accepted.
    for (const auto& e : velkin::PatchDownloadUtils::selectPatches(*entries, recordPatch, info).list) {
        bool done = false;
        bool ok = false;
        const std::string local = s.DECOMPRESS_ROOT + "/" + e.path;
        dl.download(
            velkin::PatchDownloadUtils::remoteUrl(host, e.path), local,
            [&](const norva::Value&) {
                ok = true;
                done = true;
            },
            nullptr, [&](const norva::Value&) { done = true; }, true, host);
        // A completed transfer is not enough: the file on disk must also have the hash from the
        // signed list, which catches truncated or altered content.
        if (!pumpUntil(actions, done, 600) || !ok ||
            velkin::PatchSigning::sha256File(local) != e.sha256) {
            std::fprintf(stderr, "cannot fetch %s whole\n", e.path.c_str());
            return 1;
        }
        ++fetched;
    }
    std::printf("fetched %d patches\n", fetched);
    plat::curlHttp::shutdown();
    plat::ActionRoot::setCurrent(nullptr);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The tool is its own composition root: it declares the game's services as the entry does.
    velkin::declareGameServices();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return usage();
    const std::string cmd = args[0];
    if (cmd == "keygen" && args.size() == 3)
        return keygen(args[1], args[2]);
    if (cmd == "make" && args.size() >= 2)
        return make(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    if (cmd == "list" && args.size() >= 3)
        return list(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
    if (cmd == "apply" && args.size() >= 3) {
        const bool db = args[1] == "--db";
        // Position of the work root: 1 in "apply ROOT FILE", 2 in "apply --db ROOT FILE". The
        // check below asks for at least one patch file after it in both forms.
        const std::size_t first = db ? 2 : 1;
        if (args.size() < first + 2)
            return usage();
        return apply(db, args[first], std::vector<std::string>(args.begin() + static_cast<long>(first) + 1, args.end()));
    }
    if (cmd == "fetch" && args.size() >= 4) {
        auto record = args.size() > 4 ? norva::parseNumber(args[4]) : std::optional<double>(0);
        // Without the optional arguments the record patch is 0 and the version limit 1e15. Text
        // that does not parse as a number leads to the usage message, not to these defaults.
        auto maxVer = args.size() > 5 ? norva::parseNumber(args[5]) : std::optional<double>(1e15);
        if (!record || !maxVer)
            return usage();
        return fetch(args[1], args[2], args[3], *record, *maxVer);
    }
    // Unknown commands and known ones with too few or too many arguments both fall through to
    // here.
    return usage();
}
