/*
 * Keeps the patch record as one table under a single store key, so every field change reads that
 * table, alters it and writes it back whole. initialize must run first: until it has created the
 * store, reads give an empty value and writes are logged and dropped. Failed patches sit inside
 * the same record as a nested table, keyed by path and matched by digest.
 */
#include "patcher/PatchData.h"

#include "config.h"
#include "norva/core/Services.h"
#include "norva/util/Logger.h"

namespace velkin {

PatchData& PatchData::get()
{
    return norva::Services::get<PatchData>();
}

norva::TablePtr PatchData::defaultRecord() const
{
    auto version = norva::Table::record({{"apkreleased", false},
                                         {"packInfo", "000000"},
                                         {"patch", 0},
                                         {"apk", config::get().APK_VER_CODE}});
    return norva::Table::record({{RECORD_KEY, version}});
}

void PatchData::initialize()
{
    m_store = norva::RecordManager::create();
    (void)m_store->initialize(RECORD_FILE, defaultRecord(), config::get().WORK_ROOT);
    const double apkCode = config::get().APK_VER_CODE;
    norva::Value stored = readRecord("apk");
    // With 10 stored and 12 packaged, the record gets apk 12 and apkreleased false; an equal or
    // lower package code changes nothing.
    if (apkCode > stored.asNumber(apkCode)) {
        norva::Value record = m_store->read(RECORD_KEY);
        auto next = record.isTable() ? record.asTable() : norva::Table::make();
        next->set("apk", apkCode);
        next->set("apkreleased", false);
        m_store->write(next, RECORD_KEY);
    }
}

void PatchData::writeRecord(const std::string& field, const norva::Value& value)
{
    if (!m_store) {
        norva::Logger::error("PatchData", "writeRecord()", "the record is not open", field);
        return;
    }
    norva::Value record = m_store->read(RECORD_KEY);
    auto next = record.isTable() ? record.asTable() : norva::Table::make();
    next->set(field, value);
    m_store->write(next, RECORD_KEY);
}

norva::Value PatchData::readRecord(const std::string& field) const
{
    if (!m_store)
        return {};
    return m_store->read(RECORD_KEY).get(std::string_view(field));
}

std::optional<int> PatchData::failedPatchCode(const PatchListEntry& entry) const
{
    norva::Value failed = readRecord("failed").get(std::string_view(entry.path));
    norva::Value digest = failed.get("sha256");
    // The digest must match as well as the path, so a patch republished with other bytes is not
    // held back.
    if (!entry.sha256 || !digest.isString() || digest.asString() != *entry.sha256)
        return std::nullopt;
    return static_cast<int>(failed.get("code").asNumber(0));
}

void PatchData::recordFailedPatch(const PatchListEntry& entry, int code)
{
    // failedPatchCode could not match an entry without a digest.
    if (!entry.sha256)
        return;
    norva::Value old = readRecord("failed");
    auto failed = old.isTable() ? old.asTable()->copy() : norva::Table::make();
    failed->set(entry.path, norva::Table::record({{"sha256", *entry.sha256}, {"code", static_cast<double>(code)}}));
    writeRecord("failed", failed);
}

} // namespace velkin
