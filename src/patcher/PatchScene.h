#pragma once

#include "norva/display/Scene.h"

#include <functional>
#include <memory>
#include <string>

namespace velkin {

// What every step of the patcher chain shares: "==========<class> ENTER==========" when it
// starts and "...EXIT..." when it is destroyed, keys, touches, pauses and resumes that do
// nothing, and (from the release step on) the patcher screen moved into the scene when it is
// created.
class PatchScene : public norva::Scene {
public:
    void onCreate(const norva::Params& params) override;
    void onStart() override;
    void onDestroy() override;
    void onPause() override {}
    void onResume() override {}
    void onKeyDown(norva::Event&) override {}
    void onKeyUp(norva::Event&) override {}

protected:
    // The step's own start, after the ENTER line.
    virtual void start() {}
    // Whether the step shows the patcher screen (and logs ENTER and EXIT): from the release on.
    virtual bool showsScreen() const { return true; }

    template <class T> std::shared_ptr<T> self()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

// Opens the next step under its fixed name.
template <class T> void openPatchStep(const std::string& name);

// Hands over to the game: the screen goes, replaced framework modules reload, the default widget
// theme returns (the patcher's lacks entries the game's skin builds on), GAME_ROOT becomes the
// working directory when asked, and "scene_init" opens.
void startGame(bool enterGameRoot);
// What opens "scene_init" at the end of the chain (tests record the hand-over instead).
void setGameOpener(std::function<void()> opener);

// The patcher's files read relative to the application's own root (also once the working
// directory is GAME_ROOT): the disk path, or nothing when it is not there.
std::string appFilePath(const std::string& relative);

} // namespace velkin

#include "norva/manager/SceneManager.h"

template <class T> void velkin::openPatchStep(const std::string& name)
{
    norva::SceneManager::get().openNextScene(name, norva::DisplayObject::make<T>());
}
