#pragma once

#include "norva/display/Scene.h"
#include "norva/gui/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace velkin {

// What the tab window calls on its pages, the protocol every page base implements. A page is
// made with {parent = the window's page area, scene = the window's scene} when its tab is first
// shown, then `onCreate` builds it once; `onStart` runs each time it becomes the current page
// (after the window's opening animation or its slide in), `onDestroy` each time another page
// replaces it (after that slide) and once more when it is disposed with its window.
class TabPage : public norva::Component {
public:
    std::string className() const override { return "TabPage"; }
    static const norva::PropertyTable& properties();
    const norva::PropertyTable& propertyTable() const override { return properties(); }

    virtual void onCreate() {}
    virtual void onStart() {}
    virtual void onDestroy() {}
    void setScene(const norva::Value& scene);
    std::shared_ptr<norva::Scene> getScene() const { return m_scene.lock(); }
    // The final onDestroy, then the widget's disposal.
    void dispose() override;

private:
    std::weak_ptr<norva::Scene> m_scene;
};

// A page class: makes a page from its construction parameters.
using TabPageClass = std::function<std::shared_ptr<TabPage>(const norva::Params& params)>;

// One tab of a tab window, in tab order.
struct TabPageRecord {
    std::string name;    // the page's name; not shown
    std::string texture; // the tab's picture in the skin folder; "frm_empty.png" when empty
    TabPageClass class_;
};

} // namespace velkin
