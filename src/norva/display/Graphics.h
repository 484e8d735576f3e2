#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"
#include "platform/Deck.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// Vector drawing: a list of commands that a script-drawn deck runs every time the object is
// drawn, in the object's own space where (0, 0) is its top-left corner and (width, height) its
// bottom-right corner. Made with {drawDisabled = true} it never draws but keeps the rectangle of
// its size, which makes it every widget's hit area. Commands return the object, so they chain.
class Graphics : public DisplayObject, public Resizable {
public:
    static constexpr double ADJUST_OFFSET = 0.01;
    static constexpr int DEFAULT_STEPS = 32;

    std::string className() const override { return "Graphics"; }
    static std::shared_ptr<Graphics> create(const Params& params = nullptr) { return make<Graphics>(params); }

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // Missing values are the current ones; keeps the top-left corner, the pivot at the centre.
    void setSize(std::optional<double> width, std::optional<double> height) override;
    bool isDrawDisabled() const { return !m_deck->drawEnabled(); }

    // Coordinates given: the shape there; none: the shape over the object's size.
    Graphics& drawCircle(std::optional<double> x = {}, std::optional<double> y = {},
                         std::optional<double> radius = {}, int steps = DEFAULT_STEPS);
    Graphics& drawEllipse(std::optional<double> x = {}, std::optional<double> y = {},
                          std::optional<double> rx = {}, std::optional<double> ry = {},
                          int steps = DEFAULT_STEPS);
    Graphics& drawLine(std::vector<double> points);
    Graphics& drawPoints(std::vector<double> points);
    Graphics& drawRay(std::optional<double> x = {}, std::optional<double> y = {},
                      std::optional<double> dx = {}, std::optional<double> dy = {});
    Graphics& drawRect(std::optional<double> x0 = {}, std::optional<double> y0 = {},
                       std::optional<double> x1 = {}, std::optional<double> y1 = {});
    Graphics& drawRoundRect(double x0, double y0, double x1, double y1, double rx = 0, double ry = 0,
                            int steps = 8);
    Graphics& fillCircle(std::optional<double> x = {}, std::optional<double> y = {},
                         std::optional<double> radius = {}, int steps = DEFAULT_STEPS);
    Graphics& fillEllipse(std::optional<double> x = {}, std::optional<double> y = {},
                          std::optional<double> rx = {}, std::optional<double> ry = {},
                          int steps = DEFAULT_STEPS);
    Graphics& fillFan(std::vector<double> points);
    Graphics& fillRect(std::optional<double> x0 = {}, std::optional<double> y0 = {},
                       std::optional<double> x1 = {}, std::optional<double> y1 = {});
    Graphics& fillRoundRect(double x0, double y0, double x1, double y1, double rx = 0, double ry = 0,
                            int steps = 8);
    // The pen colour: these factors of the object's colour at draw time.
    Graphics& setPenColor(double r, double g, double b, double a = 1);
    Graphics& setPenWidth(double width);
    Graphics& setPointSize(double size);
    Graphics& clear();
    std::size_t commandCount() const { return m_commands.size(); }

    // The shapes of the round rectangles, worked out once when the command is added: the outline
    // as one line through all points, and the filling as fans.
    static std::vector<double> roundRectPath(double x0, double y0, double x1, double y1, double rx, double ry,
                                             int steps);
    static std::vector<std::vector<double>> roundRectFans(double x0, double y0, double x1, double y1,
                                                          double rx, double ry, int steps);
    // steps + 1 points from start to end degrees around (cx, cy); 90° points up.
    static void arcPoints(std::vector<double>& out, double cx, double cy, double rx, double ry, double start,
                          double end, int steps);

protected:
    void init(const Params& params) override;
    DisplayObject& resizableObject() override { return *this; }

private:
    using Command = std::function<void(plat::DrawContext& dc, double w, double h)>;
    Graphics& add(Command c);
    void draw(plat::DrawContext& dc) const;

    std::shared_ptr<plat::ScriptDeck> m_deck;
    std::vector<Command> m_commands;
};

} // namespace norva
