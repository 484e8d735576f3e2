/*
 * Steps through a parsed script synchronously: the current command's action is called, its jump is
 * added to the step, and the loop goes on from there. An action receives the machine and may pause
 * or stop it from inside the loop, so the state is checked again after the call. Endings go
 * through finish(), which gives up the current-machine slot, calls the parent's resume and saves
 * the log.
 */
#include "games/system/guide/GuideScriptMachine.h"

#include "games/globals/UserData.h"
#include "games/system/guide/GuideLog.h"
#include "games/system/guide/GuideScriptData.h"
#include "norva/manager/InputManager.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace Log = norva::Log;

std::shared_ptr<GuideScriptMachine> GuideScriptMachine::create(std::shared_ptr<GuideScriptData> script,
                                                               std::shared_ptr<GuideLog> user)
{
    auto m = std::make_shared<GuideScriptMachine>();
    m->script = std::move(script);
    m->user = std::move(user);
    return m;
}

void GuideScriptMachine::start()
{
    runState = STATE_RUNNING;
    step = 1;
    run();
}

void GuideScriptMachine::pause()
{
    runState = STATE_PAUSED;
}

void GuideScriptMachine::resume()
{
    if (runState != STATE_PAUSED)
        return;
    run();
}

void GuideScriptMachine::stop()
{
    finish(true);
}

void GuideScriptMachine::stepJump(long long count)
{
    step += count;
}

void GuideScriptMachine::finish(bool abnormal)
{
    if (runState == STATE_STOPPED)
        return;
    // Keeps the machine alive to the end of this method, even if the slot cleared below was its
    // last owner.
    auto self = std::static_pointer_cast<GuideScriptMachine>(shared_from_this());
    // Set before anything else is called, so a nested call to finish() returns at once.
    runState = STATE_STOPPED;
    step = 0;
    if (gCurGameData().curGuideScriptMachine == self)
        gCurGameData().curGuideScriptMachine = nullptr;
    // A script that dies must not leave the game deaf to touches.
    if (abnormal && m_filterSet)
        norva::InputManager::get().setTouchFilter({});
    m_filterSet = false;
    if (auto up = parent.lock())
        up->resume();
    if (user)
        user->save();
}

void GuideScriptMachine::run()
{
    auto self = std::static_pointer_cast<GuideScriptMachine>(shared_from_this());
    gCurGameData().curGuideScriptMachine = self;
    const long long maxStep = script ? script->maxStep : 0;
    int count = 0;
    while (true) {
        // An empty script ends normally here, since step 1 is already past maxStep 0. A jump of
        // GUIDE_END_JUMP ends a script the same way.
        if (step > maxStep || step < 1) {
            finish(false);
            return;
        }
        const GuideCommand& cmd = script->cmds[static_cast<std::size_t>(step - 1)];
        GuideDoerResult r = cmd._doer(*this, cmd);
        if (runState == STATE_STOPPED)
            return;
        if (r.error) {
            Log::e("GuideScriptMachine:run err");
            Log::e("step", static_cast<double>(step));
            Log::e("cmdName:", cmd._cmdName);
            Log::e("doerRet:", *r.error);
            finish(true);
            return;
        }
        // The jump is applied before the pause check, so a script paused by step 3 without a jump
        // is left at step 4 and does not repeat the pausing command.
        stepJump(r.jump.value_or(1));
        if (runState == STATE_PAUSED)
            return;
        if (++count >= MAX_COMMANDS_PER_RUN) {
            Log::w("GuideScriptMachine:run too much loop count", script->ID);
            finish(true);
            return;
        }
    }
}

} // namespace velkin
