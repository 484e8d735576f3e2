#include "patcher/PatchDecompress.h"

#include "config.h"
#include "norva/core/Services.h"
#include "norva/manager/ResourceManager.h"
#include "norva/modules.h"
#include "norva/util/Logger.h"
#include "patcher/PatchSigning.h"
#include "patcher/patch_config.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <vector>

namespace velkin {

namespace {

std::uint32_t le32(const unsigned char* b)
{
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

} // namespace

// One stream being applied: the reader and where it stands, so that a yield can resume, and
// what it changes so far. The stream is applied whole or not at all: database rows go into one
// transaction of the resource manager, open across yields; files are written to staged names
// beside their targets and moved into place (deletes made) only once the stream has been read
// to its end and every record checked. A failure rolls the rows back and removes the staged
// files and the folders made for them.
class PatchDecompress::Job {
public:
    Job(PatchDecompress& owner, std::shared_ptr<std::istream> stream, FailCallback onFail)
        : m_owner(owner), m_stream(std::move(stream)), m_reader(*m_stream), m_onFail(std::move(onFail))
    {
        std::random_device random;
        char token[24];
        std::snprintf(token, sizeof token, "%08x%08x", random(), random());
        m_token = token;
    }
    ~Job()
    {
        // A job dropped before its end (its coroutine destroyed) changes nothing.
        if (m_batchOpen)
            undo();
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Applies records until the stream ends, fails, or a yield is due.
    Step run()
    {
        if (!m_batchOpen) {
            norva::ResourceManager::get().beginBatch();
            m_batchOpen = true;
        }
        Step s = records();
        if (s == Step::Done && !commit())
            s = fail(4, "the staged changes cannot be moved into place");
        if (s == Step::Failed && m_batchOpen)
            undo();
        return s;
    }

private:
    // A change to a disk file, in the order first met; a later record of the same target
    // replaces its change.
    struct DiskChange {
        std::string target;
        std::string path;
        std::string staged; // empty for a delete
    };

    Step records()
    {
        for (;;) {
            unsigned char lenBytes[4];
            std::size_t n = m_reader.read(reinterpret_cast<char*>(lenBytes), 4);
            if (n == 0 && m_reader.atEnd())
                return Step::Done;
            if (n < 4)
                return fail(2, "the path length cannot be read");
            const std::uint32_t pathLen = le32(lenBytes);
            if (pathLen > MAX_PATH_BYTES)
                return fail(2, "path length " + std::to_string(pathLen) + " above " + std::to_string(MAX_PATH_BYTES));
            std::string path(pathLen, '\0');
            if (m_reader.read(path.data(), pathLen) < pathLen)
                return fail(2, "the path cannot be read whole");
            if (!plat::fs::isConfinedRelativePath(path)) {
                norva::Logger::error("refused patch path:", path);
                return fail(4, "the path leaves the patched files folder");
            }
            const std::string target = config::get().GAME_ROOT + "/" + path;
            // A name the digests use or a folder linking out of the root: refused before any op,
            // a delete included (deleting what does not exist is fine, deleting that is not).
            if (!norva::ResourceManager::get().mayChange(target, path))
                return fail(4, "the path is refused");
            char op = 0;
            if (m_reader.read(&op, 1) < 1)
                return fail(5, "the op byte is missing");
            if (op == '-') {
                norva::Logger::info("delete: ", target);
                if (!remove(target, path))
                    return fail(4, "the delete cannot be staged");
            } else if (op == '*' || op == '+') {
                unsigned char dataLenBytes[4];
                if (m_reader.read(reinterpret_cast<char*>(dataLenBytes), 4) < 4) {
                    norva::Logger::error("read patch error:", 0);
                    return fail(3, "the data length cannot be read");
                }
                const std::uint32_t dataLen = le32(dataLenBytes);
                if (dataLen == 0 || dataLen > patch_config::get().PATCH_DATA_MAX) {
                    norva::Logger::error("read patch error:", static_cast<double>(dataLen));
                    return fail(3, "data length " + std::to_string(dataLen) + " is 0 or above the cap");
                }
                auto [data, count] = readSequence(m_reader, dataLen);
                if (!data) {
                    norva::Logger::error("read patch error:", static_cast<double>(count));
                    return fail(3, "the data cannot be read whole");
                }
                if (!write(*data, target, path))
                    return fail(4, "the change cannot be saved");
            } else {
                return fail(5, "unknown op byte");
            }
            const double now = m_owner.processorTime();
            if (!m_owner.m_lastYield)
                m_owner.m_lastYield = now;
            if (now - *m_owner.m_lastYield >= YIELD_INTERVAL) {
                m_owner.m_lastYield = now;
                ++m_owner.m_yields;
                return Step::Yield;
            }
        }
    }

    DiskChange& change(const std::string& target, const std::string& path)
    {
        auto [it, added] = m_byTarget.try_emplace(target, m_changes.size());
        if (added)
            m_changes.push_back({target, path, {}});
        DiskChange& c = m_changes[it->second];
        dropStaged(c);
        return c;
    }

    void dropStaged(DiskChange& c)
    {
        if (!c.staged.empty())
            static_cast<void>(plat::fs::remove(c.staged));
        c.staged.clear();
    }

    bool remove(const std::string& target, const std::string& path)
    {
        norva::ResourceManager& rm = norva::ResourceManager::get();
        if (rm.routesToDatabase(path)) {
            // Deleting what does not exist is no error.
            (void)rm.deleteFile(target, path);
            return true;
        }
        change(target, path);
        return true;
    }

    bool write(std::string_view data, const std::string& target, const std::string& path)
    {
        norva::ResourceManager& rm = norva::ResourceManager::get();
        if (rm.routesToDatabase(path))
            return m_owner.writeNewFile(data, target, path);
        if (plat::fs::isDirectory(target)) {
            norva::Logger::error("a patch cannot write over a folder:", target);
            return false;
        }
        noteMissingFolders(target);
        DiskChange& c = change(target, path);
        std::string staged;
        while (staged.empty() || plat::fs::exists(staged))
            staged = target + ".~" + m_token + "-" + std::to_string(m_staged++) + ".part";
        if (!rm.saveFile(staged, data, path + staged.substr(target.size())))
            return false;
        c.staged = std::move(staged);
        return true;
    }

    // The folders a staged file makes, top first, so that a failure can take them away again.
    void noteMissingFolders(const std::string& target)
    {
        std::vector<std::string> missing;
        for (std::string folder = parentOf(target); !folder.empty() && folder != "." && !plat::fs::isDirectory(folder);
             folder = parentOf(folder))
            missing.push_back(folder);
        m_madeFolders.insert(m_madeFolders.end(), missing.rbegin(), missing.rend());
    }

    static std::string parentOf(const std::string& path)
    {
        auto slash = path.rfind('/');
        return slash == std::string::npos ? std::string() : path.substr(0, slash);
    }

    // The whole stream is read and checked: staged files are made durable, moved over their
    // targets, the deletes made, and the rows committed.
    bool commit()
    {
        norva::ResourceManager& rm = norva::ResourceManager::get();
        bool anyStaged = false;
        for (const DiskChange& c : m_changes)
            anyStaged = anyStaged || !c.staged.empty();
        if (anyStaged && !plat::fs::syncFileSystem(config::get().GAME_ROOT))
            norva::Logger::error("the staged patch files could not be flushed");
        for (DiskChange& c : m_changes) {
            if (c.staged.empty()) {
                norva::Logger::info("delete: ", c.target);
                (void)rm.deleteFile(c.target, c.path);
                continue;
            }
            std::string why;
            if (!plat::fs::renameFile(c.staged, c.target, &why)) {
                norva::Logger::error("a staged patch file cannot be moved into place:", why);
                return false;
            }
            c.staged.clear();
            m_owner.noteWritten(c.path);
        }
        m_changes.clear();
        m_byTarget.clear();
        m_madeFolders.clear();
        m_batchOpen = false;
        rm.endBatch(true);
        return true;
    }

    void undo()
    {
        for (DiskChange& c : m_changes)
            dropStaged(c);
        for (auto it = m_madeFolders.rbegin(); it != m_madeFolders.rend(); ++it)
            static_cast<void>(plat::fs::remove(*it));
        m_changes.clear();
        m_byTarget.clear();
        m_madeFolders.clear();
        m_batchOpen = false;
        norva::ResourceManager::get().endBatch(false);
    }

    Step fail(int code, const std::string& why)
    {
        norva::Logger::error("uncompress error:", code, why, m_reader.error());
        if (m_onFail)
            m_onFail(code);
        return Step::Failed;
    }

    PatchDecompress& m_owner;
    std::shared_ptr<std::istream> m_stream;
    InflateReader m_reader;
    FailCallback m_onFail;
    std::string m_token;
    std::uint64_t m_staged = 0;
    bool m_batchOpen = false;
    std::vector<DiskChange> m_changes;
    std::map<std::string, std::size_t> m_byTarget;
    std::vector<std::string> m_madeFolders;
};

PatchDecompress& PatchDecompress::get()
{
    return norva::Services::get<PatchDecompress>();
}

double PatchDecompress::processorTime() const
{
    if (m_clock)
        return m_clock();
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::pair<std::optional<std::string>, std::size_t> PatchDecompress::readSequence(InflateReader& reader,
                                                                              std::size_t length)
{
    // The declared length is only a claim: the buffer grows with the bytes that do arrive, so
    // a short stream that declares a huge record costs what it holds, not what it claims.
    std::string data;
    std::size_t got = 0;
    std::size_t step = std::min<std::size_t>(length, READ_STEP);
    while (got < length) {
        const std::size_t want = std::min(length - got, step);
        data.resize(got + want);
        std::size_t n = reader.read(data.data() + got, want);
        got += n;
        if (n < want) {
            data.resize(got);
            return {std::nullopt, got};
        }
        step = std::min<std::size_t>(step * 2, 16u << 20);
    }
    return {std::move(data), got};
}

bool PatchDecompress::writeNewFile(std::string_view data, const std::string& fullPath, const std::string& path)
{
    if (!norva::ResourceManager::get().saveFile(fullPath, data, path))
        return false;
    noteWritten(path);
    return true;
}

void PatchDecompress::noteWritten(const std::string& path)
{
    if (path.size() > 4) {
        const std::string name = path.substr(0, path.size() - 4);
        if (m_reloadModule && norva::modules::isLoaded(name)) {
            norva::Logger::info("update module:", name);
            norva::modules::unload(name);
            m_shouldReloadModules = true;
        }
    }
}

void PatchDecompress::tryReloadModules()
{
    if (!m_shouldReloadModules)
        return;
    norva::Logger::info("reload modules!!!!!!");
    norva::modules::reload();
}

bool PatchDecompress::decompressStream(std::unique_ptr<std::istream> stream, std::uint64_t size,
                                       FailCallback onFail)
{
    if (!stream || !*stream) {
        norva::Logger::error("uncompress error:", 2, "the stream cannot be read");
        if (onFail)
            onFail(2);
        return false;
    }
    (void)size;
    Job job(*this, std::shared_ptr<std::istream>(std::move(stream)), std::move(onFail));
    Step s;
    // A caller without a frame loop to give back runs on through the yields.
    while ((s = job.run()) == Step::Yield) {
    }
    return s == Step::Done;
}

plat::Task PatchDecompress::decompressStreamTask(std::shared_ptr<std::istream> stream, std::uint64_t size,
                                                 FailCallback onFail, std::shared_ptr<Result> out)
{
    (void)size;
    if (!stream || !*stream) {
        norva::Logger::error("uncompress error:", 2, "the stream cannot be read");
        if (onFail)
            onFail(2);
        out->finished = true;
        co_return;
    }
    Job job(*this, std::move(stream), std::move(onFail));
    Step s;
    while ((s = job.run()) == Step::Yield)
        co_await plat::nextFrame();
    out->ok = s == Step::Done;
    out->finished = true;
}

bool PatchDecompress::checkDigest(const PatchListEntry& entry, const std::string& file, const FailCallback& onFail)
{
    auto refuse = [&](const std::string& why, bool removeFile) {
        norva::Logger::error("patch refused:", file, why);
        if (onFail)
            onFail(1);
        // A kept file whose length still matches the list would count as fetched at every
        // start, and the update could never get past it.
        if (removeFile)
            static_cast<void>(plat::fs::remove(file));
        return false;
    };
    if (!plat::fs::isConfinedRelativePath(entry.path))
        return refuse("the path leaves the patch folder", false);
    if (!entry.sha256 || !PatchSigning::isHex(*entry.sha256, 64))
        return refuse("no valid SHA-256 digest for the patch", false);
    auto digest = PatchSigning::sha256File(file);
    if (!digest)
        return refuse("the patch file cannot be read", false);
    std::string expected = *entry.sha256;
    for (char& c : expected)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (*digest != expected)
        return refuse("SHA-256 mismatch: " + *digest, true);
    return true;
}

bool PatchDecompress::finishFile(const std::string& file, bool ok)
{
    if (ok)
        static_cast<void>(plat::fs::remove(file));
    return ok;
}

bool PatchDecompress::failedBefore(const PatchListEntry& entry, const std::string& file, const FailCallback& onFail)
{
    auto code = PatchData::get().failedPatchCode(entry);
    if (!code)
        return false;
    norva::Logger::error("patch failed to apply before and is not applied again:", file);
    if (onFail)
        onFail(*code);
    return true;
}

PatchDecompress::FailCallback PatchDecompress::recordingFailure(const PatchListEntry& entry, FailCallback onFail)
{
    // A patch whose digest held but whose stream does not apply fails the same way at every
    // start: it is recorded with its digest, so a patch republished under the path is tried.
    return [entry, onFail = std::move(onFail)](int code) {
        PatchData::get().recordFailedPatch(entry, code);
        if (onFail)
            onFail(code);
    };
}

bool PatchDecompress::decompress(const PatchListEntry& entry, std::uint64_t size, FailCallback onFail)
{
    const std::string file = patch_config::get().DECOMPRESS_ROOT + "/" + entry.path;
    norva::Logger::info("decompress patch:", file);
    if (!checkDigest(entry, file, onFail) || failedBefore(entry, file, onFail))
        return false;
    auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
    return finishFile(file, decompressStream(std::move(in), size, recordingFailure(entry, std::move(onFail))));
}

plat::Task PatchDecompress::decompressTask(PatchListEntry entry, std::uint64_t size, FailCallback onFail,
                                           std::shared_ptr<Result> out)
{
    const std::string file = patch_config::get().DECOMPRESS_ROOT + "/" + entry.path;
    norva::Logger::info("decompress patch:", file);
    if (!checkDigest(entry, file, onFail) || failedBefore(entry, file, onFail)) {
        out->finished = true;
        co_return;
    }
    auto inner = std::make_shared<Result>();
    co_await decompressStreamTask(std::make_shared<std::ifstream>(file, std::ios::binary), size,
                                  recordingFailure(entry, std::move(onFail)), inner);
    out->ok = finishFile(file, inner->ok);
    out->finished = true;
}

} // namespace velkin
