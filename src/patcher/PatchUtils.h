#pragma once

namespace velkin::PatchUtils {

// On a phone: file access goes through the resource library database from now on, with the
// database folder RES_ROOT (a path inside it is a row, every other path a file on disk).
void affirmSqliteDB();
// Writes APK_VER_CODE as decimal text with no line end into the release mark, replacing it
// whole (atomically); a failure is logged and the chain goes on.
[[nodiscard]] bool writeReleaseMark();

} // namespace velkin::PatchUtils
