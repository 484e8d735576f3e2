#pragma once

#include "patcher/PatchScene.h"

#include <array>
#include <memory>
#include <vector>

namespace norva {
class Animation;
class View;
} // namespace norva

namespace velkin {

// The logo step: each logo picture "patcher/res/logo_<n>.png" in turn, centred on a view of its
// own over the settings' background colour, faded in, faded out and followed by a pause; then
// the release step. A missing picture is left out.
class SceneA_Logo : public PatchScene {
public:
    static constexpr const char* SETTINGS = "patcher/res/res_config";

    struct Settings {
        int logoNum = 1;
        double logoFadeInTime = 1;
        double logoFadeOutTime = 1;
        double logoWaitTime = 1;
        std::array<double, 3> logoBGColor{1, 1, 1};
    };
    // The settings file's values over the defaults; a colour that is not "#RRGGBB" keeps white.
    static Settings readSettings();

    std::string className() const override { return "SceneA_Logo"; }
    void onCreate(const norva::Params& params) override;

    // The logo animations made (one per picture found).
    std::size_t logoCount() const { return m_logos.size(); }

protected:
    void start() override;
    bool showsScreen() const override { return false; }

private:
    void finish();

    Settings m_settings;
    std::shared_ptr<norva::View> m_view;
    std::vector<std::shared_ptr<norva::Animation>> m_logos;
    std::shared_ptr<norva::Animation> m_run;
};

} // namespace velkin
