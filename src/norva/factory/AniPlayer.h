#pragma once

#include "norva/display/Group.h"
#include "norva/factory/AniLib.h"
#include "norva/factory/PlayerEvents.h"
#include "platform/DrawList.h"
#include "platform/Shader.h"
#include "platform/Texture.h"
#include "platform/Timer.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// Plays one animation of a tweened library at a time: a group with one child prop per layer of
// the animation. A continue-mode timer ticks at the library's frame rate; each tick samples the
// layers' key curves at the timer's time (the timer reports the exact boundary k × span, the
// same product as the animation's length × step, so the closing frame at L / f is drawn) and
// applies them to the props: brush, location, rotation and scale or the 2D matrix, colour, and
// the colour offset as the shader's attributes 1 to 4. A layer may instead carry a nested player
// of another file, placed by the layer's keys; the layer's colour and offset do not reach it.
//
// Completion is reported through the player's own callback table (setListener), never through
// the event dispatcher: "eventComplete" only at the end of a once-play (after the action-stop
// callback), "eventQueueComplete" when a queue runs out, user event names when the last layer
// enters a key registered with one. A callback may stop, reset, dispose or hand back the player:
// the tick holds the player and checks its state after every call.
//
// Props, the timer and nested players come through the AniHelper hooks and go back through them.
class AniPlayer : public Group {
public:
    static constexpr const char* EVENT_COMPLETE = norva::EVENT_COMPLETE;
    static constexpr const char* EVENT_QUEUE_COMPLETE = norva::EVENT_QUEUE_COMPLETE;
    static constexpr const char* DEFAULT_SHADER_NAME = "AniPlayer_Default";
    static constexpr const char* DEFAULT_NESTED_GROUP = "T";
    // The shader's four float uniforms, attribute slots 1 to 4.
    static constexpr std::size_t OFFSET_SLOTS = 4;

    // One entry of an animation queue: a loop count of 1 plays once, more plays that many
    // times, 0 or less loops until something else is selected. An empty group means "T".
    struct QueueEntry {
        std::string name;
        int loops = 1;
        std::string group;
    };

    // Layer index → attribute slot → value; index 0 holds values for every layer.
    using ShaderAttrs = std::map<std::size_t, std::map<std::size_t, double>>;

    struct LayerProp {
        std::shared_ptr<DisplayObject> prop;
        // The library's deck, or none for a layer that holds nested animations.
        std::shared_ptr<plat::Deck> deck;
        std::shared_ptr<AniPlayer> nested;
        int nestedIdx = 0;
    };

    std::string className() const override { return "AniPlayer"; }
    // A new, unbound player (the default shader is built by the first one).
    static std::shared_ptr<AniPlayer> create();
    // The shared "AniPlayer_Default" shader; nothing when nothing is programmable.
    static std::shared_ptr<plat::Shader> defaultShader();

    // ---- binding ----
    // A library sets the timer's span to 1 / its fps; the selected animation stays.
    void setLib(const std::shared_ptr<AniLib>& lib);
    const std::shared_ptr<AniLib>& getAniLib() const { return m_lib; }
    void setTextureList(const std::shared_ptr<plat::TextureList>& list);
    const std::shared_ptr<plat::TextureList>& getTextureList() const { return m_textureList; }
    // The timer's span; false (logged with a stack trace) after dispose.
    bool setInterval(double seconds);

    // ---- selecting and playing ----
    // Selects an animation of the group (absent: "T"); the current one again rewinds to 0.
    // Never starts the timer. False, changing nothing, without a library or such an animation.
    bool setAnim(const std::string& name, const std::optional<std::string>& group = std::nullopt);
    // Rewinds to 0, starts the timer and draws frame 0 at once.
    void start();
    // A running timer stops and the action-stop callback runs; "eventComplete" never does.
    void stop();
    // Stops the timer silently, keeping its time; resume starts it again from there.
    void pause();
    void resume();
    void setTime(double seconds);
    // The continue mode loops; any other mode plays once.
    void setMode(plat::Timer::Mode mode) { m_mode = mode; }
    plat::Timer::Mode getMode() const { return m_mode; }
    bool isBusy() const;
    // The timer's speed, passed on to every nested player.
    void setAnimSpeed(double speed);
    double getAnimSpeed() const { return m_animSpeed; }

    // ---- placing ----
    void setRot(double x, double y, double z = 0) { DisplayObject::setRot(x, y, z); }
    void flipX() { setScl(-1, 1, 1); }
    void flipY() { setScl(1, -1, 1); }
    void flipZ() { setScl(1, 1, -1); }
    // The player takes p (absent: 1) and layer prop i takes p + i.
    void setPriority(std::optional<double> priority) override;
    std::optional<double> getPriority() const override { return m_priority; }
    // Layer prop i takes p + i − 1 and the player p + n, for n layers.
    void setGuiPriority(double priority);
    void insertProps(const std::shared_ptr<Layer>& layer) { setLayer(layer); }
    void removeProps(const std::shared_ptr<Layer>& = nullptr) { setLayer(nullptr); }
    // The transform link of the player's own node: to a node, or none.
    void setAttrLink(plat::Node* parent);
    void clearAttrLink();
    // The same parent again restores a transform link that clearAttrLink took away.
    void setParent(const std::shared_ptr<DisplayObject>& parent) override;
    void setTouchEnabled(bool enabled) override;

    // ---- drawing settings ----
    // A blend for every layer, applied by the next setAnim that changes the animation.
    void setBlendMode(plat::BlendFactor src, plat::BlendFactor dst);
    void setBlendEquation(plat::BlendEquation equation);
    void setColorMultiply(double r, double g, double b, double a);
    // The shader of every layer prop (none: the default shader), with one attribute slot per
    // uniform, passed on to the nested players; it becomes the player's shader.
    void setShader(const ObjectPtr& shader, bool reserveAttributes = false,
                   bool backgroundOnly = false) override;
    // The same for the prop of one layer (from 1) alone.
    void setShaderAt(const ObjectPtr& shader, std::size_t index);
    void setShaderAttrs(const ShaderAttrs& attrs);
    // One attribute slot on the prop of a layer, or on every prop (recorded under index 0).
    void setUniformValue(std::size_t slot, double value, std::optional<std::size_t> index = std::nullopt);
    const ObjectPtr& getPropShader() const { return m_propShader; }
    const ShaderAttrs& getShaderAttrs() const { return m_shaderAttrs; }

    // ---- events ----
    void setListener(const std::string& key, PlayerListener callback);
    void setAnimQueue(const std::vector<QueueEntry>& queue);

    // ---- life ----
    // What the pools run on every take: stops the timer silently, leaves the render layer, drops
    // the transform link, the callbacks, the shader attributes and the colour multipliers, and
    // puts the default shader back. Library, texture list, selection, props, mode, speed,
    // priority and blend stay.
    void reset();
    void dispose() override;

    // ---- state, for drivers and tests ----
    const std::vector<LayerProp>& getProps() const { return m_props; }
    const std::shared_ptr<plat::Timer>& getTimer() const { return m_timer; }
    const std::optional<std::string>& getCurAName() const { return m_curName; }
    const std::string& getCurGroup() const { return m_curGroup; }
    double getCurAnimSeconds() const { return m_curAnimSeconds; }
    double getLastEventIdx() const { return m_lastEventIdx; }
    // How deep this player is nested (0 for a player of its own); the nested-player hook is cut
    // below AniHelper::MAX_NESTED_DEPTH.
    int getNestDepth() const { return m_nestDepth; }
    void setNestDepth(int depth) { m_nestDepth = depth; }

protected:
    void init(const Params& params) override;

private:
    const TweenedAnim* currentAnim() const;
    void onTimer();
    void drawLayers(double t);
    void drawNested(LayerProp& slot, const FlashLayer& layer, double t, double brush, int position,
                    bool matrix);
    void applyShader(LayerProp& slot, std::size_t index);
    void applyBlend(DisplayObject& prop, const FlashLayer& layer) const;
    void bindTextureList();
    void updatePriority();
    void destroyNestedPlayer(LayerProp& slot);
    void releaseProp(LayerProp& slot);
    void callUserEvent(double key);
    void call(const char* key);
    void playQueueEntry();
    void queueLoopStep();
    std::shared_ptr<AniPlayer> self();

    std::shared_ptr<AniLib> m_lib;
    std::optional<std::string> m_curName;
    std::string m_curGroup = AniLib::DEFAULT_GROUP;
    double m_curAnimSeconds = 0;
    std::vector<LayerProp> m_props;
    std::shared_ptr<plat::Timer> m_timer;
    plat::Timer::Mode m_mode = plat::Timer::Mode::Continue;
    double m_animSpeed = 1;
    std::string m_defLGOfNested = DEFAULT_NESTED_GROUP;
    std::shared_ptr<plat::TextureList> m_textureList;
    std::optional<plat::BlendFactor> m_blendSrc;
    std::optional<plat::BlendFactor> m_blendDst;
    std::optional<plat::BlendEquation> m_blendEquation;
    ObjectPtr m_propShader;
    ShaderAttrs m_shaderAttrs;
    std::array<std::optional<double>, 4> m_colorMultiply{};
    PlayerListeners m_callbacks;
    double m_lastEventIdx = 0;
    std::optional<double> m_priority;
    std::vector<QueueEntry> m_aniQueue;
    std::size_t m_aniQueueIdx = 0;
    int m_animQueueRemineLoop = 0;
    int m_nestDepth = 0;
    bool m_paused = false;
    bool m_disposing = false;
    // Set while the end of a once-play takes the queue's step, so that the next entry starts.
    bool m_queueOnceEnded = false;
};

} // namespace norva
