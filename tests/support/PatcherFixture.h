#pragma once

// A patcher run in a fresh work root: the working directory is a temporary folder (the work
// root "." of a desktop), the patcher's services and settings start afresh, and the frame
// loop is stepped by hand (main queue, HTTP transport, action tree).

#include "config.h"
#include "norva/core/Application.h"
#include "norva/manager/ResourceManager.h"
#include "patcher/PatchData.h"
#include "patcher/PatchDecompress.h"
#include "patcher/PatchDownloadUtils.h"
#include "patcher/PatchUI.h"
#include "patcher/PatchUtils.h"
#include "patcher/patch_config.h"
#include "platform/Clock.h"
#include "platform/CurlHttpTask.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/MainQueue.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/Services.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace testing_support {

class PatcherFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldCwd = plat::fs::workingDirectory();
        ASSERT_TRUE(plat::fs::setWorkingDirectory(dir.path().string()));
        plat::Env::reset();
        plat::Env::clearLaunchValues();
        plat::Clock::reset();
        plat::useSimulationDeviceClock();
        velkin::config::reload();
        velkin::patch_config::reset();
        norva::ResourceManager::get().initialize();
        velkin::PatchUI::get().setTipObserver([this](const std::string& t) { tips.push_back(t); });
        velkin::PatchUI::get().setExceptionObserver([this](const std::string& t) { exceptions.push_back(t); });
        plat::curlHttp::install();
    }
    void TearDown() override
    {
        plat::curlHttp::shutdown();
        plat::HttpTask::setFactory(nullptr);
        plat::mainQueue::flush();
        scope.root().clear();
        resetPatcher();
        norva::Application::get().setForceMobile(std::nullopt);
        renewService("ResourceManager");
        plat::Env::clearLaunchValues();
        plat::Env::reset();
        velkin::config::reload();
        velkin::patch_config::reset();
        plat::setDeviceClock(nullptr);
        static_cast<void>(plat::fs::setWorkingDirectory(m_oldCwd));
    }

    static void resetPatcher()
    {
        for (const char* name : {"PatchData", "PatchDecompress", "PatchDownloadUtils", "PatchUI"})
            renewService(name);
    }

    // File access through the resource library database, as on a phone.
    void useDatabase()
    {
        norva::Application::get().setForceMobile(true);
        velkin::PatchUtils::affirmSqliteDB();
        ASSERT_TRUE(norva::ResourceManager::get().isDBOpen());
        (void)norva::ResourceManager::get().createDB();
    }

    // The content and MD5 of a `filelib` row, read straight from the database file.
    struct Row {
        std::string content;
        std::string md5;
    };
    std::optional<Row> row(const std::string& name) const
    {
        sqlite3* db = nullptr;
        std::optional<Row> out;
        if (sqlite3_open_v2(velkin::config::get().RES_DB_PATH.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT content, md5 FROM filelib WHERE filename = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            if (st && sqlite3_step(st) == SQLITE_ROW) {
                Row r;
                const void* blob = sqlite3_column_blob(st, 0);
                r.content.assign(static_cast<const char*>(blob), static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
                const unsigned char* md5 = sqlite3_column_text(st, 1);
                r.md5 = md5 ? reinterpret_cast<const char*>(md5) : "";
                out = r;
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return out;
    }

    // One frame: background completions, the HTTP transport, the action tree.
    void frame()
    {
        plat::mainQueue::drain();
        plat::curlHttp::pump();
        plat::Clock::advance();
        scope.frames(1);
    }
    // Frames until the condition holds (false when the real-time bound passes first); waits
    // on the network between frames while transfers run.
    bool runUntil(const std::function<bool()>& cond, double seconds = 10, int maxFrames = 200000)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int i = 0; i < maxFrames && !cond(); ++i) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            if (plat::curlHttp::activeTransfers() > 0)
                plat::curlHttp::poll(5);
            frame();
        }
        return cond();
    }

    std::string disk(const std::string& path) const
    {
        return plat::fs::readFile(velkin::config::get().GAME_ROOT + "/" + path).value_or("<absent>");
    }

    TempDir dir;
    ActionRootScope scope;
    LogCapture logs;
    std::vector<std::string> tips;
    std::vector<std::string> exceptions;

private:
    std::string m_oldCwd;
};

} // namespace testing_support
