#pragma once

#include <string>

namespace norva {

// The elapsed simulation time in seconds, stored by the frame loop at the start of every frame.
extern double CURRENT_TIME;

// The letterbox offset in view points that every layer takes as its location when it is made;
// the bootstrap sets both before the game makes its first layer.
extern double OFFSET_X;
extern double OFFSET_Y;

// The root of the framework's own files under the run-time root, ending with "/": the shader
// folder is RES_DIR + "shader/".
extern std::string RES_DIR;

} // namespace norva
