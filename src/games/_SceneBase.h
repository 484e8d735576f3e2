#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/display/Scene.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkin {

// What a window or the battle world posts to its scene: the handler of `msgId` runs on the
// scene's next frame.
struct SceneMessage {
    std::string msgId;
    norva::Value event;
    norva::TablePtr data = norva::Table::make();
};

// The game's scene base: a framework scene with a per-scene message queue and the development
// keys.
class SceneBase_ : public norva::Scene {
public:
    using MsgHandlerFn = std::function<norva::Value(SceneBase_& scene, const SceneMessage& message)>;

    std::string className() const override { return "SceneBase"; }

    // A later handler for the same id replaces the earlier one.
    void registerMsgHandler(const std::string& msgId, MsgHandlerFn handler);
    // Queued for the next dispatch pass; never handled at once.
    bool postMsg(SceneMessage message);
    // The handler's result, or false when the id has none.
    norva::Value sendMsg(const SceneMessage& message);

    // The dispatch pass; a subclass that overrides it calls the base first.
    void onEnterFrame() override;
    void onKeyDown(norva::Event& e) override;
    void onTouchDown(norva::Event& e) override;
    void onTouchUp(norva::Event& e) override;

    bool disposed() const { return isDisposed(); }
    std::size_t queuedMsgs() const { return m_msgQueue.size(); }

    // The development key m's line: "fps:%.1f, memory:%.1fM".
    static std::string statusLine();

protected:
    std::map<std::string, MsgHandlerFn> m_msgHandlers;
    std::vector<SceneMessage> m_msgQueue;
};

} // namespace velkin
