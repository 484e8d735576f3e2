#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/HttpTask.h"
#include "platform/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace norva {

class ResourceManager;

// One queued or running download of a library file.
struct DownloadTask {
    // Called once when the task ends: the bytes (nothing on failure) and whether it failed.
    using Callback = std::function<void(const std::optional<std::string>& bytes, bool failed)>;

    long long id = 0;
    std::string fileName;
    std::string url;
    std::string out;
    bool allowCancel = false;
    int retry = 0;
    std::vector<Callback> callbacks;
    std::weak_ptr<ResourceManager> owner;
    std::shared_ptr<plat::HttpTask> httpTask;
    std::optional<std::string> data;
    // The MD5 the downloaded bytes must have: the `md5Table` entry of the file when the task
    // is made, or one a caller (the patcher's updater) sets on the task. Bytes of another
    // digest are not saved and count as a short body: retried, then a failure.
    std::optional<std::string> expectedMD5;
};
using DownloadTaskPtr = std::shared_ptr<DownloadTask>;

// The one way to read a packaged file: from the resource library database (the SQLite table
// `filelib`) and from the disk, in the order its mode sets; it also saves and deletes library
// files and keeps the queue of downloads for files found in neither place.
//
// Names are library file names relative to the working directory. Every name is normalised
// (runs of "/" become one) and must stay inside the working directory: an empty or absolute
// name, a ".." segment, a backslash or a NUL byte is refused with an error log, for reads as
// well as for writes, so that names from downloaded lists can never reach outside the root.
class ResourceManager : public plat::Object {
public:
    using Callback = DownloadTask::Callback;

    static ResourceManager& get();
    static std::shared_ptr<ResourceManager> shared();

    ResourceManager();
    ~ResourceManager() override;
    std::string className() const override { return "ResourceManager"; }

    // The settings at their initial values: the disk first, the database allowed but not open.
    void initialize();
    // Closes the open database with its statements, then opens the file when `useDB` is true
    // (SQLite makes it when it does not exist). A file that is not an SQLite database is
    // logged and left closed. True when a database is open afterwards.
    [[nodiscard]] bool setDB(bool useDB, bool dbFirst, const std::string& fileName,
                             std::optional<std::string> dbdir);
    // Makes the table `filelib` in the open database.
    [[nodiscard]] bool createDB();
    // remoteRoot, resHTTP, resHost, md5Table, maxConcurrentTask_WIFI, maxConcurrentTask_3G and
    // maxRetry, each only when present (a given md5Table replaces the one before); then the
    // concurrency limit from the connection type.
    void config(const Table& settings);

    // The bytes of a file, or nothing.
    [[nodiscard]] std::optional<std::string> readFile(const std::string& path);

    struct LoadResult {
        std::optional<std::string> bytes;
        DownloadTaskPtr task;
        // Of the last place asked: 0 when it had the file or the database had no row, 404 when
        // the disk had no file or no database is open.
        int code = 0;
    };
    // A file found is handed to the callback at once, before this returns. A missing one is
    // queued for download when a server is configured (unless `noDownload`); without a server
    // the callback gets (nothing, true) at once.
    LoadResult loadFile(const std::string& path, bool unused = false, Callback callback = nullptr,
                        bool noDownload = false);

    // In database-first mode with the library name inside `dbdir`: a row of the name, the bytes
    // and their MD5. Otherwise the bytes go to the disk path (written atomically).
    [[nodiscard]] bool saveFile(const std::string& diskPath, std::string_view bytes,
                                const std::string& libName);
    [[nodiscard]] bool deleteFile(const std::string& diskPath, const std::string& libName);
    // Whether saveFile and deleteFile would act on the names at all (they refuse, with an error
    // log, what this refuses): both names stay inside the working directory, and where the file
    // lives on the disk its name is not a digest's (a name ending in ".md5" is the digest of the
    // file without it) and no folder on its way is a link leading out of the working directory.
    [[nodiscard]] bool mayChange(const std::string& diskPath, const std::string& libName) const;
    // Many saves as one batch (a patch): the rows go in one transaction and the disk files are
    // replaced without a flush each, all made durable when the outermost batch ends. Batches
    // nest. Ended with `keep` false (by any level), the outermost end rolls the rows back
    // instead; disk files are the caller's to stage and undo.
    void beginBatch();
    void endBatch(bool keep = true);
    // Whether a save or delete of this library name goes to the database (else to the disk).
    bool routesToDatabase(const std::string& libName) const;
    // Outside database-first mode the MD5 of a disk file is kept in a text file beside it
    // (the file's name + ".md5", a name no saved file may take); nothing when the file itself
    // is missing.
    std::optional<std::string> loadMD5(const std::string& path);
    bool saveMD5(const std::string& path, const std::string& md5);
    // True without a `dbdir`, else when the name is the folder or lies inside it (the folder
    // as a whole path segment).
    bool isInDB(std::string_view name) const;

    // Queues a download (or joins the one queued or running for the file name). A name that
    // reaches outside the working directory is refused: no task, and the callback hears of the
    // failure at once, as it would from a task that failed for good.
    DownloadTaskPtr newTask(const std::string& fileName, const std::string& savePath, bool allowCancel,
                            Callback callback);
    void addCallback(const DownloadTaskPtr& task, Callback callback);
    // Starts queued downloads, high-priority ones first, up to the concurrency limit.
    void update();
    // Drops queued tasks without calling them back: the normal ones, and with `all` also the
    // high-priority ones.
    void resetPendingTask(bool all);
    // Drops the link from every running task to its transfer.
    void resetWorkingTask();

    static std::string normalizePath(std::string_view path);
    // A second root for disk reads: a relative name missing under the working directory is
    // read from there (the patched files folder holds only what patches wrote; everything
    // else stays in the application's own root). Empty: none. Kept for the whole run.
    static void setFallbackRoot(std::string root);
    static const std::string& fallbackRoot();
    // The disk path a relative name is read from: under the working directory when the file is
    // there, else under the fallback root when it is there; nothing when neither has it.
    static std::optional<std::string> findDiskFile(const std::string& name);
    std::string getPath(const std::string& path) const { return path; }
    std::string getFilePath(const std::string& path) const { return path; }
    void addPath(const std::string&) {}
    void removePath(const std::string&) {}
    void clearPaths() {}
    void destroy() {}

    bool isDBOpen() const { return m_db != nullptr; }
    const std::string& dbFileName() const { return m_dbFileName; }
    int pendingTotal() const { return m_pendingTotal; }
    int workingTaskTotal() const { return m_workingTaskTotal; }
    DownloadTaskPtr downloadingTask(const std::string& fileName) const;

    bool bUseDB = true;
    bool bDBFirst = false;
    std::optional<std::string> dbdir;
    std::map<std::string, std::string> md5Table;
    std::optional<std::string> resHTTP;
    std::optional<std::string> resRemoteRoot;
    std::optional<std::string> resHost;
    int maxConcurrentTask_WIFI = 10;
    int maxConcurrentTask_3G = 5;
    int maxConcurrentTask = 5;
    int maxRetry = 10;

private:
    struct Statement {
        const char* sql;
        sqlite3_stmt* stmt = nullptr;
    };
    enum StatementId { ST_LOAD, ST_SAVE, ST_DELETE, ST_MD5LOAD, ST_MD5SAVE, ST_COUNT };

    void closeDB();
    sqlite3_stmt* prepared(StatementId id);
    [[nodiscard]] std::optional<std::string> dbRead(const std::string& path, int& code);
    [[nodiscard]] std::optional<std::string> diskRead(const std::string& path, int& code);
    std::optional<std::string> dbMD5(const std::string& path);
    std::optional<std::string> diskMD5(const std::string& path);
    bool confined(const std::string& name, const char* operation) const;
    bool diskTargetAllowed(const std::string& disk, const char* operation) const;
    void startFrom(std::map<long long, DownloadTaskPtr>& queue);
    void onTaskComplete(const DownloadTaskPtr& task, plat::HttpTask& http, int code);
    void forget(const DownloadTaskPtr& task);

    int m_batchDepth = 0;
    bool m_batchTransaction = false;
    bool m_batchWroteDisk = false;
    bool m_batchDiscarded = false;
    sqlite3* m_db = nullptr;
    std::string m_dbFileName;
    Statement m_statements[ST_COUNT];

    long long m_nextTaskId = 1;
    std::map<long long, DownloadTaskPtr> m_pendingHigh;
    std::map<long long, DownloadTaskPtr> m_pendingNorm;
    std::map<long long, DownloadTaskPtr> m_workingTasks;
    std::unordered_map<std::string, DownloadTaskPtr> m_downloading;
    int m_pendingTotal = 0;
    int m_workingTaskTotal = 0;
};

} // namespace norva
