#include "norva/manager/RecordManager.h"

#include "norva/core/Application.h"
#include "norva/lang/os.h"
#include "norva/util/DataLiteral.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <unordered_map>

namespace norva {

namespace {

constexpr const char* SCRIPT_ROOT = "_bm_scriptPath_";

// A record file is read from its own path, never under the script root.
std::optional<Value> readRecordFile(const std::string& savePath)
{
    auto root = plat::Env::launchValue(SCRIPT_ROOT);
    plat::Env::setLaunchValue(SCRIPT_ROOT, std::nullopt);
    auto value = os::dofile(savePath);
    plat::Env::setLaunchValue(SCRIPT_ROOT, root);
    return value;
}

// Values that no record file can hold, found before they are stored. Tables are checked when
// they are written, since they may still change in place.
bool isStorable(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Bool:
    case Value::Type::String:
    case Value::Type::Table:
        return true;
    case Value::Type::Number:
        return std::isfinite(v.asNumber());
    default:
        return false;
    }
}

std::string timeStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

} // namespace

std::string RecordManager::filePath() const
{
    return os::dataFilePath(m_savePath);
}

bool RecordManager::initialize(const std::string& fileName, TablePtr defaults,
                               std::optional<std::string> folder)
{
    if (fileName.empty()) {
        Logger::error("RecordManager", "initialize()", "a record file needs a file name");
        return false;
    }
    std::string dir = folder ? *folder : plat::Env::info().documentsDirectory.value_or("");
    m_savePath = dir + "/" + fileName;
    m_saveLock = false;
    m_setAside.clear();
    m_lastGood.clear();
    // A folder of nothing but slashes puts the file at the file system's root as surely as no
    // folder at all.
    m_writable = dir.find_first_not_of('/') != std::string::npos;
    if (!m_exitHookAdded) {
        m_exitHookAdded = true;
        auto self = std::static_pointer_cast<RecordManager>(shared_from_this());
        Application::get().addAtExit(
            Application::ExitHook::bind(self, [](RecordManager& store, int) { store.flushPending(); }));
    }
    if (!m_writable) {
        Logger::error("RecordManager", "initialize()",
                      "no folder for the record file, its records are kept in memory only:", m_savePath);
        m_datas = defaults ? defaults : Table::make();
        return false;
    }

    const std::string file = filePath();
    auto content = readRecordFile(m_savePath);
    if (content && content->isTable()) {
        m_datas = content->asTable();
        // What the file holds is each record's last good text, should a record turn bad later.
        recordTexts(false);
        return true;
    }
    if (plat::fs::exists(file)) moveAside(file);
    if (defaults) {
        m_datas = defaults;
        saveAllData();
        Logger::info("new record file:", m_savePath);
    } else {
        m_datas = Table::make();
    }
    return true;
}

void RecordManager::moveAside(const std::string& file)
{
    std::string target = file + ".corrupt-" + timeStamp();
    for (int n = 2; plat::fs::exists(target) && n < 1000; ++n)
        target = file + ".corrupt-" + timeStamp() + "-" + std::to_string(n);
    if (std::rename(file.c_str(), target.c_str()) != 0) {
        // The file cannot be moved: keep it, and write nothing over it.
        Logger::error("RecordManager", "initialize()",
                      "the record file is unreadable and cannot be moved aside:", file);
        m_writable = false;
        return;
    }
    m_setAside = target;
    Logger::error("RecordManager", "initialize()", "the record file is unreadable; it was moved to", target);
}

void RecordManager::write(const Value& value, const Value& name)
{
    if (value.isNil() || !name.isString() || !isStorable(value) || !m_datas) {
        Logger::warn("record save fail!");
        return;
    }
    if (!value.isTable() && value == m_datas->get(name)) {
        Logger::warn("duplicate save!", name);
        return;
    }
    m_datas->set(name, value);
    if (m_saveLock) return;
    m_saveLock = true;
    std::weak_ptr<RecordManager> weak = std::static_pointer_cast<RecordManager>(shared_from_this());
    Executors::callLater([weak] {
        auto self = weak.lock();
        if (!self || !self->m_saveLock) return;
        self->saveAllData();
        self->m_saveLock = false;
    });
}

Value RecordManager::read(const Value& name) const
{
    if (!name.truthy()) {
        Logger::warn("record name invalid:", name);
        return {};
    }
    return m_datas ? m_datas->get(name) : Value();
}

void RecordManager::saveAllData()
{
    if (!m_datas) {
        Logger::warn("record: save all data fail!");
        return;
    }
    if (!m_writable) {
        Logger::error("RecordManager", "saveAllData()", "the record file is not written:", m_savePath);
        return;
    }
    std::string why;
    std::string text = writeDataEntries(recordTexts(true));
    if (!plat::fs::writeFileAtomic(filePath(), text, &why)) {
        Logger::error("RecordManager", "saveAllData()", "record save failed:", filePath(), why);
        return;
    }
    ++m_fileWrites;
}

std::vector<std::string> RecordManager::recordTexts(bool logRefused)
{
    // Record by record: one record that cannot be written (a number that is not finite, a
    // function, a flag key, a cycle, tables shared past the cap) keeps the text of its last
    // good save, or is left out when it never had one, and every other record is still saved.
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::string> kept;
    auto one = [&](const Value& name, const Value& value) {
        if (value.isNil()) return;
        std::string key = name.isString() ? "s" + name.asString()
                          : name.isNumber() ? "n" + numberToRoundTripText(name.asNumber())
                                            : "?" + toText(name);
        std::string why;
        auto text = writeDataEntry(name, value, &why);
        if (!text) {
            auto last = m_lastGood.find(key);
            if (logRefused)
                Logger::error("RecordManager", "saveAllData()", "the record cannot be written:", name, why,
                              last == m_lastGood.end() ? "(left out)" : "(its last saved text is kept)");
            if (last == m_lastGood.end()) return;
            text = std::move(last->second);
        }
        texts.push_back(*text);
        kept.emplace(std::move(key), std::move(*text));
    };
    const std::vector<Value>& list = m_datas->listPart();
    for (std::size_t i = 0; i < list.size(); ++i)
        one(Value(static_cast<double>(i + 1)), list[i]);
    m_datas->forEachKeyed(one);
    m_lastGood = std::move(kept);
    return texts;
}

void RecordManager::flushPending()
{
    if (!m_saveLock) return;
    saveAllData();
    m_saveLock = false;
}

} // namespace norva
