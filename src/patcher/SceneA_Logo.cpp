/*
 * Shows the logo pictures one after another and then opens the release step. onCreate reads the
 * settings and prepares one animation per picture; start strings them into a single sequence, so
 * it needs onCreate to have run. The end of that sequence schedules finish, which hides the view,
 * resets the clear colour and moves on.
 */
#include "patcher/SceneA_Logo.h"

#include "norva/core/Application.h"
#include "norva/display/Animation.h"
#include "norva/display/Sprite.h"
#include "norva/gui/View.h"
#include "norva/lang/os.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"
#include "patcher/SceneB_ReleasePatch.h"
#include "platform/Ease.h"
#include "platform/Hex.h"

#include <cmath>
#include <cstdio>

namespace velkin {

namespace {

// Gives the channels as 0..1: "#ff8000" becomes 1, 128 / 255 (about 0.502) and 0.
std::optional<std::array<double, 3>> hexColour(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) {
        int v = 0;
        for (int k = 1; k <= 2; ++k) {
            // The index steps over the '#': channel 0 reads characters 1 and 2, channel 1 reads 3
            // and 4, channel 2 reads 5 and 6.
            const char c = text[static_cast<std::size_t>(i * 2 + k)];
            const int d = plat::hexDigit(c);
            if (d < 0)
                return std::nullopt;
            v = v * 16 + d;
        }
        out[static_cast<std::size_t>(i)] = v / 255.0;
    }
    return out;
}

// Missing, non-numeric, infinite and NaN values all give the fallback. NaN matters most, as it
// would pass through the clamp in readSettings and make the cast to int undefined.
double number(const norva::Value& table, const char* key, double fallback)
{
    const norva::Value v = table.get(key);
    return v.isNumber() && std::isfinite(v.asNumber()) ? v.asNumber() : fallback;
}

} // namespace

SceneA_Logo::Settings SceneA_Logo::readSettings()
{
    Settings s;
    auto file = norva::os::dofileRes(SETTINGS);
    if (!file || !file->isTable()) {
        norva::Logger::warn("logo settings cannot be read:", SETTINGS);
        return s;
    }
    // Clamped before the cast, which then drops any fraction: 2.9 gives 2 and -3 gives 0, meaning
    // no logo.
    s.logoNum = static_cast<int>(std::clamp(number(*file, "logoNum", 1), 0.0, 64.0));
    s.logoFadeInTime = std::max(0.0, number(*file, "logoFadeInTime", 1));
    s.logoFadeOutTime = std::max(0.0, number(*file, "logoFadeOutTime", 1));
    s.logoWaitTime = std::max(0.0, number(*file, "logoWaitTime", 1));
    const norva::Value colour = file->get("logoBGColor");
    if (colour.isString()) {
        if (auto c = hexColour(colour.asString()))
            s.logoBGColor = *c;
        else
            norva::Logger::warn("logoBGColor is not #RRGGBB:", colour.asString());
    }
    return s;
}

void SceneA_Logo::onCreate(const norva::Params&)
{
    m_settings = readSettings();
    m_view = norva::View::create();
    m_view->setScene(std::static_pointer_cast<norva::Scene>(shared_from_this()));
    for (int i = 1; i <= m_settings.logoNum; ++i) {
        char file[64];
        std::snprintf(file, sizeof file, "patcher/res/logo_%d.png", i);
        // A gap in the numbering is skipped and does not end the search: with logo_2 absent,
        // logo_3 still follows logo_1.
        if (!norva::ResourceManager::findDiskFile(file)) {
            norva::Logger::info("logo picture missing:", std::string(file));
            continue;
        }
        auto logo = norva::Sprite::create(std::string(file));
        // All pictures share the centre of the view, so each stays hidden until its own animation
        // makes it visible.
        logo->setVisible(false);
        logo->setLoc(m_view->getWidth() / 2, m_view->getHeight() / 2);
        m_view->addChild(logo);
        auto anim = norva::Animation::create(logo, std::nullopt, plat::Ease::Linear);
        anim->setVisible(true);
        // A fade time of 0 leaves that step out. The wait comes after the fade-out, so it
        // separates one logo from the next.
        if (m_settings.logoFadeInTime > 0)
            anim->fadeIn(m_settings.logoFadeInTime, plat::Ease::Linear);
        if (m_settings.logoFadeOutTime > 0)
            anim->fadeOut(m_settings.logoFadeOutTime, plat::Ease::Linear);
        anim->wait(m_settings.logoWaitTime);
        m_logos.push_back(anim);
    }
}

void SceneA_Logo::start()
{
    const auto& c = m_settings.logoBGColor;
    norva::Application::get().setClearColor(c[0], c[1], c[2], 1);
    m_run = norva::Animation::create();
    m_run->sequence(m_logos);
    // The scene owns m_run, so a strong pointer in its callback would form a cycle that keeps both
    // alive. If the scene is gone by the time the deferred call runs, nothing happens.
    std::weak_ptr<SceneA_Logo> weak = self<SceneA_Logo>();
    m_run->callFunc([weak](norva::Animation&) {
        // Out of the animation's own step: the scene change disposes it.
        norva::Executors::callLater([weak] {
            if (auto s = weak.lock())
                s->finish();
        });
    });
    m_run->play();
}

void SceneA_Logo::finish()
{
    if (m_view)
        m_view->hide();
    // Takes back the logo background set in start, so it does not show behind later scenes.
    norva::Application::get().setClearColor(0, 0, 0, 1);
    openPatchStep<SceneB_ReleasePatch>("patcher_release");
}

} // namespace velkin
