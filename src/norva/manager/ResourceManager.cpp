/*
 * Serves library files by name from an SQLite table and from the disk, and downloads those it
 * finds in neither. Loads, saves and deletes first normalise the name and refuse one that leaves
 * the working directory; bDBFirst then sets which place is read first and, together with dbdir,
 * where a save or delete goes. loadFile passes a miss to newTask, which only queues it: update()
 * starts the transfers, and onTaskComplete checks the bytes, saves them through saveFile and calls
 * the waiting callbacks. The database methods share one connection, its prepared statements and
 * the batch state. The queues, the name index and the two task counters describe the same tasks
 * and have to change together.
 */
#include "norva/manager/ResourceManager.h"

#include "norva/core/Services.h"
#include "norva/lang/string.h"
#include "norva/util/Logger.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <sqlite3.h>

namespace norva {

namespace {

// There is no IF NOT EXISTS, so createDB() fails on a database that already has the table. The
// primary key on the file name is what lets SQL_SAVE replace a row instead of adding a second one.
constexpr const char* SQL_CREATEDB =
    "CREATE TABLE `filelib`(`filename` STRING PRIMARY KEY ASC,`content` BLOB,`md5` TEXT);";
constexpr const char* SQL_LOAD = "SELECT `content`,`md5` FROM `filelib` WHERE `filename` = #FILENAME";
// Parameters are bound by position, in the order they first appear: name 1, content 2, digest 3.
constexpr const char* SQL_SAVE =
    "REPLACE INTO `filelib`(`filename`,`content`,`md5`) VALUES(#FILENAME,#CONTENT,#MD5)";
constexpr const char* SQL_DELETE = "DELETE FROM `filelib` WHERE `filename` = #FILENAME";
constexpr const char* SQL_MD5LOAD = "SELECT `md5` FROM `filelib` WHERE `filename` = #FILENAME";
// The digest comes first here, so it is parameter 1 and the name is 2, unlike in the other
// statements. Being an UPDATE, it changes an existing row and makes none.
constexpr const char* SQL_MD5SAVE = "UPDATE `filelib` set `md5` = #MD5 WHERE `filename` = #FILENAME";


std::string md5SidecarPath(const std::string& path)
{
    return path + ".md5";
}

// Gives "games/r" for "games/r/x" and an empty string for a bare "x"; saveFile makes no folder for
// the empty result.
std::string parentFolder(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Binds, steps and resets one statement; gives the step's code.
struct StepGuard {
    sqlite3_stmt* stmt;
    // Runs on each way out of the using method, so the shared statement is ready for its next use.
    // Column pointers die with the reset, which is why readers copy their result into a string
    // before returning.
    ~StepGuard()
    {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// Hexadecimal digests compare without case.
bool sameDigest(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts keep negative char values away from std::tolower, which is undefined for them.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The index counts from 1. SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not
// outlive the call.
void bindText(sqlite3_stmt* stmt, int index, const std::string& text)
{
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

ResourceManager& ResourceManager::get()
{
    return Services::get<ResourceManager>();
}

std::shared_ptr<ResourceManager> ResourceManager::shared()
{
    return std::static_pointer_cast<ResourceManager>(get().shared_from_this());
}


// The order of the texts must match StatementId, because prepared() uses the id as the index into
// this array.
ResourceManager::ResourceManager()
    : m_statements{{SQL_LOAD}, {SQL_SAVE}, {SQL_DELETE}, {SQL_MD5LOAD}, {SQL_MD5SAVE}}
{
}

ResourceManager::~ResourceManager()
{
    closeDB();
}

// Resets the settings and closes the database, but leaves queued and running downloads and the
// batch depth as they are.
void ResourceManager::initialize()
{
    closeDB();
    bUseDB = true;
    bDBFirst = false;
    dbdir.reset();
    m_dbFileName.clear();
    md5Table.clear();
    resHTTP.reset();
    resRemoteRoot.reset();
    resHost.reset();
    maxConcurrentTask_WIFI = 10;
    maxConcurrentTask_3G = 5;
    maxConcurrentTask = 5;
    maxRetry = 10;
}

void ResourceManager::closeDB()
{
    // Closing inside a batch keeps what the batch saved so far.
    if (m_batchTransaction && m_db) sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    // The batch depth is kept, so the endBatch() calls still to come stay balanced; they just find
    // no transaction to end.
    m_batchTransaction = false;
    // Statements go before the connection, since sqlite3_close refuses to close one that still has
    // unfinalized statements. The null pointers make prepared() compile them anew for the next
    // database.
    for (Statement& s : m_statements) {
        if (s.stmt) sqlite3_finalize(s.stmt);
        s.stmt = nullptr;
    }
    if (m_db) sqlite3_close(m_db);
    m_db = nullptr;
}

bool ResourceManager::setDB(bool useDB, bool dbFirst, const std::string& fileName,
                            std::optional<std::string> folder)
{
    // The mode is stored before anything is opened and stays when opening fails. In database-first
    // mode, saves that belong in the database then fail; they do not fall back to the disk.
    bUseDB = useDB;
    bDBFirst = dbFirst;
    m_dbFileName = fileName;
    dbdir = std::move(folder);
    closeDB();
    if (!bUseDB) return false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Logger::error("ResourceManager", "setDB()", "cannot open the database:", fileName,
                      db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // SQLite usually hands out a connection even when opening fails, and it has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return false;
    }
    // SQLite reads a file lazily: ask for its schema now, so that a file that is not a
    // database is found here and not by every later read.
    char* message = nullptr;
    rc = sqlite3_exec(db, "PRAGMA schema_version;", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Logger::error("ResourceManager", "setDB()", "not a resource library database:", fileName,
                      message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        sqlite3_close(db);
        return false;
    }
    // Set only after both checks passed, so isDBOpen() stays false for a file that was refused.
    m_db = db;
    return true;
}

bool ResourceManager::createDB()
{
    if (!bUseDB) return false;
    if (!m_db) {
        Logger::error("cannot find sqlite db!");
        return false;
    }
    char* message = nullptr;
    int rc = sqlite3_exec(m_db, SQL_CREATEDB, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Logger::error("ResourceManager", "createDB()", message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return false;
    }
    return true;
}

void ResourceManager::config(const Table& settings)
{
    auto text = [&](const char* key, std::optional<std::string>& field) {
        const Value& v = settings.get(key);
        if (v.isString()) field = v.asString();
    };
    // Numbers are held between 0 and 1048576, so a negative setting becomes 0. As a concurrency
    // limit, 0 keeps startFrom from starting anything.
    auto count = [&](const char* key, int& field) {
        const Value& v = settings.get(key);
        if (v.isNumber()) field = static_cast<int>(std::clamp<long long>(v.asInteger(), 0, 1 << 20));
    };
    text("remoteRoot", resRemoteRoot);
    text("resHTTP", resHTTP);
    text("resHost", resHost);
    // Keys are stored as given, while lookups use normalised names: a key written "a//b" is not
    // found for the file "a/b". Pairs that are not text on both sides are skipped.
    if (const TablePtr& table = settings.get("md5Table").asTable()) {
        md5Table.clear();
        table->forEachKeyed([&](const Value& k, const Value& v) {
            if (k.isString() && v.isString()) md5Table[k.asString()] = v.asString();
        });
    }
    count("maxConcurrentTask_WIFI", maxConcurrentTask_WIFI);
    count("maxConcurrentTask_3G", maxConcurrentTask_3G);
    count("maxRetry", maxRetry);
    // Taken after the two counts above so that it sees their new values. Any connection other than
    // Wifi gets the 3G count, and the choice holds until config() or initialize() runs again.
    maxConcurrentTask = plat::Env::info().connection == plat::ConnectionType::Wifi ? maxConcurrentTask_WIFI
                                                                                   : maxConcurrentTask_3G;
}

// Turns "a//b///c" into "a/b/c". A leading slash is kept, so an absolute name is still recognised
// and refused by confined(); ".." segments are left for that check too.
std::string ResourceManager::normalizePath(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (char c : path)
        if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
    return out;
}

// The operation is only the caller's name for the log. Callers pass the normalised name, the same
// text they then use for the access.
bool ResourceManager::confined(const std::string& name, const char* operation) const
{
    if (plat::fs::isConfinedRelativePath(name)) return true;
    Logger::error("ResourceManager", operation, "refused a name outside the working directory:", name);
    return false;
}

bool ResourceManager::diskTargetAllowed(const std::string& disk, const char* operation) const
{
    // Saving "x.md5" as a file would overwrite the digest that saveMD5 keeps for "x".
    if (disk.ends_with(".md5")) {
        Logger::error("ResourceManager", operation, "refused a name that a stored digest uses:", disk);
        return false;
    }
    if (!plat::fs::foldersStayInside(disk)) {
        Logger::error("ResourceManager", operation,
                      "refused a name whose folder links outside the working directory:", disk);
        return false;
    }
    return true;
}

// Repeats the checks of saveFile and deleteFile in their order, so a change to the rules there has
// to be made here too. The disk rules are skipped for a name that goes to the database.
bool ResourceManager::mayChange(const std::string& diskPath, const std::string& libName) const
{
    const std::string disk = normalizePath(diskPath);
    const std::string lib = normalizePath(libName);
    if (!confined(disk, "mayChange()") || !confined(lib, "mayChange()"))
        return false;
    return (bDBFirst && isInDB(lib)) || diskTargetAllowed(disk, "mayChange()");
}

bool ResourceManager::isInDB(std::string_view name) const
{
    // The folder is a whole path segment: "games/r" holds "games/r/x" but not "games/rX/x".
    if (!dbdir)
        return true;
    if (!name.starts_with(*dbdir))
        return false;
    // With the folder "games/r" (7 characters), "games/r/x" has "/" at index 7 and passes, while
    // "games/rX/x" has "X" there and fails. The equal-size test comes first so that the index is
    // inside the name.
    return name.size() == dbdir->size() || dbdir->empty() || dbdir->back() == '/' || name[dbdir->size()] == '/';
}

// Compiles a statement at its first use and keeps it until closeDB(). A failure is not remembered:
// a statement that failed for want of the table is tried again after createDB(). Gives null when
// no database is open.
sqlite3_stmt* ResourceManager::prepared(StatementId id)
{
    Statement& s = m_statements[id];
    if (!s.stmt && m_db && sqlite3_prepare_v2(m_db, s.sql, -1, &s.stmt, nullptr) != SQLITE_OK)
        s.stmt = nullptr;
    return s.stmt;
}

std::optional<std::string> ResourceManager::dbRead(const std::string& path, int& code)
{
    if (!m_db) {
        Logger::error("file not found: " + path);
        code = 404;
        return std::nullopt;
    }
    sqlite3_stmt* stmt = prepared(ST_LOAD);
    if (!stmt) {
        Logger::error("load file fail:", path, sqlite3_errmsg(m_db));
        code = 404;
        return std::nullopt;
    }
    StepGuard guard{stmt};
    bindText(stmt, 1, path);
    // From here on a miss is an ordinary answer, not an error: no row, or a row with NULL content,
    // gives nothing with code 0.
    code = 0;
    if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_type(stmt, 0) == SQLITE_NULL) return std::nullopt;
    const void* blob = sqlite3_column_blob(stmt, 0);
    int n = sqlite3_column_bytes(stmt, 0);
    return std::string(static_cast<const char*>(blob), static_cast<std::size_t>(n));
}

namespace {
std::string& fallbackRootStorage()
{
    // Lives inside a function so that it exists at first use, whatever the order in which static
    // objects are set up.
    static std::string root;
    return root;
}
} // namespace

void ResourceManager::setFallbackRoot(std::string root)
{
    fallbackRootStorage() = std::move(root);
}

const std::string& ResourceManager::fallbackRoot()
{
    return fallbackRootStorage();
}

// Looks in the same two places and order as diskRead, so the path it gives is where the bytes
// would come from. An absolute name is not joined to the fallback root.
std::optional<std::string> ResourceManager::findDiskFile(const std::string& name)
{
    if (plat::fs::isFile(name))
        return name;
    const std::string& root = fallbackRootStorage();
    if (root.empty() || name.empty() || name.front() == '/')
        return std::nullopt;
    std::string other = root + "/" + name;
    if (plat::fs::isFile(other))
        return other;
    return std::nullopt;
}

// Only reads use the fallback root; saveFile and deleteFile work on the name under the working
// directory.
std::optional<std::string> ResourceManager::diskRead(const std::string& path, int& code)
{
    auto bytes = plat::fs::readFile(path);
    if (!bytes && !fallbackRootStorage().empty() && !path.empty() && path.front() != '/')
        bytes = plat::fs::readFile(fallbackRootStorage() + "/" + path);
    code = bytes ? 0 : 404;
    return bytes;
}

std::optional<std::string> ResourceManager::readFile(const std::string& path)
{
    // Downloads are not turned off here: with a server configured, a miss returns nothing now but
    // queues the file, and a later call may find it.
    return loadFile(path, false, nullptr, false).bytes;
}

ResourceManager::LoadResult ResourceManager::loadFile(const std::string& rawPath, bool, Callback callback,
                                                      bool noDownload)
{
    LoadResult r;
    std::string path = normalizePath(rawPath);
    if (!confined(path, "loadFile()")) {
        r.code = 404;
        // With noDownload the callback hears only of a file that was found; on a miss the caller
        // has to look at the result.
        if (callback && !noDownload) callback(std::nullopt, true);
        return r;
    }
    bool localOk = true;
    auto expected = md5Table.find(path);
    // A file listed in md5Table counts as present only when its recorded digest equals the listed
    // one. The content itself is not hashed, and the comparison is exact, including letter case.
    if (expected != md5Table.end()) {
        auto stored = loadMD5(path);
        localOk = stored && *stored == expected->second;
    }
    // With a missing or different digest neither place is read, so an outdated copy is passed over
    // and a new one is downloaded.
    if (localOk) {
        if (bDBFirst) {
            r.bytes = dbRead(path, r.code);
            if (!r.bytes) r.bytes = diskRead(path, r.code);
        } else {
            r.bytes = diskRead(path, r.code);
            if (!r.bytes) r.bytes = dbRead(path, r.code);
        }
    }
    if (r.bytes) {
        if (callback) callback(r.bytes, false);
        return r;
    }
    if (!noDownload) {
        // The download is queued as one that cannot be cancelled, which puts it in the
        // high-priority queue. The callback moves into the task and is called when that ends.
        if (resHTTP && resRemoteRoot)
            r.task = newTask(path, path, false, std::move(callback));
        else if (callback)
            callback(std::nullopt, true);
    }
    return r;
}

bool ResourceManager::saveFile(const std::string& diskPath, std::string_view bytes,
                               const std::string& libName)
{
    std::string disk = normalizePath(diskPath);
    std::string lib = normalizePath(libName);
    if (!confined(disk, "saveFile()") || !confined(lib, "saveFile()")) return false;
    if (bDBFirst && isInDB(lib)) {
        sqlite3_stmt* stmt = prepared(ST_SAVE);
        if (!stmt) {
            Logger::error("cannot find sqlite db!");
            return false;
        }
        StepGuard guard{stmt};
        // The digest is computed from these bytes and written in the same row, so REPLACE leaves
        // no digest of older content behind.
        std::string digest = lstring::md5(bytes);
        bindText(stmt, 1, lib);
        sqlite3_bind_blob(stmt, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        bindText(stmt, 3, digest);
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) Logger::error("ResourceManager", "saveFile()", lib, sqlite3_errmsg(m_db));
        return rc == SQLITE_DONE;
    }
    // On the disk the digest file is not touched by a save; a caller that relies on digests calls
    // saveMD5 afterwards, as onTaskComplete does.
    if (!diskTargetAllowed(disk, "saveFile()"))
        return false;
    std::string folder = parentFolder(disk);
    // A folder that cannot be made fails the write below, which logs it.
    if (!folder.empty() && !plat::fs::isDirectory(folder))
        static_cast<void>(plat::fs::makePath(folder));
    // Inside a batch the file is replaced without its own flush, and endBatch() flushes once for
    // all of them.
    std::string why;
    const bool ok = m_batchDepth > 0 ? plat::fs::writeFileReplacing(disk, bytes, &why)
                                     : plat::fs::writeFileAtomic(disk, bytes, &why);
    if (!ok) {
        Logger::error("ResourceManager", "saveFile()", disk, why);
        return false;
    }
    m_batchWroteDisk = m_batchWroteDisk || m_batchDepth > 0;
    return true;
}

void ResourceManager::beginBatch()
{
    // Only the outermost call opens a transaction; inner ones just raise the depth.
    if (m_batchDepth++ > 0)
        return;
    m_batchWroteDisk = false;
    m_batchDiscarded = false;
    // False when no database is open or BEGIN fails. Rows saved in the batch are then committed
    // one by one, and a discard cannot take them back.
    m_batchTransaction = m_db && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void ResourceManager::endBatch(bool keep)
{
    if (m_batchDepth == 0)
        return;
    // One discarded level is enough: after two begins, endBatch(false) lowers the depth to 1 and
    // sets the flag, and a following endBatch(true) still rolls back.
    m_batchDiscarded = m_batchDiscarded || !keep;
    if (--m_batchDepth > 0)
        return;
    const char* end = m_batchDiscarded ? "ROLLBACK" : "COMMIT";
    if (m_batchTransaction && m_db && sqlite3_exec(m_db, end, nullptr, nullptr, nullptr) != SQLITE_OK)
        Logger::error("ResourceManager", "endBatch()", end, sqlite3_errmsg(m_db));
    m_batchTransaction = false;
    m_batchDiscarded = false;
    // One flush of the file system for the whole batch: far cheaper than one per file, which
    // would commit the journal once for every file.
    if (m_batchWroteDisk && !plat::fs::syncFileSystem("."))
        Logger::error("ResourceManager", "endBatch()", "the written files could not be flushed");
    m_batchWroteDisk = false;
}

bool ResourceManager::routesToDatabase(const std::string& libName) const
{
    return bDBFirst && isInDB(normalizePath(libName));
}

bool ResourceManager::deleteFile(const std::string& diskPath, const std::string& libName)
{
    std::string disk = normalizePath(diskPath);
    std::string lib = normalizePath(libName);
    if (!confined(disk, "deleteFile()") || !confined(lib, "deleteFile()")) return false;
    if (bDBFirst && isInDB(lib)) {
        sqlite3_stmt* stmt = prepared(ST_DELETE);
        if (!stmt) {
            Logger::error("cannot find sqlite db!");
            return false;
        }
        StepGuard guard{stmt};
        bindText(stmt, 1, lib);
        // A DELETE that matches no row also ends with SQLITE_DONE, so true does not mean that the
        // file was there.
        return sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!diskTargetAllowed(disk, "deleteFile()"))
        return false;
    // The digest file goes too; otherwise it would be taken for the digest of a later file with
    // the same name.
    bool removed = plat::fs::remove(disk);
    // Only the file's own removal decides the answer.
    if (plat::fs::isFile(md5SidecarPath(disk)))
        static_cast<void>(plat::fs::remove(md5SidecarPath(disk)));
    return removed;
}

std::optional<std::string> ResourceManager::dbMD5(const std::string& path)
{
    if (!m_db) {
        Logger::error("cannot find sqlite db!");
        return std::nullopt;
    }
    sqlite3_stmt* stmt = prepared(ST_MD5LOAD);
    if (!stmt) {
        Logger::error("load file fail:", path);
        return std::nullopt;
    }
    StepGuard guard{stmt};
    bindText(stmt, 1, path);
    if (sqlite3_step(stmt) != SQLITE_ROW || sqlite3_column_type(stmt, 0) == SQLITE_NULL) return std::nullopt;
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    int n = sqlite3_column_bytes(stmt, 0);
    // An empty digest counts as none, the same as in diskMD5.
    if (!text || n == 0) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n));
}

std::optional<std::string> ResourceManager::diskMD5(const std::string& path)
{
    // Looks only under the working directory, so a digest whose file is gone does not count, and a
    // file found only under the fallback root has no digest here.
    if (!plat::fs::isFile(path)) return std::nullopt;
    auto text = plat::fs::readFile(md5SidecarPath(path));
    if (!text) return std::nullopt;
    // Surrounding white space, such as a line end after the digest, would break the exact
    // comparison in loadFile.
    std::string digest = lstring::trim(*text);
    if (digest.empty()) return std::nullopt;
    return digest;
}

std::optional<std::string> ResourceManager::loadMD5(const std::string& rawPath)
{
    std::string path = normalizePath(rawPath);
    if (!confined(path, "loadMD5()")) return std::nullopt;
    if (bDBFirst) {
        auto digest = dbMD5(path);
        return digest ? digest : diskMD5(path);
    }
    auto digest = diskMD5(path);
    // With the database turned off it is not asked, which also avoids the error dbMD5 logs when
    // none is open.
    if (!digest && bUseDB) digest = dbMD5(path);
    return digest;
}

bool ResourceManager::saveMD5(const std::string& rawPath, const std::string& md5)
{
    std::string path = normalizePath(rawPath);
    if (!confined(path, "saveMD5()")) return false;
    // Beside the file wherever saveFile put it: a name outside `dbdir` lives on the disk in
    // database-first mode too, and loadMD5 looks there after the database.
    if (bDBFirst && isInDB(path)) {
        sqlite3_stmt* stmt = prepared(ST_MD5SAVE);
        if (!stmt) {
            Logger::error("cannot find sqlite db!");
            return false;
        }
        StepGuard guard{stmt};
        // Digest first, then name, following the parameter order of SQL_MD5SAVE. A name without a
        // row changes nothing and still gives true.
        bindText(stmt, 1, md5);
        bindText(stmt, 2, path);
        return sqlite3_step(stmt) == SQLITE_DONE;
    }
    if (!plat::fs::foldersStayInside(path)) {
        Logger::error("ResourceManager", "saveMD5()",
                      "refused a name whose folder links outside the working directory:", path);
        return false;
    }
    std::string why;
    if (!plat::fs::writeFileAtomic(md5SidecarPath(path), md5, &why)) {
        Logger::error("ResourceManager", "saveMD5()", path, why);
        return false;
    }
    return true;
}

DownloadTaskPtr ResourceManager::downloadingTask(const std::string& fileName) const
{
    auto it = m_downloading.find(normalizePath(fileName));
    return it == m_downloading.end() ? nullptr : it->second;
}

DownloadTaskPtr ResourceManager::newTask(const std::string& rawName, const std::string& savePath,
                                         bool allowCancel, Callback callback)
{
    std::string fileName = normalizePath(rawName);
    if (!confined(fileName, "newTask()") || !confined(normalizePath(savePath), "newTask()")) {
        if (callback) callback(std::nullopt, true);
        return nullptr;
    }
    // A second request for the same name only adds its callback. The save path, priority and
    // expected digest of the first request stay in force.
    auto it = m_downloading.find(fileName);
    if (it != m_downloading.end()) {
        addCallback(it->second, std::move(callback));
        return it->second;
    }
    auto task = std::make_shared<DownloadTask>();
    task->id = m_nextTaskId++;
    task->fileName = fileName;
    // The address and the expected digest are fixed now, so a later config() does not change a
    // task already made.
    task->url = resHTTP.value_or("") + "/" + resRemoteRoot.value_or("") + "/" + fileName;
    task->out = normalizePath(savePath);
    task->allowCancel = allowCancel;
    if (auto expected = md5Table.find(fileName); expected != md5Table.end()) task->expectedMD5 = expected->second;
    if (callback) task->callbacks.push_back(std::move(callback));
    // A weak link, because the manager owns its tasks and a strong one back would keep both alive.
    task->owner = std::static_pointer_cast<ResourceManager>(shared_from_this());
    // The name index lets later requests join, the queue lets update() start the task, and
    // m_pendingTotal counts both queues together.
    m_downloading[fileName] = task;
    (allowCancel ? m_pendingNorm : m_pendingHigh)[task->id] = task;
    ++m_pendingTotal;
    return task;
}

// A null task or an empty callback is ignored. A task that has ended calls nobody any more, so a
// callback has to be added before that.
void ResourceManager::addCallback(const DownloadTaskPtr& task, Callback callback)
{
    if (task && callback) task->callbacks.push_back(std::move(callback));
}

void ResourceManager::update()
{
    // Normal tasks get only the places the high-priority ones leave. Nothing else starts
    // transfers, so this has to be called regularly.
    if (m_pendingTotal > 0) startFrom(m_pendingHigh);
    if (m_pendingTotal > 0) startFrom(m_pendingNorm);
}

void ResourceManager::startFrom(std::map<long long, DownloadTaskPtr>& queue)
{
    // With a limit of 5 and 3 transfers running, two more start. The map is ordered by id, so the
    // oldest task goes first.
    while (!queue.empty() && m_workingTaskTotal < maxConcurrentTask) {
        DownloadTaskPtr task = queue.begin()->second;
        queue.erase(queue.begin());
        auto http = plat::HttpTask::create();
        http->setVerb("GET");
        http->setUrl(task->url);
        if (resHost) http->setHeader("Host", *resHost);
        http->setHeader("Cache-Control", "no-cache");
        // The task holds its transfer and the transfer holds this function, so strong pointers
        // would form a ring that is not freed. If the manager or the task is gone, the completion
        // does nothing.
        std::weak_ptr<ResourceManager> weakSelf =
            std::static_pointer_cast<ResourceManager>(shared_from_this());
        std::weak_ptr<DownloadTask> weakTask = task;
        http->setCompletion([weakSelf, weakTask](plat::HttpTask& t, int code) {
            auto self = weakSelf.lock();
            auto dl = weakTask.lock();
            if (self && dl) self->onTaskComplete(dl, t, code);
        });
        // All bookkeeping is done before performAsync(), because onTaskComplete ignores a task it
        // does not find in m_workingTasks.
        task->httpTask = http;
        m_workingTasks[task->id] = task;
        --m_pendingTotal;
        ++m_workingTaskTotal;
        http->performAsync();
    }
}

void ResourceManager::forget(const DownloadTaskPtr& task)
{
    auto it = m_downloading.find(task->fileName);
    // Compares the task as well as the name, so a newer task under the same name keeps its entry.
    if (it != m_downloading.end() && it->second == task) m_downloading.erase(it);
}

void ResourceManager::onTaskComplete(const DownloadTaskPtr& task, plat::HttpTask& http, int code)
{
    // A repeated completion of the same task stops here and cannot lower the running count twice.
    if (m_workingTasks.erase(task->id) == 0) return;
    const std::string& body = http.getString();
    // Without a usable Content-Length the body counts as complete. With a length of 1000 and 600
    // bytes received the download fails; a longer body is accepted. The upper bound keeps the
    // number within the range of the cast.
    std::size_t expected = body.size();
    if (auto header = http.responseHeader("Content-Length"))
        if (auto n = parseNumber(lstring::trim(*header)); n && *n >= 0 && *n < 1e18)
            expected = static_cast<std::size_t>(*n);
    bool ok = code == 200 && body.size() >= expected;
    std::string digest;
    if (ok && task->expectedMD5) {
        // Wrong bytes (a wrong answer, or a body without a length cut short) never replace
        // the working copy.
        digest = lstring::md5(body);
        if (!sameDigest(digest, *task->expectedMD5)) {
            Logger::error("ResourceManager", "download", "the MD5 of the downloaded file does not match:",
                          task->out, "expected", *task->expectedMD5, "got", digest);
            ok = false;
        }
    }
    if (ok) {
        // The digest is recorded with the file, so the next read finds it and downloads no more.
        // A failed save is logged by saveFile; the bytes received are still handed over.
        if (saveFile(task->out, body, task->out) && task->expectedMD5)
            saveMD5(task->out, *task->expectedMD5);
        task->data = body;
    }
    // The task may hold the last reference to the transfer, so neither http nor body is used
    // below; the bytes were copied into the task before.
    task->httpTask.reset();
    bool ended = true;
    if (!ok) {
        Logger::error("code " + std::to_string(code) + "," + task->url);
        // Only a 200 answer with a short body or a wrong digest is tried again; any other code
        // ends the task at once.
        if (code == 200 && task->retry <= maxRetry) {
            // The task keeps its id and callbacks, so it is ahead of newer tasks in its queue and
            // the callers hear nothing yet.
            ++task->retry;
            (task->allowCancel ? m_pendingNorm : m_pendingHigh)[task->id] = task;
            ++m_pendingTotal;
            ended = false;
        }
    }
    // The place is freed and the name released before the callbacks run, so a callback that asks
    // for the same file gets a new task and does not join the one that is ending.
    --m_workingTaskTotal;
    forget(task);
    if (!ended) return;
    // The list is moved out first, so a callback that adds to the task does not change the list
    // being walked.
    std::vector<Callback> callbacks = std::move(task->callbacks);
    std::optional<std::string> data = std::move(task->data);
    task->callbacks.clear();
    task->data.reset();
    for (const Callback& cb : callbacks)
        cb(data, !ok);
}

void ResourceManager::resetPendingTask(bool all)
{
    auto drop = [this](std::map<long long, DownloadTaskPtr>& queue) {
        for (auto& [id, task] : queue) {
            // Without this a later request for the name would join a dropped task that will not
            // start. Running tasks are not touched.
            forget(task);
            --m_pendingTotal;
        }
        queue.clear();
    };
    drop(m_pendingNorm);
    if (all) drop(m_pendingHigh);
}

void ResourceManager::resetWorkingTask()
{
    for (auto& [id, task] : m_workingTasks)
        task->httpTask.reset();
}

} // namespace norva
