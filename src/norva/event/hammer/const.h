#pragma once

namespace norva::hammer {

inline constexpr const char* DIRECTION_DOWN = "down";
inline constexpr const char* DIRECTION_LEFT = "left";
inline constexpr const char* DIRECTION_UP = "up";
inline constexpr const char* DIRECTION_RIGHT = "right";

inline constexpr const char* POINTER_MOUSE = "mouse";
inline constexpr const char* POINTER_TOUCH = "touch";
inline constexpr const char* POINTER_PEN = "pen";

// Seconds between two velocity samples of a sequence.
inline constexpr double UPDATE_VELOCITY_INTERVAL = 0.02;

// The phases of a touch sequence, named by the framework's touch event types.
inline constexpr const char* EVENT_START = "touchDown";
inline constexpr const char* EVENT_MOVE = "touchMove";
inline constexpr const char* EVENT_END = "touchUp";
// Not a phase: a cancelled touch ends the running sequence without its end gestures.
inline constexpr const char* EVENT_CANCEL = "touchCancel";

} // namespace norva::hammer
