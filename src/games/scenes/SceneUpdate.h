#pragma once

#include "games/_SceneBase.h"

#include <memory>

namespace velkin {

class Updater;

// Declared but opened by nothing: a resource check screen that steps the resource updater once
// a frame and hands its progress to the update manager.
class SceneUpdate : public SceneBase_ {
public:
    static constexpr const char* MD5_LIST = "resmd5";

    std::string className() const override { return "SceneUpdate"; }
    void onCreate(const norva::Params& params) override;
    void onEnterFrame() override;
    void onDestroy() override;

    const std::shared_ptr<Updater>& updater() const { return m_updater; }
    bool viewNeedsRefresh() const { return m_viewNeedsRefresh; }

private:
    std::shared_ptr<Updater> m_updater;
    // Set at creation and by every progress change; nothing clears it, so the progress goes to
    // the update manager on every frame.
    bool m_viewNeedsRefresh = false;
};

} // namespace velkin
