#pragma once

#include "games/ui/window/wDialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace velkin {

// The settings dialog: rows of entry buttons (music, sound, help, exit, more games, gift code).
// A tap makes its change first and plays the click after it, so switching sound off is silent.
// The exit entry asks first; its confirmation posts "confirmExit", on which the open settings
// window quits the platform session (with the SDK) and opens a new title scene.
class wSetting : public wDialog {
public:
    static constexpr double ROW_W = 600;
    static constexpr double ROW_H = 80;
    static constexpr double ROW_GAP = 30;

    using Args = wSettingArgs;
    std::string className() const override { return "wSetting"; }
    static std::shared_ptr<wSetting> create(const norva::Params& params = nullptr)
    {
        return make<wSetting>(params);
    }

    void buildUI(const Args& args);
    void onClickItemButton(norva::Event& event);
    norva::Value confirmExit(norva::Args = {});
    void dispose() override;

    struct Entry {
        norva::TablePtr config;
        std::shared_ptr<norva::ButtonEx> button;
    };
    // Row by row, left to right.
    std::vector<std::vector<Entry>> entries;
    double buttonW = 0, buttonH = 0;
    std::array<double, 4> panelCenterPadding{};
    std::array<double, 2> panelCenterGap{};

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void entryTapped(const Entry& entry);
    // Flips the flag of the "setting" record, saves it and answers the new value.
    static bool flipSetting(const char* key);
    void showEntryPicture(const Entry& entry);
    const Entry* m_tapped = nullptr;
};

} // namespace velkin
