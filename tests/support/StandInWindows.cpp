#include "support/StandInWindows.h"

#include "games/manager/mgrUI.h"
#include "games/ui/window/TitleStart.h"
#include "norva/display/Graphics.h"
#include "norva/display/Scene.h"
#include "norva/gui/Button.h"
#include "norva/gui/View.h"

#include <algorithm>
#include <functional>

namespace testing_support {

namespace {

// With steps of 75 and 50, rectangles of 60 × 40 keep gaps of 15 and 10; the last column ends at
// 20 + 11 * 75 + 60 = 905.
constexpr int GRID_COLUMNS = 12;

// Top left corner of a class's cell, filled row by row: index 13 is column 1, row 1, so (95, 70).
std::pair<int, int> cornerOf(std::size_t index)
{
    return {20 + static_cast<int>(index % GRID_COLUMNS) * 75, 20 + static_cast<int>(index / GRID_COLUMNS) * 50};
}

// A view on the window's scene holding one flat rectangle; none when the scene is not a scene.
std::shared_ptr<norva::View> drawnRect(const norva::Params& params, int x, int y, int w, int h, const Pixel& c)
{
    // Null params, a missing scene and an object of another type all end as a null pointer here,
    // and the window then goes without a view.
    auto scene = params ? std::dynamic_pointer_cast<norva::Scene>(params->get("scene").asObject()) : nullptr;
    if (!scene)
        return nullptr;
    auto view = norva::View::create(norva::Table::record({{"scene", norva::Value(scene)}}));
    auto rect = norva::Graphics::create(norva::Table::record({{"size", norva::Table::list({w, h})}}));
    rect->setPenColor(c.r / 255.0, c.g / 255.0, c.b / 255.0, 1).fillRect();
    rect->setPos(x, y);
    view->addChild(rect);
    return view;
}

// Writes what the opener does to the window into the record the recorder lists. The view may be
// null; the priority is then recorded and not applied.
class StandIn : public velkin::FieldWindow {
public:
    StandIn(std::shared_ptr<OpenedWindow> rec, std::shared_ptr<norva::View> view)
        : m_rec(std::move(rec)), m_view(std::move(view))
    {
    }
    void buildUI(const norva::TablePtr& fields) override { m_rec->fields = fields; }
    void setPriority(double p) override
    {
        m_rec->priority = p;
        if (m_view)
            m_view->setLayerPriority(p);
    }
    void hide() override { m_rec->hidden = true; }
    void setInAnim() override { m_rec->slidIn = true; }

private:
    std::shared_ptr<OpenedWindow> m_rec;
    std::shared_ptr<norva::View> m_view;
};

// The title window with its Start button. Without a view there is no button, so the window counts
// as opened but can never be started.
class Title : public velkin::FieldWindow {
public:
    Title(std::shared_ptr<norva::View> view, std::shared_ptr<int> starts, std::shared_ptr<std::function<void()>> after)
        : m_view(std::move(view))
    {
        if (!m_view)
            return;
        auto button = norva::Button::create(norva::Table::record(
            {{"parent", norva::Value(m_view)},
             {"size", norva::Table::list({StandInTitle::BUTTON_W, StandInTitle::BUTTON_H})},
             {"pos", norva::Table::list({StandInTitle::BUTTON_X, StandInTitle::BUTTON_Y})},
             {"text", "Start"}}));
        // The handler captures the shared counter and hook, not the window, so it does not depend
        // on `this` staying alive.
        button->addEventListener("click", norva::EventCallback([starts, after](norva::Event&) {
                                     // Counted first, so whatever titleStart or the hook runs
                                     // already sees the new number.
                                     ++*starts;
                                     velkin::titleStart();
                                     // The hook is looked up at the click, so one set after the
                                     // window opened still runs; an empty one is skipped.
                                     if (*after)
                                         (*after)();
                                 }));
    }
    void buildUI(const norva::TablePtr&) override {}
    void setPriority(double p) override
    {
        if (m_view)
            m_view->setLayerPriority(p);
    }

private:
    std::shared_ptr<norva::View> m_view;
};

} // namespace

StandInWindows::StandInWindows(const std::vector<std::string>& classes) : m_classes(classes)
{
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const std::string cls = classes[i];
        // Local copies of the shared pointers let the factory capture them by value, without
        // holding on to the recorder itself.
        auto opened = m_opened;
        auto windows = m_windows;
        auto stamp = m_stamp;
        auto [x, y] = cornerOf(i);
        velkin::registerWindowClass(cls, [opened, windows, stamp, cls, x, y](const norva::Params& params) {
            auto rec = std::make_shared<OpenedWindow>();
            rec->windowClass = cls;
            if (params)
                rec->scene = params->get("scene").asObject();
            // Read through the shared pointer at opening time, so a stamp function set after
            // construction takes effect; without one the stamp stays 0.
            if (*stamp)
                rec->stamp = (*stamp)();
            opened->push_back(rec);
            auto w = std::make_shared<StandIn>(rec, drawnRect(params, x, y, RECT_W, RECT_H, colourOf(cls)));
            windows->push_back(w);
            return w;
        });
    }
}

StandInWindows::~StandInWindows()
{
    for (const auto& cls : m_classes)
        velkin::unregisterWindowClass(cls);
}

// One entry per opened window in opening order, so a class opened twice appears twice and one
// never opened is absent.
std::vector<std::string> StandInWindows::classes() const
{
    std::vector<std::string> out;
    for (const auto& w : *m_opened)
        out.push_back(w->windowClass);
    return out;
}

// Gives the shared records themselves, so changes a window makes later show in a result already
// taken.
std::vector<std::shared_ptr<OpenedWindow>> StandInWindows::openedOf(const std::string& windowClass) const
{
    std::vector<std::shared_ptr<OpenedWindow>> out;
    for (const auto& w : *m_opened)
        if (w->windowClass == windowClass)
            out.push_back(w);
    return out;
}

// Mid-range channels of the name's hash: never black, white or the title background's band.
Pixel StandInWindows::colourOf(const std::string& windowClass)
{
    std::size_t h = std::hash<std::string>{}(windowClass);
    // The remainder keeps each channel between 40 and 199: a shifted value of 170 gives 40 + 10 =
    // 50. The hash depends on the standard library, so tests ask for the colour rather than write
    // it down, and two names may come out alike.
    auto channel = [&h](int shift) { return 40 + static_cast<int>((h >> shift) % 160); };
    return {channel(0), channel(8), channel(16)};
}

std::pair<int, int> StandInWindows::centreOf(const std::string& windowClass) const
{
    // The name has to be one given to the constructor; another would yield the cell after the last
    // class. The first class gives (20 + 30, 20 + 20) = (50, 40).
    auto it = std::find(m_classes.begin(), m_classes.end(), windowClass);
    auto [x, y] = cornerOf(static_cast<std::size_t>(it - m_classes.begin()));
    return {x + RECT_W / 2, y + RECT_H / 2};
}

StandInTitle::StandInTitle()
{
    auto opened = m_opened;
    auto starts = m_starts;
    auto windows = m_windows;
    auto after = m_afterStart;
    velkin::registerWindowClass("wMain", [opened, starts, windows, after](const norva::Params& params) {
        ++*opened;
        auto view = drawnRect(params, BUTTON_X - 10, BUTTON_Y - 10, BUTTON_W + 20, BUTTON_H + 20, Pixel{30, 30, 30});
        auto w = std::make_shared<Title>(view, starts, after);
        windows->push_back(w);
        return w;
    });
}

StandInTitle::~StandInTitle()
{
    velkin::unregisterWindowClass("wMain");
}

} // namespace testing_support
