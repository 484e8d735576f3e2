#pragma once

namespace norva {

// The elapsed simulation time in seconds, stored by the frame loop at the start of every frame.
extern double CURRENT_TIME;

// The letterbox offset in view points that every layer takes as its location when it is made;
// the bootstrap sets both before the game makes its first layer.
extern double OFFSET_X;
extern double OFFSET_Y;

} // namespace norva
