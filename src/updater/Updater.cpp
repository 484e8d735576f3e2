/*
 * Compares the stored digest of each listed file with the expected one and queues the differing
 * files for download, one slice of the list per `Update` call. `setList` fills a map of digests
 * and a vector of names, and `Update` walks the vector with `m_lastCheckIdx`. Each finished
 * download reports back through a lambda that raises the processed count, while `Update` itself
 * raises the total. The list has to be loaded before the first `Update`, because an empty one ends
 * the check at once. A true result covers the checks alone: queued downloads may still be running.
 */
#include "updater/Updater.h"

#include "norva/lang/os.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <cctype>

namespace velkin {

namespace {

std::string lower(std::string s)
{
    // `std::tolower` is undefined for negative values, hence the cast through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::shared_ptr<Updater> Updater::create()
{
    auto u = std::make_shared<Updater>();
    u->init();
    return u;
}

void Updater::init()
{
    m_MD5List.clear();
    m_MD5IndexList.clear();
    m_lastCheckIdx = 0;
    m_fileTotalCount = 0;
    m_fileProcessCount = 0;
    // Starts raised, so the first `Update` calls the callback before it checks a name.
    m_bProgressUpdated = true;
    m_func = nullptr;
    m_userdata = {};
}

void Updater::setList(const norva::Table& md5List)
{
    m_MD5List.clear();
    m_MD5IndexList.clear();
    md5List.forEach([this](const norva::Value& name, const norva::Value& md5) {
        if (!name.isString() || !md5.isString()) {
            norva::Logger::warn("Updater", "MD5 list entry skipped: a name and an MD5 text are needed");
            return;
        }
        // The name joins the index only when the map took it, so both hold the same names and the
        // first digest of a name stays.
        if (m_MD5List.emplace(name.asString(), lower(md5.asString())).second)
            m_MD5IndexList.push_back(name.asString());
    });
    // A reloaded list is checked from its first name again.
    m_lastCheckIdx = 0;
    m_fileTotalCount = 0;
    m_fileProcessCount = 0;
}

void Updater::loadConf(const norva::Table& conf)
{
    const norva::Value file = conf.get("MD5File");
    if (!file.isString())
        return;
    auto list = norva::os::dofileRes(file.asString());
    if (!list || !list->isTable()) {
        norva::Logger::warn("Updater", "MD5 list missing or unreadable, nothing to check:", file.asString());
        // An empty list replaces the earlier one, so names of a previous load are not checked
        // against stale digests.
        setList(*norva::Table::make());
        return;
    }
    setList(*list->asTable());
}

void Updater::AddCallback(ProgressCallback func, norva::Value userdata)
{
    m_func = std::move(func);
    m_userdata = std::move(userdata);
}

bool Updater::Update()
{
    // The flag is lowered before the call, so a change raised while the callback runs is reported
    // by the next `Update`.
    if (m_bProgressUpdated) {
        m_bProgressUpdated = false;
        if (m_func)
            m_func(*this, m_userdata);
    }
    const int count = static_cast<int>(m_MD5IndexList.size());
    if (m_lastCheckIdx + 1 > count)
        return true;
    m_bProgressUpdated = true;
    // `m_lastCheckIdx` counts the names already checked. With 1000 names the calls cover 1-400,
    // 401-800 and 801-1000, and the fourth call returns true.
    const int last = std::min(m_lastCheckIdx + PROCESS_PER_LOOP, count);
    norva::ResourceManager& rm = norva::ResourceManager::get();
    for (int i = m_lastCheckIdx + 1; i <= last; ++i) {
        const std::string& name = m_MD5IndexList[static_cast<std::size_t>(i - 1)];
        // Advanced before the name is examined, so a refused name counts as checked and is not met
        // again.
        m_lastCheckIdx = i;
        if (!plat::fs::isConfinedRelativePath(name)) {
            norva::Logger::error("Updater", "MD5 list name refused, it leaves the resource root:", name);
            continue;
        }
        const std::string& expected = m_MD5List[name];
        auto stored = rm.loadMD5(name);
        // A file without a stored digest counts as differing and is queued too.
        if (!stored || lower(*stored) != expected) {
            ++m_fileTotalCount;
            // The download can outlive this object; `m_alive` dies with it, and the lambda tests
            // that before it touches `self`.
            std::weak_ptr<bool> alive = m_alive;
            Updater* self = this;
            auto task = rm.newTask(name, name, false, [alive, self, name](const std::optional<std::string>&, bool failed) {
                if (alive.expired())
                    return;
                if (failed)
                    norva::Logger::warn("Updater", "file not updated:", name);
                // Failed downloads count as well, otherwise one failure would keep the processed
                // count below the total.
                ++self->m_fileProcessCount;
                self->m_bProgressUpdated = true;
            });
            if (task)
                task->expectedMD5 = expected;
        }
    }
    return false;
}

Updater::Progress Updater::getProgress() const
{
    Progress p;
    p.processed = m_fileProcessCount;
    p.total = m_fileTotalCount;
    p.updated = m_bProgressUpdated;
    // Tested before the equality below, which 0 of 0 would also pass.
    if (p.processed == 0 && p.total == 0)
        p.text = "正在细心检查以确保您的游戏是最新版本";
    else if (p.processed == p.total)
        p.text = "细心检查完成了~~~";
    else
        p.text = "正在更新";
    return p;
}

// Drops the callback and whatever it captured. The list and counters stay, so queued downloads go
// on counting while the object lives.
void Updater::destroy()
{
    m_func = nullptr;
    m_userdata = {};
}

} // namespace velkin
