#pragma once

#include "platform/Object.h"

#include <memory>

namespace velkin {

class GuideLog;
class GuideScriptData;

// Runs one parsed tutorial script: each command's action moves the step by its jump until the
// script ends, a command fails, "showArrow" pauses it, or 50 commands have run since the start
// or the last resume. A stopped machine is not reused.
class GuideScriptMachine : public plat::Object {
public:
    static constexpr int STATE_NEW = 0;
    static constexpr int STATE_RUNNING = 1;
    static constexpr int STATE_STOPPED = 2;
    static constexpr int STATE_PAUSED = 3;
    static constexpr int MAX_COMMANDS_PER_RUN = 50;

    std::string className() const override { return "GuideScriptMachine"; }
    static std::shared_ptr<GuideScriptMachine> create(std::shared_ptr<GuideScriptData> script,
                                                      std::shared_ptr<GuideLog> user);

    void start();
    // Ends the script early: the step goes to 0, the machine is no longer current, a touch
    // filter the script set is cleared, the parent resumes and a changed log is saved.
    void stop();
    void pause();
    // Only a paused machine runs again, from the step where it stopped.
    void resume();
    void stepJump(long long count);
    void run();

    // "setTouchFilter" tells the machine whether a filter is now in force.
    void noteTouchFilter(bool set) { m_filterSet = set; }

    std::shared_ptr<GuideScriptData> script;
    long long step = 0;
    std::shared_ptr<GuideLog> user;
    int runState = STATE_NEW;
    std::weak_ptr<GuideScriptMachine> parent;
    int stackLevel = 0;

private:
    // A normal end keeps the script's touch filter; any other end clears it.
    void finish(bool abnormal);
    bool m_filterSet = false;
};

} // namespace velkin
