#pragma once

// Recording stand-ins for the game's windows: registered under a window class name, each made
// window records its scene, priority and build arguments.

#include "games/manager/mgrUI.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct OpenedWindow {
    std::string windowClass;
    std::weak_ptr<plat::Object> scene;
    std::optional<double> priority;
    std::vector<norva::Value> args;
    bool hidden = false;
    bool slidIn = false;
};

// Registers stand-ins for the named classes for the recorder's life; every window opened through
// them is appended to `opened`, in opening order.
class StandInWindows {
public:
    explicit StandInWindows(const std::vector<std::string>& classes);
    ~StandInWindows();
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    const std::vector<std::shared_ptr<OpenedWindow>>& opened() const { return *m_opened; }
    std::vector<std::string> classes() const;

private:
    std::vector<std::string> m_classes;
    std::shared_ptr<std::vector<std::shared_ptr<OpenedWindow>>> m_opened =
        std::make_shared<std::vector<std::shared_ptr<OpenedWindow>>>();
    // Windows live with their scene in the game; here the recorder keeps them.
    std::shared_ptr<std::vector<std::shared_ptr<velkin::GameWindow>>> m_windows =
        std::make_shared<std::vector<std::shared_ptr<velkin::GameWindow>>>();
};

} // namespace testing_support
