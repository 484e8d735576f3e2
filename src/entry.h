#pragma once

namespace velkin {

// Whether the release mark holds a version code not below the package's own. A mark that is
// missing, unreadable, empty or not a number counts as no patch.
bool isReleasedPatchPresent();

// Makes the patched files folder GAME_ROOT the working directory (made when missing). Relative
// reads that miss there fall back to the application's own root, and relative work paths of
// `config` are rebased onto the new working directory. False (logged) when it cannot be entered.
// A call from inside the root this run entered changes nothing (the entry and the patcher's
// hand-over both ask).
bool enterGameRoot();

// The entry, run once before the first frame: configuration, the patched working directory,
// the framework, the application start, the back button, the resource library switch and the
// bootstrap scene.
void runEntry();

// Seams filled by the modules that own these steps.
struct EntrySeams {
    // Switches file reading to the resource library database (path, folder).
    void (*useResourceLibrary)(const char* dbPath, const char* folder) = nullptr;
};
EntrySeams& entrySeams();

} // namespace velkin
