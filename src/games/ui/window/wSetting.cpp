/*
 * Turns the rows passed in as arguments into centred rows of buttons and acts on the one that is
 * tapped. buildUI stores each config table with its button in entries, and a click leaves a
 * pointer to that entry in m_tapped before onClickItemButton runs. entryTapped then chooses the
 * action by the config's data string. The two sound switches go through flipSetting, which saves
 * the flag, then to the sound model, then to the picture. Leaving takes a second step, because
 * confirmExit runs when the message box's message arrives.
 */
#include "games/ui/window/wSetting.h"

#include "games/globals/GameMessages.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "games/scenes/SceneMainMenu.h"
#include "games/sdk/SdkBridge.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/manager/SceneManager.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

void wSetting::initInternal()
{
    wDialog::initInternal();
    _titlePng = "t_setting.png";
    windowW = 668;
    windowH = 410;
    bottomHeight = 40;
    buttonW = 262;
    buttonH = 66;
    // Read by buildUI as left, top, right, bottom. Of the gap pair below, the second number is the
    // space between rows.
    panelCenterPadding = {5, 5, 5, 5};
    panelCenterGap = {5, 5};
}

void wSetting::init(const norva::Params& params)
{
    wDialog::init(params);
    auto self = std::static_pointer_cast<wSetting>(selfWindow());
    setListeners({{MSG_CONFIRM_EXIT, norva::MsgHandler::method(self, &wSetting::confirmExit)}});
}

void wSetting::buildUI(const Args& args)
{
    wDialog::buildUI();
    std::vector<norva::TablePtr> rows;
    if (args.rows)
        for (const Value& row : args.rows->listPart()) {
            if (row.isTable())
                rows.push_back(row.asTable());
            else
                norva::Log::w("wSetting: a row that is no list, skipped:", norva::toText(row));
        }
    else
        norva::Log::w("wSetting: no rows; the dialog shows none");

    // A column centred both ways in the padded inner panel.
    const auto [pw, ph] = panelCenter->getSize();
    const auto [padL, padT, padR, padB] = panelCenterPadding;
    const double n = double(rows.size());
    // Three rows take 3 * 80 + 2 * 5 = 250. The max keeps the gap count at 0 when there are no
    // rows, where n - 1 would be negative.
    const double columnH = n * ROW_H + std::max(0.0, n - 1) * panelCenterGap[1];
    double y = padT + std::floor((ph - padT - padB - columnH) * 0.5);
    const double rowX = padL + std::floor((pw - padL - padR - ROW_W) * 0.5);
    for (const auto& row : rows) {
        auto line = addComponent(*panelCenter, rowX, y, ROW_W, ROW_H);
        std::vector<norva::TablePtr> configs;
        for (const Value& entry : row->listPart())
            if (entry.isTable())
                configs.push_back(entry.asTable());
        const double m = double(configs.size());
        // Two buttons take 2 * 262 + 30 = 554, so x starts at floor((600 - 554) / 2) = 23.
        const double rowW = m * buttonW + std::max(0.0, m - 1) * ROW_GAP;
        double x = std::floor((ROW_W - rowW) * 0.5);
        // Added before the buttons, so even a row without a usable config keeps its place in
        // entries and in the column.
        entries.emplace_back();
        for (const auto& config : configs) {
            auto button = addButton(*line, "ButtonSettingBg", "", x, std::floor((ROW_H - buttonH) * 0.5),
                                    buttonW, buttonH);
            entries.back().push_back({config, button});
            x += buttonW + ROW_GAP;
        }
        y += ROW_H + panelCenterGap[1];
    }
    // Bound once every entry has its place: the handler keeps a pointer into the rows.
    for (auto& row : entries)
        for (auto& entry : row) {
            showEntryPicture(entry);
            const Entry* e = &entry;
            entry.button->setEventListener(norva::Component::EVENT_CLICK,
                                           onWindowClick([e](wFrame& w, norva::Event& ev) {
                                               auto& self = static_cast<wSetting&>(w);
                                               // onClickItemButton receives just the event, so the
                                               // tapped entry is passed to it through this member.
                                               self.m_tapped = e;
                                               self.onClickItemButton(ev);
                                           }));
        }
    openningWindow();
}

void wSetting::showEntryPicture(const Entry& entry)
{
    const bool on = entry.config->get("onOff").truthy();
    const std::string picture = entry.config->string(on ? "pngName_on" : "pngName_off");
    entry.button->setContentTexture(gSkinPath + picture);
}

// Answers the state the switch should now show. Without a record nothing is saved and the answer
// is true, so the entry appears as on.
bool wSetting::flipSetting(const char* key)
{
    auto setting = gfGetDataSetting();
    if (!setting) {
        norva::Log::e("wSetting: no \"setting\" record; the switch is not kept");
        return true;
    }
    const Value current = setting->get(key);
    // A flag that was never stored counts as on, so its first flip gives false; a stored false
    // gives true.
    const bool next = current.isNil() ? false : !current.truthy();
    setting->set(key, Value(next));
    gfSaveDataSetting();
    return next;
}

void wSetting::onClickItemButton(norva::Event&)
{
    if (m_tapped)
        entryTapped(*m_tapped);
    componentKit::playClickSound();
}

void wSetting::entryTapped(const Entry& entry)
{
    const std::string data = entry.config->string("data");
    auto ui = gMgrUI();
    if (data == "music" || data == "sound") {
        const bool music = data == "music";
        const bool on = flipSetting(music ? "music" : "sound");
        if (auto& sound = gSound())
            music ? sound->setBGMEnabled(on) : sound->setSFXEnabled(on);
        // showEntryPicture chooses the picture from onOff in the config, so the new value must be
        // written there before it is called.
        entry.config->set("onOff", Value(on));
        showEntryPicture(entry);
    } else if (data == "help") {
        // The manager may be absent; then the tap does nothing but play its click.
        if (ui)
            (void)ui->showHelp(getScene());
    } else if (data == "exit") {
        if (ui)
            (void)ui->showConfirmMsgBox(Value(MSG_CONFIRM_EXIT), Value(windowText("wSetting", 119)), Value());
    } else if (data == "moregame") {
        gfSdkReq_MoreGame();
    } else if (data == "cdkey") {
        showNoOpenTip(entry.button);
    }
}

Value wSetting::confirmExit(norva::Args)
{
    // The message may still arrive after the window has gone, and then it must not quit or change
    // the scene.
    if (isDisposed())
        return Value();
    if (gHaveSdk)
        gfSdkReq_Quit();
    norva::SceneManager::get().openNextScene("scenes/MainMenu", norva::DisplayObject::make<SceneMainMenu>());
    return Value();
}

void wSetting::dispose()
{
    if (isDisposed())
        return;
    // Points into entries, so it is cleared before they are destroyed. The click handlers hold
    // such pointers too, so entries must not be resized while the buttons can be tapped.
    m_tapped = nullptr;
    entries.clear();
    wDialog::dispose();
}

} // namespace velkin
