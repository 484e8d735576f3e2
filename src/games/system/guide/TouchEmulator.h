#pragma once

namespace velkin {

// The tutorial's emulated tap: a touch-down of touch 1 now and its touch-up five frames later,
// both through the input manager's injection, so the touch filter drops them like device
// touches. One tap at a time: a click while one is in progress does nothing.
class TouchEmulator {
public:
    static constexpr int TAP_FRAMES = 5;
    // (x, y) in window coordinates.
    static void click(double x, double y);
    static bool isBusy();
    // No tap in progress, as in a fresh process.
    static void resetState();
};

} // namespace velkin
