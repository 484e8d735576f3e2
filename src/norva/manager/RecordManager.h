#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace norva {

// A record file: one table of named records, read whole when the store is opened and
// rewritten whole on the frame after a write, in the literal form of the data files.
//
// Values are held by reference: read() gives the stored table itself, and a change made to it
// is written by the next save. The file is replaced atomically (a temporary file, flushed,
// then renamed), and a file that exists but does not read as a table is moved aside with an
// error before anything is written, so a damaged record is never overwritten by defaults.
// A pending save is also written when the application exits.
class RecordManager : public plat::Object {
public:
    static std::shared_ptr<RecordManager> create() { return std::make_shared<RecordManager>(); }
    std::string className() const override { return "RecordManager"; }

    // Opens the store. The folder is the given one, else the platform's documents folder.
    // A file that reads as a table is the content; otherwise the defaults (when given) become
    // the content and are saved at once, and without defaults the store starts empty.
    // A path that would be the file system's root ("/" + name: an empty folder or one of only
    // slashes, or no documents folder at all) is logged: the store then keeps its content in memory only.
    [[nodiscard]] bool initialize(const std::string& fileName, TablePtr defaults = nullptr,
                                  std::optional<std::string> folder = std::nullopt);

    // Stores a value under a record name and schedules one save for the next frame.
    void write(const Value& value, const Value& name);
    // The stored value; nil or false as a name is refused with a warning.
    Value read(const Value& name) const;
    // Writes the whole content now, record by record: a record that cannot be written is
    // logged by name and keeps the text of its last good save (left out when it has none).
    void saveAllData();

    // The folder, "/" and the file name; the file itself carries the data-file extension.
    const std::string& savePath() const { return m_savePath; }
    std::string filePath() const;
    const TablePtr& datas() const { return m_datas; }
    bool isSavePending() const { return m_saveLock; }
    bool isWritable() const { return m_writable; }
    // Where an unreadable file was moved (empty when none was).
    const std::string& setAsidePath() const { return m_setAside; }
    // Files written so far (tests count the saves of a frame with it).
    int fileWrites() const { return m_fileWrites; }

    // Makes a save that the next frame would make at once (before the working directory moves).
    void flushPending();

private:
    void moveAside(const std::string& file);
    // The text of every record for the file; keeps them as the last good texts.
    std::vector<std::string> recordTexts(bool logRefused);

    std::string m_savePath;
    TablePtr m_datas;
    bool m_saveLock = false;
    bool m_writable = false;
    bool m_exitHookAdded = false;
    std::string m_setAside;
    int m_fileWrites = 0;
    // Record key ("s" + a text name, "n" + a number) → its text in the last file written or read.
    std::unordered_map<std::string, std::string> m_lastGood;
};

} // namespace norva
