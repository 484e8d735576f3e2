#pragma once

// Recording stand-ins for the game's windows: registered under a window class name, each made
// window records its scene, priority and build arguments and draws a flat rectangle of its
// class's own colour on its scene.

#include "games/manager/mgrUI.h"
#include "support/GalleryRun.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace norva {
class Button;
class View;
} // namespace norva

namespace testing_support {

struct OpenedWindow {
    std::string windowClass;
    std::weak_ptr<plat::Object> scene;
    std::optional<double> priority;
    // The fields of the argument struct the opener filled, by name in their order; absent
    // fields are left out.
    norva::TablePtr fields = norva::Table::make();
    norva::Value field(const char* name) const { return fields->get(name); }
    bool hidden = false;
    bool slidIn = false;
    // What the recorder's stamp gave when the window was made (a loading step, a frame).
    int stamp = 0;
};

// Registers stand-ins for the named classes for the recorder's life; every window opened through
// them is appended to `opened`, in opening order.
class StandInWindows {
public:
    // The stand-in of the n-th class draws a 60 × 40 rectangle in a grid along the top of the
    // view, 20 to the row, clear of the view's middle.
    static constexpr int RECT_W = 60;
    static constexpr int RECT_H = 40;

    explicit StandInWindows(const std::vector<std::string>& classes);
    ~StandInWindows();
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    const std::vector<std::shared_ptr<OpenedWindow>>& opened() const { return *m_opened; }
    std::vector<std::string> classes() const;
    std::vector<std::shared_ptr<OpenedWindow>> openedOf(const std::string& windowClass) const;
    void setStamp(std::function<int()> stamp) { *m_stamp = std::move(stamp); }

    // The flat colour of the class's rectangle and the view point at its centre.
    static Pixel colourOf(const std::string& windowClass);
    std::pair<int, int> centreOf(const std::string& windowClass) const;

private:
    std::vector<std::string> m_classes;
    std::shared_ptr<std::vector<std::shared_ptr<OpenedWindow>>> m_opened =
        std::make_shared<std::vector<std::shared_ptr<OpenedWindow>>>();
    // Windows live with their scene in the game; here the recorder keeps them.
    std::shared_ptr<std::vector<std::shared_ptr<velkin::GameWindow>>> m_windows =
        std::make_shared<std::vector<std::shared_ptr<velkin::GameWindow>>>();
    std::shared_ptr<std::function<int()>> m_stamp = std::make_shared<std::function<int()>>();
};

// A stand-in title window ("wMain") whose one button runs the title's Start (`titleStart`).
class StandInTitle {
public:
    static constexpr int BUTTON_X = 380;
    static constexpr int BUTTON_Y = 480;
    static constexpr int BUTTON_W = 200;
    static constexpr int BUTTON_H = 80;

    StandInTitle();
    ~StandInTitle();
    StandInTitle(const StandInTitle&) = delete;
    StandInTitle& operator=(const StandInTitle&) = delete;

    int opened() const { return *m_opened; }
    int starts() const { return *m_starts; }
    // Runs right after each Start, inside the button's click.
    void setAfterStart(std::function<void()> fn) { *m_afterStart = std::move(fn); }
    std::pair<int, int> startCentre() const { return {BUTTON_X + BUTTON_W / 2, BUTTON_Y + BUTTON_H / 2}; }

private:
    std::shared_ptr<int> m_opened = std::make_shared<int>(0);
    std::shared_ptr<int> m_starts = std::make_shared<int>(0);
    std::shared_ptr<std::function<void()>> m_afterStart = std::make_shared<std::function<void()>>();
    std::shared_ptr<std::vector<std::shared_ptr<velkin::GameWindow>>> m_windows =
        std::make_shared<std::vector<std::shared_ptr<velkin::GameWindow>>>();
};

} // namespace testing_support
