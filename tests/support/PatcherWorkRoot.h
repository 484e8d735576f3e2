#pragma once

// A work root for whole patcher runs: a temporary folder that holds links to every entry of the
// run-time root (so it is the application's own root as well) plus the packaged patches in
// dpatches/ (list, patch files, optional database). The game runs with it as its working
// directory and with a documents folder of its own.

#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class PatcherWorkRoot {
public:
    struct Packaged {
        std::string path; // under dpatches/, "patches/<name>.pat"
        double ver = 0;
        std::string bytes;
    };

    PatcherWorkRoot()
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(VELKIN_RES_DIR)) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name[0] == '.')
                continue;
            std::error_code ec;
            fs::create_symlink(entry.path(), m_dir.path() / name, ec);
        }
    }

    // The packaged list (in the given file order) and its patch files; the list's sizes are the
    // files' own unless `listSize` says otherwise.
    void package(const std::vector<Packaged>& patches, const std::string* listText = nullptr)
    {
        std::string list;
        for (const Packaged& p : patches) {
            m_dir.write("dpatches/" + p.path, p.bytes);
            if (!list.empty())
                list += ",";
            list += "{\"path\":\"" + p.path + "\",\"ver\":" + std::to_string(static_cast<long long>(p.ver)) +
                    ",\"size\":" + std::to_string(p.bytes.size()) + "}";
        }
        m_dir.write("dpatches/patches.list", listText ? *listText : list);
    }
    void packageDatabase(const std::string& bytes) { m_dir.write("dpatches/res", bytes); }

    // The game run headless in the work root.
    RunResult run(const std::vector<std::string>& args) const
    {
        std::string cmd = "cd " + shellQuote(m_dir.path().string()) + " && env SDL_AUDIODRIVER=dummy " +
                          "SDL_VIDEODRIVER=offscreen VELKIN_DOCUMENTS_DIR=" + shellQuote(m_dir.file(".docs")) + " " +
                          shellQuote(VELKIN_BINARY);
        for (const std::string& a : args)
            cmd += " " + shellQuote(a);
        return runCommand(cmd + " 2>&1");
    }

    std::string file(const std::string& name) const { return m_dir.file(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_dir.path() / name); }
    std::string read(const std::string& name) const { return readFileBytes(m_dir.file(name)); }
    std::string write(const std::string& name, const std::string& bytes) const { return m_dir.write(name, bytes); }
    const std::filesystem::path& path() const { return m_dir.path(); }

private:
    TempDir m_dir;
};

} // namespace testing_support
