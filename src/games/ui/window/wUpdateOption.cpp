/*
 * Builds a panel with one centred button and turns its click into a scene message. The window
 * keeps no state beyond the two widgets, and reacting is left to the scene.
 */
#include "games/ui/window/wUpdateOption.h"

#include "games/_SceneBase.h"
#include "games/globals/GameMessages.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using namespace windowParts;
using norva::Value;

void wUpdateOption::buildUI(const Args&)
{
    wBase::buildUI();
    panelOption = addPanel(*this, "PanelInner1", 0, 0, PANEL, PANEL);
    // Half the leftover space on each side centres it: (100 - 50) / 2 = 25.
    buttonClose = addButton(*panelOption, "Button", "", (PANEL - BUTTON) / 2, (PANEL - BUTTON) / 2, BUTTON, BUTTON);
    // Held weakly, as the window owns the button that stores this callback.
    std::weak_ptr<wUpdateOption> weak = std::static_pointer_cast<wUpdateOption>(selfWindow());
    buttonClose->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event& e) {
                                      auto self = weak.lock();
                                      if (!self || self->isDisposed())
                                          return;
                                      // The scene is looked up at the click; if it is absent or of
                                      // another type, the click is logged and dropped.
                                      auto scene = std::dynamic_pointer_cast<SceneBase_>(self->getScene());
                                      if (!scene) {
                                          norva::Log::w("wUpdateOption: no game scene to tell");
                                          return;
                                      }
                                      (void)scene->postMsg(SceneMessage{MSG_OPTION_CLOSE, Value(std::shared_ptr<plat::Object>(e.weak_from_this().lock())), norva::Table::make()});
                                  }));
}

void wUpdateOption::dispose()
{
    if (isDisposed())
        return;
    panelOption.reset();
    buttonClose.reset();
    wBase::dispose();
}

} // namespace velkin
