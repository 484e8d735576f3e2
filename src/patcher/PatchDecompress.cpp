#include "patcher/PatchDecompress.h"

#include "config.h"
#include "norva/core/Services.h"
#include "norva/manager/ResourceManager.h"
#include "norva/modules.h"
#include "norva/util/Logger.h"
#include "patcher/PatchSigning.h"
#include "patcher/patch_config.h"
#include "platform/FileSystem.h"

#include <ctime>
#include <fstream>

namespace velkin {

namespace {

std::uint32_t le32(const unsigned char* b)
{
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

} // namespace

// One stream being applied: the reader and where it stands, so that a yield can resume.
class PatchDecompress::Job {
public:
    Job(PatchDecompress& owner, std::shared_ptr<std::istream> stream, FailCallback onFail)
        : m_owner(owner), m_stream(std::move(stream)), m_reader(*m_stream), m_onFail(std::move(onFail))
    {
    }

    // Applies records until the stream ends, fails, or a yield is due. The records of one run
    // are one batch of the resource manager: durable (and committed) when the run returns.
    Step run()
    {
        norva::ResourceManager::get().beginBatch();
        Step s = records();
        norva::ResourceManager::get().endBatch();
        return s;
    }

private:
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
            char op = 0;
            if (m_reader.read(&op, 1) < 1)
                return fail(5, "the op byte is missing");
            if (op == '-') {
                norva::Logger::info("delete: ", target);
                // Deleting what does not exist is no error.
                (void)norva::ResourceManager::get().deleteFile(target, path);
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
                if (!m_owner.writeNewFile(*data, target, path))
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
    std::string data(length, '\0');
    std::size_t got = 0;
    while (got < length) {
        std::size_t n = reader.read(data.data() + got, length - got);
        if (n == 0)
            return {std::nullopt, got};
        got += n;
    }
    return {std::move(data), got};
}

bool PatchDecompress::writeNewFile(std::string_view data, const std::string& fullPath, const std::string& path)
{
    if (!norva::ResourceManager::get().saveFile(fullPath, data, path))
        return false;
    if (path.size() > 4) {
        const std::string name = path.substr(0, path.size() - 4);
        if (m_reloadModule && norva::modules::isLoaded(name)) {
            norva::Logger::info("update module:", name);
            norva::modules::unload(name);
            m_shouldReloadModules = true;
        }
    }
    return true;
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

bool PatchDecompress::decompress(const PatchListEntry& entry, std::uint64_t size, FailCallback onFail)
{
    const std::string file = patch_config::get().DECOMPRESS_ROOT + "/" + entry.path;
    norva::Logger::info("decompress patch:", file);
    if (!checkDigest(entry, file, onFail))
        return false;
    auto in = std::make_unique<std::ifstream>(file, std::ios::binary);
    return finishFile(file, decompressStream(std::move(in), size, std::move(onFail)));
}

plat::Task PatchDecompress::decompressTask(PatchListEntry entry, std::uint64_t size, FailCallback onFail,
                                           std::shared_ptr<Result> out)
{
    const std::string file = patch_config::get().DECOMPRESS_ROOT + "/" + entry.path;
    norva::Logger::info("decompress patch:", file);
    if (!checkDigest(entry, file, onFail)) {
        out->finished = true;
        co_return;
    }
    auto inner = std::make_shared<Result>();
    co_await decompressStreamTask(std::make_shared<std::ifstream>(file, std::ios::binary), size, std::move(onFail),
                                  inner);
    out->ok = finishFile(file, inner->ok);
    out->finished = true;
}

} // namespace velkin
