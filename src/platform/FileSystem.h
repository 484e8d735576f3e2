#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plat::fs {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool isFile(const std::string& path);
// Removes a file or an empty folder.
[[nodiscard]] bool remove(const std::string& path);
// Makes a folder and every missing folder above it.
[[nodiscard]] bool makePath(const std::string& path);
std::string workingDirectory();
[[nodiscard]] bool setWorkingDirectory(const std::string& path);

// The whole file, byte for byte; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> readFile(const std::string& path);
// Writes a whole file atomically: a temporary file beside it, flushed to disk, then renamed
// over the old one. On failure the old file is untouched and the reason is in *error.
[[nodiscard]] bool writeFileAtomic(const std::string& path, std::string_view bytes,
                                   std::string* error = nullptr);
// The same without the flush: the file is still replaced whole (never seen half written), but
// it is durable only once syncFileSystem has run. For many files made durable at once.
[[nodiscard]] bool writeFileReplacing(const std::string& path, std::string_view bytes, std::string* error = nullptr);
// Flushes everything written to the file system that holds the path.
bool syncFileSystem(const std::string& path);
[[nodiscard]] bool appendFile(const std::string& path, std::string_view bytes);
// Moves a file over another in the same folder in one step (the old one replaced whole).
[[nodiscard]] bool renameFile(const std::string& from, const std::string& to, std::string* error = nullptr);

// A relative path that stays inside its root: not empty, not absolute, no ".." segment, no
// backslash and no NUL byte.
bool isConfinedRelativePath(std::string_view path);
// True when every folder on a relative path's way, as the disk has it now, lies inside the
// working directory: none is a link that leads out of it. A link that stays inside is fine, and
// so is a link as the last part (a write or a delete replaces the link itself, never what it
// points to); folders still missing count as inside, since making them makes real folders.
bool foldersStayInside(std::string_view relativePath);
// Joins a folder and a name with one "/".
std::string join(std::string_view folder, std::string_view name);

} // namespace plat::fs
