#pragma once

#include "norva/core/Table.h"
#include "norva/display/Animation.h"
#include "norva/manager/SceneContract.h"
#include "platform/Ease.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The named scene transitions. Each is a function (scene left A, scene entered B, parameter
// record) that returns an unplayed animation; the scene manager plays it with its own
// completion callback. Either scene may be nothing (a first opening has no A, a closing that
// leaves nothing to show has no B): the parts that act on a missing scene act on no target.
// The record's `sec` (a given 0 counts) and `ease` (a platform ease name or number) override the
// module defaults, for every transition but changeNow.
namespace norva::SceneAnimation {

inline constexpr const char* POPUP_LAYER_NAME = "SceneAnimationPopUpLayer";
inline constexpr double DEFAULT_SECOND = 0.4;

using Transition = std::function<AnimationPtr(const ScenePtr& a, const ScenePtr& b, const Params& params)>;

// The module settings, for all later transitions.
void setDefaultSecond(double seconds);
double getDefaultSecond();
void setDefaultEaseType(std::optional<plat::Ease> ease);
std::optional<plat::Ease> getDefaultEaseType();
// Back to 0.4 s and the smooth ease (settings are process-wide).
void resetState();

// Together with 0 seconds: A hidden, B reset.
AnimationPtr changeNow(const ScenePtr& a, const ScenePtr& b, const Params& params);
// Adds the dimming layer to A at once; then the layer dims while B grows and fades in.
AnimationPtr popIn(const ScenePtr& a, const ScenePtr& b, const Params& params);
// A shrinks and fades out; the dimming layer found in B fades and leaves B.
AnimationPtr popOut(const ScenePtr& a, const ScenePtr& b, const Params& params);
AnimationPtr fade(const ScenePtr& a, const ScenePtr& b, const Params& params);
AnimationPtr crossFade(const ScenePtr& a, const ScenePtr& b, const Params& params);
AnimationPtr slideToTop(const ScenePtr& a, const ScenePtr& b, const Params& params);
AnimationPtr slideToBottom(const ScenePtr& a, const ScenePtr& b, const Params& params);
AnimationPtr slideToLeft(const ScenePtr& a, const ScenePtr& b, const Params& params);
AnimationPtr slideToRight(const ScenePtr& a, const ScenePtr& b, const Params& params);

// The table of the nine, by name.
const std::vector<std::pair<std::string, Transition>>& transitions();
// A scene transition that plays the animation and calls back when it completes.
std::shared_ptr<SceneTransition> asSceneTransition(AnimationPtr animation);
// Registers every named transition with the scene manager (`params.animation` = the name).
void registerTransitions();

} // namespace norva::SceneAnimation
