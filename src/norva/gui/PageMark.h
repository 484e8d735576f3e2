#pragma once

#include "norva/display/Sprite.h"
#include "norva/gui/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// A row of page marks, one sprite per page: the current page's mark shows the active skin and
// the others the disabled skin. Its styles (markSize, markGap, activeSkin, disableSkin) are read
// once, at construction.
class PageMark : public Component {
public:
    std::string className() const override { return "PageMark"; }
    static std::shared_ptr<PageMark> create(const Params& params = nullptr) { return make<PageMark>(params); }

    // Keys: those of every widget and "maxPage", "page".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // A new maximum rebuilds the marks (all disabled until the next setPage); the first maximum
    // of a page mark that never had a page also shows page 1.
    void setMaxPage(double maxPage);
    // Shows the page's mark active and the others disabled; before any maximum only the page is
    // stored.
    void setPage(double page);
    // Disposes the marks and builds n new ones, all disabled, and sizes the page mark to them.
    void recreateMark(double n);
    std::optional<double> getMaxPage() const { return m_maxPage; }
    std::optional<double> getPage() const { return m_page; }
    const std::vector<std::shared_ptr<Sprite>>& getMarks() const { return m_marks; }

protected:
    void initInternal() override;
    void createChildren() override;

private:
    double m_markWidth = 0;
    double m_markHeight = 0;
    double m_markGap = 0;
    std::optional<std::string> m_activeSkin;
    std::optional<std::string> m_disableSkin;
    std::vector<std::shared_ptr<Sprite>> m_marks;
    std::optional<double> m_maxPage;
    std::optional<double> m_page;
};

} // namespace norva
