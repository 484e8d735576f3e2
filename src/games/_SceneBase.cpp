#include "games/_SceneBase.h"

#include "games/globals/GlobalVars.h"
#include "norva/lang/string.h"
#include "norva/manager/PoolManager.h"
#include "norva/util/Logger.h"
#include "platform/Clock.h"
#include "util/ProfilerManager.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <unistd.h>

namespace velkin {

namespace {

constexpr int KEY_C = 99;
constexpr int KEY_M = 109;
constexpr int KEY_N = 110;

// The frame rate the development key reports: frames counted over windows of a second of
// device time, by the scenes' frame steps.
struct FrameRate {
    double windowStart = -1;
    int frames = 0;
    double rate = 0;

    void tick(double now)
    {
        if (windowStart < 0 || now < windowStart) {
            windowStart = now;
            frames = 0;
            return;
        }
        ++frames;
        if (now - windowStart >= 1.0) {
            rate = frames / (now - windowStart);
            windowStart = now;
            frames = 0;
        }
    }
};

FrameRate& frameRate()
{
    static FrameRate r;
    return r;
}

// The process's resident size in megabytes.
double residentMegabytes()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

void SceneBase_::registerMsgHandler(const std::string& msgId, MsgHandlerFn handler)
{
    m_msgHandlers[msgId] = std::move(handler);
}

bool SceneBase_::postMsg(SceneMessage message)
{
    if (!message.data)
        message.data = norva::Table::make();
    m_msgQueue.push_back(std::move(message));
    return true;
}

norva::Value SceneBase_::sendMsg(const SceneMessage& message)
{
    auto it = m_msgHandlers.find(message.msgId);
    if (it == m_msgHandlers.end() || !it->second)
        return norva::Value(false);
    // A copy: the handler may replace itself.
    MsgHandlerFn fn = it->second;
    return fn(*this, message);
}

void SceneBase_::onEnterFrame()
{
    frameRate().tick(plat::deviceTime());
    if (m_msgQueue.empty())
        return;
    // By index: a handler may post to this scene, and its message joins the pass being walked.
    // A handler may replace this scene (the switch is synchronous): the pass holds it and stops
    // once it is disposed.
    auto keepAlive = shared_from_this();
    for (std::size_t i = 0; i < m_msgQueue.size(); ++i) {
        SceneMessage message = m_msgQueue[i];
        try {
            sendMsg(message);
        } catch (const std::exception& e) {
            norva::Logger::error("scene message", message.msgId, "handler failed:", e.what());
        } catch (...) {
            norva::Logger::error("scene message", message.msgId, "handler failed");
        }
        if (isDisposed()) {
            std::size_t dropped = m_msgQueue.size() - i - 1;
            if (dropped > 0)
                norva::Logger::debug("scene disposed during its message pass; dropped messages:",
                                     static_cast<double>(dropped));
            break;
        }
    }
    m_msgQueue = {};
}

std::string SceneBase_::statusLine()
{
    return norva::lstring::format("fps:%.1f, memory:%.1fM", {norva::Value(frameRate().rate), norva::Value(residentMegabytes())})
        .value_or("");
}

void SceneBase_::onKeyDown(norva::Event& e)
{
    norva::Logger::debug("onKeyDown", e.key);
    int code = static_cast<int>(e.key.asNumber(0));
    switch (code) {
    case KEY_C:
        if (ProfilerConfig_.enabled)
            ProfilerManager::get().clean();
        break;
    case KEY_M:
        norva::Logger::info(statusLine());
        norva::PoolManager::get().status();
        break;
    case KEY_N:
        if (ProfilerConfig_.enabled)
            ProfilerManager::get().report();
        break;
    default:
        break;
    }
}

// A touch that no layer took reaches the scene: where it began and ended, in window pixels.
void SceneBase_::onTouchDown(norva::Event& e)
{
    norva::Logger::debug("touch down:", e.idx, e.x, e.y);
}

void SceneBase_::onTouchUp(norva::Event& e)
{
    norva::Logger::debug("touch up:", e.idx, e.x, e.y);
}

} // namespace velkin
