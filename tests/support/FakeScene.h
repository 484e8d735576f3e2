/*
 * Stands in for a scene and a layer so the scene manager can be tested by the calls it makes. The
 * lifecycle, touch and key handlers and dispose append to a shared log through record, while the
 * placement and colour setters do nothing. A test steers the scene through public fields:
 * onStartHook runs code in the middle of a start, and clearLoadingAfter decides when loading ends.
 */
#pragma once

#include "norva/event/EventDispatcher.h"
#include "norva/manager/SceneContract.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A scene that records every call the scene manager makes on it, in one log shared by all
// the scenes of a test ("name.call").
class FakeScene : public norva::EventDispatcher, public norva::SceneContract {
public:
    FakeScene(std::string sceneTag, std::shared_ptr<std::vector<std::string>> sharedLog)
        : tag(std::move(sceneTag)), log(std::move(sharedLog))
    {
    }
    static std::shared_ptr<FakeScene> make(std::string tag, std::shared_ptr<std::vector<std::string>> log)
    {
        return std::make_shared<FakeScene>(std::move(tag), std::move(log));
    }

    norva::EventDispatcher& sceneDispatcher() override { return *this; }
    bool isVisible() const override { return visible; }
    void setVisible(bool v) override { visible = v; }
    void dispose() override
    {
        record("dispose");
        disposed = true;
    }
    std::vector<norva::LayerPtr> getRenderTable() override { return layers; }
    void setLeft(double) override {}
    void setTop(double) override {}
    void setColor(double, double, double, double) override {}
    void setScl(double, double, double) override {}
    void setRot(double, double, double) override {}

    void onCreate(const norva::Params&) override { record("onCreate"); }
    void onStart() override
    {
        record("onStart");
        // Runs after the entry is logged, so whatever the hook sets off appears after onStart in
        // the log.
        if (onStartHook)
            onStartHook();
    }
    void onResume() override { record("onResume"); }
    void onPause() override { record("onPause"); }
    void onStop() override { record("onStop"); }
    void onDestroy() override { record("onDestroy"); }
    void onLoading() override
    {
        record("onLoading");
        // Counts down once per onLoading call: with 2, the first call leaves 1 and the second
        // reaches 0 and clears isLoading. While it is unset, isLoading is left alone here.
        if (clearLoadingAfter && --*clearLoadingAfter <= 0)
            isLoading = false;
    }
    void onEnterFrame() override { record("onEnterFrame"); }
    void onTouchDown(norva::Event&) override { record("onTouchDown"); }
    void onKeyDown(norva::Event&) override { record("onKeyDown"); }

    // Also records the lifecycle events dispatched on the scene.
    void listenToLifecycle();

    // Needs a log: the pointer given to the constructor must not be null.
    void record(const std::string& what) { log->push_back(tag + "." + what); }

    std::string tag;
    std::shared_ptr<std::vector<std::string>> log;
    bool visible = true;
    bool disposed = false;
    std::optional<int> clearLoadingAfter;
    std::function<void()> onStartHook;
    std::vector<norva::LayerPtr> layers;
};

// A layer with an optional priority and a node the render table can carry.
class FakeLayer : public plat::Object, public norva::LayerContract {
public:
    explicit FakeLayer(std::optional<double> p, std::string layerName = "")
        : priority(p), name(std::move(layerName))
    {
    }
    std::optional<double> getPriority() const override { return priority; }
    // shared_from_this needs the layer to be owned by a shared_ptr, so make it with
    // std::make_shared and not on the stack.
    std::shared_ptr<plat::Object> renderNode() override { return shared_from_this(); }
    std::optional<double> priority;
    std::string name;
};

} // namespace testing_support
