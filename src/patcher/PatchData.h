#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/manager/RecordManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

// One entry of a patch list: the patch file's path under the patch folder, its version, its
// size in bytes and, for a downloaded list, its SHA-256 as 64 hexadecimal digits.
struct PatchListEntry {
    std::string path;
    double ver = 0;
    std::uint64_t size = 0;
    std::optional<std::string> sha256;

    // Run-time flags of the download and decompression steps.
    bool isDownloading = false;
    bool hasDownload = false;
    double downloadSizePro = 0;
    bool hasDecompressed = false;
};

// The patches a run fetches and applies, in list order.
struct PatchSelection {
    std::uint64_t totalSize = 0;
    std::vector<PatchListEntry> list;
};

// The patch record "version" in WORK_ROOT/PATCH_RECORD (its own record store, apart from the
// game's) and what the chain keeps for its run: the parsed version file and the selection.
class PatchData {
public:
    static PatchData& get();

    static constexpr const char* RECORD_FILE = "PATCH_RECORD";
    static constexpr const char* RECORD_KEY = "version";
    static constexpr double RELEASING_PATCH = -999999;

    // Opens the record (a missing or unreadable file gets the defaults, saved at once); a
    // package code above the stored `apk` marks the packaged patches as not yet released.
    void initialize();
    // Sets one field of the record; the store saves the file on the next frame.
    void writeRecord(const std::string& field, const norva::Value& value);
    norva::Value readRecord(const std::string& field) const;
    // Downloaded patches that failed to apply, kept in the record's `failed` by path with their
    // digest and the applier's code: the code when this entry (path and digest) is there.
    std::optional<int> failedPatchCode(const PatchListEntry& entry) const;
    void recordFailedPatch(const PatchListEntry& entry, int code);

    void setLastVerInfo(norva::Value info) { m_lastVerInfo = std::move(info); }
    norva::Value getLastVerInfo(const std::string& key) const { return m_lastVerInfo.get(std::string_view(key)); }
    const norva::Value& lastVerInfo() const { return m_lastVerInfo; }
    void setPatchList(PatchSelection selection) { m_selection = std::move(selection); }
    const PatchSelection& getPatchList() const { return m_selection; }
    PatchSelection& patchList() { return m_selection; }

    const std::shared_ptr<norva::RecordManager>& store() const { return m_store; }

private:
    norva::TablePtr defaultRecord() const;

    std::shared_ptr<norva::RecordManager> m_store;
    norva::Value m_lastVerInfo;
    PatchSelection m_selection;
};

} // namespace velkin
