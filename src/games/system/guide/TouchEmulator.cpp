#include "games/system/guide/TouchEmulator.h"

#include "norva/manager/InputManager.h"
#include "norva/util/Executors.h"

#include <memory>

namespace velkin {

namespace {

// The mark of the tap in progress; a reset hands out a new one, so a touch-up still pending
// from before the reset clears nothing of the new state.
std::shared_ptr<bool>& busy()
{
    static std::shared_ptr<bool> mark = std::make_shared<bool>(false);
    return mark;
}

} // namespace

void TouchEmulator::click(double x, double y)
{
    std::shared_ptr<bool> mark = busy();
    if (*mark)
        return;
    *mark = true;
    norva::InputManager::get().onCustomTouch(plat::TouchPhase::Down, 1, x, y, 1);
    norva::Executors::callLaterFrame(TAP_FRAMES, [mark, x, y] {
        if (mark != busy())
            return;
        norva::InputManager::get().onCustomTouch(plat::TouchPhase::Up, 1, x, y, 1);
        *mark = false;
    });
}

bool TouchEmulator::isBusy()
{
    return *busy();
}

void TouchEmulator::resetState()
{
    busy() = std::make_shared<bool>(false);
}

} // namespace velkin
