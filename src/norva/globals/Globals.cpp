/*
 * Gives the shared time, offsets and resource root their start values.
 */
#include "norva/globals/Globals.h"

namespace norva {

double CURRENT_TIME = 0;
double OFFSET_X = 0;
double OFFSET_Y = 0;
std::string RES_DIR = "norva/";

} // namespace norva
