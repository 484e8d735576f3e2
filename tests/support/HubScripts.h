#pragma once

// Input-script lines shared by the e2e flows that go from the title into the hub.

namespace testing_support {

// The day's offer window opens by itself on the day's first hub and takes every touch until it
// is closed. After a Start tapped on frame 150 it stands by frame 320; its close button is at
// (830, 42).
inline constexpr const char* CLOSE_DAYS_OFFER = "330 down 1 830 42\n332 up 1 830 42\n";

} // namespace testing_support
