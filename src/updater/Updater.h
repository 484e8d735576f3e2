#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace velkin {

// Brings the application's resource files in line with a list of expected MD5 digests (a
// table-literal data file: file name → MD5 text), 400 names per `Update` call so that a caller
// can run it once a frame. A file whose stored digest differs is queued for download through
// the resource manager with its expected digest: only bytes of that digest are saved (a
// mismatch is logged and the file counts as processed all the same).
//
// The game's update scene is its user: create, `loadConf`, `AddCallback`, then `Update` every
// frame until it returns true while the downloads finish; `getProgress` feeds the window.
class Updater : public std::enable_shared_from_this<Updater> {
public:
    static constexpr int PROCESS_PER_LOOP = 400;
    using ProgressCallback = std::function<void(Updater& updater, const norva::Value& userdata)>;

    struct Progress {
        int processed = 0;
        int total = 0;
        bool updated = false;
        std::string text;
    };

    static std::shared_ptr<Updater> create();

    void init();
    // {MD5File = path}: loads the list (a missing or empty file gives an empty one), collects its
    // names and checks again from the first name; both counters restart at 0.
    void loadConf(const norva::Table& conf);
    // The list itself, as `loadConf` would read it.
    void setList(const norva::Table& md5List);
    void AddCallback(ProgressCallback func, norva::Value userdata = {});
    // One slice; true once every name has been checked.
    bool Update();
    Progress getProgress() const;
    // Total count (0 when unset), processed count.
    std::pair<int, int> getMD5ListCount() const { return {m_fileTotalCount, m_fileProcessCount}; }
    void destroy();

    const std::vector<std::string>& MD5IndexList() const { return m_MD5IndexList; }
    int lastCheckIdx() const { return m_lastCheckIdx; }

private:
    std::map<std::string, std::string> m_MD5List;
    std::vector<std::string> m_MD5IndexList;
    int m_lastCheckIdx = 0;
    int m_fileTotalCount = 0;
    int m_fileProcessCount = 0;
    bool m_bProgressUpdated = true;
    ProgressCallback m_func;
    norva::Value m_userdata;
    // Downloads queued by this updater hear of it only while it lives.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace velkin
