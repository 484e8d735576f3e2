/*
 * Wraps file and folder operations so that failures come back as return values, with a reason in
 * *error where a function takes one. Both whole-file writers go through writeReplacing, which
 * fills a temporary file beside the target and renames it into place; they differ only in the
 * flush. isConfinedRelativePath judges a path by its text alone, while foldersStayInside asks the
 * disk where links lead.
 */
#include "platform/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::fs {

namespace stdfs = std::filesystem;

bool exists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && stdfs::exists(path, ec);
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && stdfs::is_directory(path, ec);
}

bool isFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && stdfs::is_regular_file(path, ec);
}

// Also false when there was nothing to remove, since std::filesystem::remove reports a missing
// path that way without an error.
bool remove(const std::string& path)
{
    std::error_code ec;
    return stdfs::remove(path, ec);
}

bool makePath(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    stdfs::create_directories(path, ec);
    // Asks for the result instead of using create_directories' return value, which is false when
    // the folder already exists.
    return stdfs::is_directory(path, ec);
}

std::string workingDirectory()
{
    std::error_code ec;
    auto p = stdfs::current_path(ec);
    return ec ? std::string(".") : p.string();
}

bool setWorkingDirectory(const std::string& path)
{
    std::error_code ec;
    stdfs::current_path(path, ec);
    return !ec;
}

// An empty file gives an empty string, which differs from the missing value of a failed read.
std::optional<std::string> readFile(const std::string& path)
{
    // Opening a folder for reading can succeed on Linux, so folders are turned away before the
    // stream is tried.
    if (path.empty() || isDirectory(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return ss.str();
}

namespace {

// A new file in the path's own folder (so that the rename stays on one file system) under a
// name no other file has: made exclusively, so a real file that happens to look like a
// temporary one is never overwritten, and never taken away by the rename.
int createTemporaryBeside(const std::string& path, std::string& tmp)
{
    static std::atomic<unsigned long long> counter{0};
    // Mixed with the process id so that two processes are unlikely to pick the same names; the
    // counter separates calls within one process.
    static const unsigned long long salt = std::random_device{}();
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    // Cut so that the temporary name stays within a file name's 255 bytes.
    const std::string name = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 200);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[40];
        std::snprintf(suffix, sizeof suffix, ".%llx.%llx.tmp",
                      static_cast<unsigned long long>(::getpid()) ^ salt,
                      counter.fetch_add(1, std::memory_order_relaxed));
        // For "save/a.txt" this gives "save/.a.txt" and the suffix. With the name cut to 200 bytes
        // and a suffix of at most 38, the whole stays below 255.
        tmp = folder + "." + name + suffix;
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other errors, such as a missing folder,
        // would repeat.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeReplacing(const std::string& path, std::string_view bytes, std::string* error, bool flush)
{
    // Reads errno when called, so each caller must have the right value in it at that moment.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why + ": " + std::strerror(errno);
        return false;
    };
    if (path.empty()) {
        errno = EINVAL;
        return fail("empty path");
    }
    std::string tmp;
    int fd = createTemporaryBeside(path, tmp);
    if (fd < 0)
        return fail("cannot create a temporary file beside " + path);
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may take only part of the bytes, so the loop goes on from where it stopped; a signal
    // that interrupts it is no failure.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // close and unlink can change errno, so the cause of the failure is kept and put back
            // for the message.
            int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            return fail("cannot write " + tmp);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if ((flush && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot flush " + tmp);
    }
    // The rename comes last: until it succeeds, the path still names the old file with its old
    // content.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("cannot rename " + tmp + " to " + path);
    }
    return true;
}
} // namespace

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string* error)
{
    return writeReplacing(path, bytes, error, true);
}

bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string* error)
{
    return writeReplacing(path, bytes, error, false);
}

bool syncFileSystem(const std::string& path)
{
    // syncfs needs just some open descriptor on the file system, so read-only will do. The path
    // must exist; an empty one means the working directory.
    int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

bool appendFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool renameFile(const std::string& from, const std::string& to, std::string* error)
{
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    if (error)
        *error = "cannot rename " + from + " to " + to + ": " + std::strerror(errno);
    return false;
}

// Purely textual: "a/../b" is refused although it would end up inside, while "a..b", "." and
// "a//b" pass.
bool isConfinedRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/')
        return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // start may equal the size, which checks the empty part after a trailing slash and then ends
    // the loop.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (path.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}

// Walks the path folder by folder, resolving only those that are links. Parts named ".." are not
// looked for here; isConfinedRelativePath refuses them.
bool foldersStayInside(std::string_view relativePath)
{
    std::string root; // the working directory resolved, once a link is met
    std::string prefix;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = relativePath.find('/', start);
        if (end == std::string_view::npos)
            return true; // the last part itself is never followed
        prefix.assign(relativePath.substr(0, end));
        start = end + 1;
        // A doubled slash adds no new folder, so there is nothing to check.
        if (prefix.empty() || prefix.back() == '/')
            continue;
        struct stat st;
        // lstat looks at the link itself, where stat would follow it and hide that it is one.
        if (::lstat(prefix.c_str(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR; // the rest is yet to be made (or cannot be)
        if (!S_ISLNK(st.st_mode))
            continue;
        char resolved[PATH_MAX];
        if (root.empty()) {
            if (!::realpath(".", resolved))
                return false;
            root = resolved;
        }
        // A dangling link cannot be resolved: making a folder through it would land wherever
        // it points.
        if (!::realpath(prefix.c_str(), resolved))
            return false;
        const std::string_view real(resolved);
        // The character after the root must be a slash: with root "/srv/app", "/srv/app2/x" starts
        // with the same text but lies outside.
        if (!(real == root || (real.starts_with(root) && (root == "/" || real[root.size()] == '/'))))
            return false;
    }
}

// An empty folder adds no slash, so a relative name stays relative.
std::string join(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return std::string(name);
    std::string out(folder);
    if (out.back() != '/')
        out += '/';
    out += name;
    return out;
}

} // namespace plat::fs
