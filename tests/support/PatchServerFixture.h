#pragma once

// A patch server on loopback for whole patcher runs: the tester list, the version files, a
// signed patch list and patch files made with the release tool (`patchtool make`), each file
// with the fault modes of PatchFileServer.

#include "patcher/PatchSigning.h"
#include "support/PatchFileServer.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

class PatchServerFixture {
public:
    static constexpr const char* REMOTE = "/velkin/t01x1/dpatches/";

    struct Patch {
        std::string path; // under the patch folder, "patches/<name>.pat"
        double ver = 0;
        std::string bytes;
    };

    PatchServerFixture()
    {
        auto keys = velkin::PatchSigning::generateKeyPair();
        EXPECT_TRUE(keys);
        if (keys) {
            m_private = keys->first;
            m_public = keys->second;
        }
    }

    // A patch made by the release tool from "+path=content" and "-path" changes.
    static std::string makePatch(const std::vector<std::pair<std::string, std::string>>& writes,
                                 const std::vector<std::string>& deletes = {})
    {
        TempDir work;
        std::vector<std::string> args = {"make", work.file("out.pat")};
        int n = 0;
        for (const auto& [path, content] : writes)
            args.push_back("+" + path + "=" + work.write("src" + std::to_string(n++), content));
        for (const std::string& path : deletes)
            args.push_back("-" + path);
        RunResult r = runTool(VELKIN_PATCHTOOL, args, work.path().string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return readFileBytes(work.file("out.pat"));
    }

    // A patch served under its path and listed (in the order added) with its size and digest.
    void addPatch(const std::string& path, double ver, std::string bytes)
    {
        m_files.addFile(REMOTE + path, bytes);
        m_patches.push_back({path, ver, std::move(bytes)});
    }

    // The list text of the patches added (with their digests), as the release tool writes it.
    std::string listText() const
    {
        std::string list;
        for (const Patch& p : m_patches) {
            if (!list.empty())
                list += ",\n";
            list += "{\"path\":\"" + p.path + "\",\"ver\":" + num(p.ver) + ",\"size\":" +
                    std::to_string(p.bytes.size()) + ",\"sha256\":\"" + velkin::PatchSigning::sha256Hex(p.bytes) +
                    "\"}";
        }
        return list;
    }

    // Serves the list, its signature (by this server's key unless another text is given) and
    // "ver.json" with the newest version and this server as the one download server.
    void publish(double patchVer, const std::string& extraVersionFields = "",
                 const std::string* signature = nullptr)
    {
        const std::string list = listText();
        m_files.addFile(std::string(REMOTE) + "patches.list", list);
        m_files.addFile(std::string(REMOTE) + "patches.list.sig",
                        signature ? *signature : velkin::PatchSigning::sign(m_private, list).value_or("") + "\n");
        setVersionFile("{\"patchVer\":" + num(patchVer) + ",\"svrlist\":[\"" + host() + "\"]" +
                       extraVersionFields + "}");
    }
    void setVersionFile(const std::string& text, const std::string& name = "ver.json")
    {
        m_files.addFile(std::string(REMOTE) + name, text);
    }
    void setTesterList(const std::string& text) { m_files.addFile(std::string(REMOTE) + "tester.json", text); }

    // The launch values that point a patcher run at this server.
    std::vector<std::string> launchArgs() const
    {
        return {"--launch", "patch_server_host=" + host(), "--launch", "patch_list_key=" + m_public};
    }

    std::string host() const { return m_files.hostPort(); }
    const std::string& publicKey() const { return m_public; }
    PatchFileServer& files() { return m_files; }
    const std::vector<Patch>& patches() const { return m_patches; }

private:
    static std::string num(double v)
    {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.')
            s.pop_back();
        return s;
    }

    PatchFileServer m_files;
    std::string m_private;
    std::string m_public;
    std::vector<Patch> m_patches;
};

} // namespace testing_support
