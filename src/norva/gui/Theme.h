#pragma once

#include "norva/core/Table.h"

namespace norva {

// The built-in default theme: component theme name → state → style key → value, with the
// entries Button, RadioButton, Joystick, Panel, PanelEmpty, ProgressBar, ProgressBarMask,
// ProgressBarClip, MessageBox, Slider and DialogBox. Every call makes a new table.
TablePtr makeDefaultTheme();

} // namespace norva
