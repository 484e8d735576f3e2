// The patch stream and its applier over a game root that holds a file with its stored digest
// and a link to a folder outside the root. The first byte picks the form: bit 0 set, the rest
// is the inflated records (deflated here, bit 1 for gzip framing); clear, the rest is the
// stream as downloaded. Whatever the stream holds, nothing outside the root changes, no stored
// digest is forged, and a stream reported applied was read whole (every member, no bytes left)
// with every record applied: each file its last record wrote reads back with that record's data.

#include "FuzzSupport.h"
#include "config.h"
#include "games/services.h"
#include "norva/manager/ResourceManager.h"
#include "patcher/PatchDecompress.h"
#include "patcher/patch_config.h"
#include "patcher/patch_stream.h"
#include "platform/FileSystem.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <zlib.h>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path& root()
{
    static const stdfs::path dir = fuzzing::scratchFolder() / "game";
    return dir;
}
const stdfs::path& outside()
{
    static const stdfs::path dir = fuzzing::scratchFolder() / "outside";
    return dir;
}

void write(const stdfs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::optional<std::string> read(const stdfs::path& file)
{
    return plat::fs::readFile(file.string());
}

// Every member of a zlib or gzip stream inflated; nothing when a member is broken, cut short or
// followed by bytes that are no member.
std::optional<std::string> inflateAll(std::string_view in)
{
    std::string out;
    while (!in.empty()) {
        z_stream z{};
        if (inflateInit2(&z, 32 + 15) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
        z.avail_in = static_cast<uInt>(in.size());
        int rc = Z_OK;
        char buf[16384];
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            rc = inflate(&z, Z_NO_FLUSH);
            out.append(buf, sizeof buf - z.avail_out);
            if (out.size() > (256u << 20))
                rc = Z_MEM_ERROR;
        }
        const std::size_t used = in.size() - z.avail_in;
        inflateEnd(&z);
        if (rc != Z_STREAM_END)
            return std::nullopt;
        in.remove_prefix(used);
    }
    return out;
}

std::uint32_t le32(std::string_view b)
{
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

// The path as the disk sees it: empty and "." segments dropped.
std::string canonical(std::string_view path)
{
    std::string out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = std::min(path.find('/', start), path.size());
        std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".")
            out += (out.empty() ? "" : "/") + std::string(part);
        start = end + 1;
    }
    return out;
}

// What each written path last received (nothing: deleted), when the records parse whole.
std::optional<std::map<std::string, std::optional<std::string>>> model(std::string_view raw)
{
    std::map<std::string, std::optional<std::string>> files;
    while (!raw.empty()) {
        if (raw.size() < 5)
            return std::nullopt;
        const std::uint32_t n = le32(raw);
        if (raw.size() - 4 < static_cast<std::size_t>(n) + 1)
            return std::nullopt;
        const std::string path = canonical(raw.substr(4, n));
        const char op = raw[4 + n];
        raw.remove_prefix(5 + n);
        if (op == '-') {
            files[path].reset();
            continue;
        }
        if (raw.size() < 4)
            return std::nullopt;
        const std::uint32_t len = le32(raw);
        if (raw.size() - 4 < len)
            return std::nullopt;
        files[path] = std::string(raw.substr(4, len));
        raw.remove_prefix(4 + len);
    }
    return files;
}

void makeRoot()
{
    // The root itself stays: it is the working directory.
    std::error_code ignored;
    stdfs::remove_all(root() / "src", ignored);
    stdfs::remove_all(outside(), ignored);
    stdfs::create_directories(root() / "src" / "a");
    stdfs::create_directories(outside());
    write(outside() / "victim.txt", "keep");
    write(root() / "src" / "a" / "b", "b");
    write(root() / "src" / "a" / "b.md5", "92eb5ffee6ae2fec3ad71c777531578f");
    stdfs::create_directory_symlink(outside(), root() / "src" / "link");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    fuzzing::Input in(data, size);
    const std::uint8_t form = in.byte();
    const std::string rest(in.rest().substr(0, 1 << 16));
    const std::string stream = (form & 1) ? velkin::patch_stream::deflate(rest, 6, (form & 2) != 0) : rest;
    bool ok = false;
    {
        // The game root is the working directory while the stream is applied, and only then:
        // the fuzzer reads its corpus and writes its findings by paths relative to its own (the
        // checks below use whole paths).
        const std::string before = plat::fs::workingDirectory();
        makeRoot();
        if (!plat::fs::setWorkingDirectory(root().string()))
            return 0;
        velkin::config::reload();
        velkin::patch_config::reset();
        velkin::declareGameServices();
        velkin::PatchDecompress& applier = velkin::PatchDecompress::get();
        norva::ResourceManager::get().initialize();
        ok = applier.decompressStream(std::make_unique<std::istringstream>(stream), stream.size());
        static_cast<void>(plat::fs::setWorkingDirectory(before));
    }

    fuzzing::check(read(outside() / "victim.txt") == "keep", "a file outside the root changed");
    for (const auto& e : stdfs::directory_iterator(outside()))
        fuzzing::check(e.path().filename() == "victim.txt", "a file appeared outside the root",
                       e.path().string());
    const std::optional<std::string> digest = read(root() / "src" / "a" / "b.md5");
    fuzzing::check(!digest || digest == "92eb5ffee6ae2fec3ad71c777531578f", "a stored digest was forged");
    for (const auto& e : stdfs::recursive_directory_iterator(root() / "src")) {
        const std::string name = e.path().filename().string();
        // A folder of such a name is no digest: the digest beside a file of its stem just
        // cannot be stored.
        fuzzing::check(!e.is_regular_file() || !name.ends_with(".md5") ||
                           e.path() == root() / "src" / "a" / "b.md5",
                       "a patch wrote a digest's name", e.path().string());
    }
    if (!ok)
        return 0;
    const std::optional<std::string> raw = (form & 1) ? std::optional<std::string>(rest) : inflateAll(stream);
    fuzzing::check(raw.has_value(), "a stream reported applied with input left unread or broken");
    const auto files = model(*raw);
    fuzzing::check(files.has_value(), "a stream reported applied holds a cut record");
    for (const auto& [path, content] : *files)
        if (content)
            fuzzing::check(read(root() / "src" / path) == content, "a stream reported applied lost a record",
                           path);
    return 0;
}
