#pragma once

#include "norva/core/Table.h"

namespace norva {

// The built-in default theme: component theme name → state → style key → value. It holds the
// entries the widget base needs; the widget modules add theirs.
TablePtr makeDefaultTheme();

} // namespace norva
