#pragma once

#include "support/ActionRootScope.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace testing_support {

// Starts the process-wide display world afresh: the main queue flushed and every service made
// again (freshServices).
void resetDisplayWorld();

// A fresh display world for one test: the application reports a 960 × 640 view over a window of
// the chosen size, every process-wide service starts afresh (the
// layout manager's pass runs on the test's action root), a fresh
// action root is current, log lines are captured, and image files are served from memory.
class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture() : DisplayFixture(960, 640) {}
    DisplayFixture(double windowWidth, double windowHeight);
    ~DisplayFixture() override;

    // A solid-colour PNG served at that path (straight RGBA).
    void addImage(const std::string& path, int width, int height,
                  std::array<std::uint8_t, 4> rgba = {255, 255, 255, 255});
    // Runs frames of the action root.
    void frames(int n = 1) { root.frames(n); }

    ActionRootScope root;
    LogCapture log;
    TempDir dir;
    std::map<std::string, std::string> images;
};

} // namespace testing_support
