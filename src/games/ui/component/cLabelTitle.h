/*
 * Declares a base that pairs a title with an empty panel and a type that fills the panel with
 * text. Each level adds its own children, properties and release to those of the base.
 */
#pragma once

#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/Panel.h"

#include <memory>
#include <string>

namespace velkin {

// A title beside a content panel; the base of cLabelTitle.
class cLabelBase : public norva::Component {
public:
    // The title covers 0 to 50 and the panel 50 to 200. The panel's position and the total width
    // both derive from this value, so changing it moves them together.
    static constexpr double TITLE_W = 50;
    static constexpr double TITLE_H = 30;
    static constexpr double CONTENT_W = 150;
    static constexpr double CONTENT_H = 30;
    static constexpr double TEXT_SIZE = 20;

    std::string className() const override { return "cLabelBase"; }
    static std::shared_ptr<cLabelBase> create(const norva::Params& params = nullptr)
    {
        return make<cLabelBase>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setTitle(const std::string& text);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelTitle;
    // Null until createChildren has run and again after dispose; derived types add their content
    // to it.
    std::shared_ptr<norva::Panel> panelContent;

protected:
    void createChildren() override;
};

// A title beside a text in a panel.
class cLabelTitle : public cLabelBase {
public:
    // Taken off both sides of CONTENT_W, so it must stay below 75 for the text to have any width.
    static constexpr double CONTENT_INSET = 10;

    std::string className() const override { return "cLabelTitle"; }
    static std::shared_ptr<cLabelTitle> create(const norva::Params& params = nullptr)
    {
        return make<cLabelTitle>(params);
    }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    void setContent(const std::string& text);
    void dispose() override;

    std::shared_ptr<norva::TextLabel> labelContent;

protected:
    void createChildren() override;
};

} // namespace velkin
