/*
 * Adds a "setScene" property to those of the component and wraps disposal with the page's last
 * onDestroy. The scene is held weakly, so a page does not keep it alive.
 */
#include "games/ui/window/TabPage.h"

namespace velkin {

const norva::PropertyTable& TabPage::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&Component::properties());
        t.on<TabPage>("setScene", [](TabPage& p, const norva::SetterArgs& a) { p.setScene(a.value(0)); });
        return t;
    }();
    return table;
}

void TabPage::setScene(const norva::Value& scene)
{
    m_scene = std::dynamic_pointer_cast<norva::Scene>(scene.asObject());
}

void TabPage::dispose()
{
    if (isDisposed())
        return;
    // Runs ahead of the base disposal, so an override still works on a page that is not yet
    // disposed.
    onDestroy();
    norva::Component::dispose();
}

} // namespace velkin
