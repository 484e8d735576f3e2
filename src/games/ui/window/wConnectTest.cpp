/*
 * Offers two ways to the title scene: one button leaves the server addresses alone, the other
 * replaces them with ones built from the typed text. Both click handlers end in openTitle, which
 * raises m_leaving, and both check that flag first, so further clicks do nothing once the scene
 * change has begun. The typed way must write gServerAddrs before it opens the scene.
 */
#include "games/ui/window/wConnectTest.h"

#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/scenes/SceneMainMenu.h"
#include "games/ui/window/WindowParts.h"
#include "games/ui/window/AccountForms.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;
namespace Log = norva::Log;

std::map<std::string, ServerAddr> wConnectTest::addressesFor(const std::string& typed)
{
    const std::string ip = serverHostWithScheme(typed);
    // Both handlers share the host and differ only in the port.
    return {{CONN_HANDLER_NAME_AUTH, {ip, AUTH_PORT}}, {CONN_HANDLER_NAME_GAME, {ip, GAME_PORT}}};
}

void wConnectTest::buildUI(const Args&)
{
    wBase::buildUI();
    panelFull = addPanel(*this, "PanelBlack", 0, 0, VIEW_W, VIEW_H);
    // Each half of the view centres its own column. With half = 400, the 200 wide buttons start at
    // x = 100 and x = 500.
    const double half = VIEW_W / 2;
    buttonConfigured = addButton(*panelFull, "Button", "", std::floor((half - BUTTON_W) / 2),
                                 std::floor((VIEW_H - BUTTON_H) / 2), BUTTON_W, BUTTON_H);
    buttonConfigured->setText(Value("连接外部服务器"));
    constexpr double gap = 30;
    // Field, gap and button form a block 50 + 30 + 80 = 160 high. In a view 480 high it starts at
    // y = 160, with the button at y = 240.
    const double columnY = std::floor((VIEW_H - FIELD_H - gap - BUTTON_H) / 2);
    editAddress = accountForms::makeField("", false, FIELD_W, FIELD_H);
    panelFull->addChild(editAddress);
    place(*editAddress, half + std::floor((half - FIELD_W) / 2), columnY, FIELD_W, FIELD_H);
    editAddress->setText(gfGetDataConnectServer());
    buttonTyped = addButton(*panelFull, "Button", "", half + std::floor((half - BUTTON_W) / 2),
                            columnY + FIELD_H + gap, BUTTON_W, BUTTON_H);
    buttonTyped->setText(Value("连接该服务器"));

    // The window holds the buttons, so listeners with a strong reference back to it would keep it
    // alive in a cycle.
    std::weak_ptr<wConnectTest> weak = std::static_pointer_cast<wConnectTest>(selfWindow());
    buttonConfigured->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                           if (auto self = weak.lock(); self && !self->isDisposed())
                                               self->onClickConfigured();
                                       }));
    buttonTyped->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event&) {
                                      if (auto self = weak.lock(); self && !self->isDisposed())
                                          self->onClickTyped();
                                  }));
}

void wConnectTest::onClickConfigured()
{
    if (m_leaving)
        return;
    openTitle();
}

void wConnectTest::onClickTyped()
{
    if (m_leaving)
        return;
    const std::string address = editAddress ? editAddress->getText() : std::string();
    // The text is saved as typed, without the scheme rule, so the field shows the same text next
    // time.
    if (address != gfGetDataConnectServer())
        gfSaveDataConnectServer(address);
    // Done even when the text equals the saved one, since the addresses in force may still be the
    // configured ones. The whole map is replaced, not just the changed entries.
    gServerAddrs() = addressesFor(address);
    for (const auto& [name, addr] : gServerAddrs())
        Log::i("wConnectTest: server", name, "at", addr.ip + ":" + addr.port);
    openTitle();
}

void wConnectTest::openTitle()
{
    // Nothing in this class lowers the flag again, so the window cannot be used a second time.
    m_leaving = true;
    norva::SceneManager::get().openNextScene("scenes/MainMenu", norva::DisplayObject::make<SceneMainMenu>());
}

void wConnectTest::dispose()
{
    if (isDisposed())
        return;
    panelFull.reset();
    buttonConfigured.reset();
    editAddress.reset();
    buttonTyped.reset();
    wBase::dispose();
}

} // namespace velkin
