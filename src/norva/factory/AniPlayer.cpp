/*
 * Plays a library's animation by sampling its layer curves on timer ticks. setLib and setAnim must
 * come first: setAnim keeps one LayerProp per layer in m_props, in layer order, and start runs the
 * timer. onTimer then handles the end of a run, loops and queue steps before drawLayers writes the
 * sampled values into the layers' display objects, or into nested players made on demand for
 * layers that refer to another file. Listeners run in the middle of these calls and may dispose
 * the player or select something else, so onTimer tests the timer and the library again after
 * them.
 */
#include "norva/factory/AniPlayer.h"

#include "norva/core/Table.h"
#include "norva/factory/AniHelper.h"
#include "norva/factory/PlayerTimer.h"
#include "norva/manager/ShaderManager.h"
#include "norva/util/Logger.h"
#include "platform/Layer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norva {

namespace {

using plat::Timer;

// t past the end of a loop of length L comes back by whole lengths into (0, L].
double wrapTime(double t, double length)
{
    // Up to two lengths one subtraction will do: t = 2.3 with a length of 2 gives 0.3.
    if (t <= 2 * length)
        return t - length;
    // For t = 7 and a length of 2 this takes off ceil(3.5) - 1 = 3 lengths and leaves 1; t = 6
    // leaves 2, the end of the loop, not 0. The two short loops below correct a result that
    // rounding put outside the range.
    double r = t - (std::ceil(t / length) - 1) * length;
    for (int i = 0; i < 4 && r > length; ++i)
        r -= length;
    for (int i = 0; i < 4 && r <= 0; ++i)
        r += length;
    return std::clamp(r, 0.0, length);
}

std::size_t attributeSlotsOf(const ObjectPtr& shader)
{
    if (auto* s = dynamic_cast<const plat::Shader*>(shader.get()))
        return s->uniformCount();
    return AniPlayer::OFFSET_SLOTS;
}

// The default nested-player hooks, in force until the game points them at its pools: every
// nested animation reads its file into a library of its own.
ObjectPtr defaultNestedCreator(const std::string& name, const std::string& folder, const std::string& prefix)
{
    Logger::warn("onCreateNestedPlayer");
    auto lib = AniLib::loadFile(folder + name, prefix);
    if (!lib)
        return nullptr;
    auto player = AniPlayer::create();
    player->setLib(lib);
    if (!lib->textureNames().empty())
        player->setTextureList(AniHelper::buildTextureList(lib->textureNames(), prefix));
    return player;
}

void defaultNestedDestroyer(const ObjectPtr& object)
{
    // defaultNestedCreator loaded a library for this player alone, so it is disposed as well. It
    // is fetched first, because dispose drops the player's reference to it.
    if (auto player = std::dynamic_pointer_cast<AniPlayer>(object)) {
        if (auto lib = player->getAniLib())
            lib->dispose();
        player->dispose();
    }
}

} // namespace

// The colour-offset shader. The renderer hands positions over in clip space and colours
// premultiplied; float uniforms arrive as vertex attributes, so the offsets travel with each
// prop's vertices and props with different offsets still share a draw.
const char* const AniPlayer::DEFAULT_VERTEX = R"(
attribute vec4 position;
attribute vec2 uv;
attribute vec4 color;
attribute float oR;
attribute float oG;
attribute float oB;
attribute float oA;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
varying mediump vec4 vOffset;
void main()
{
    gl_Position = position;
    vUV = uv;
    vColor = color;
    vOffset = vec4(oR, oG, oB, oA);
}
)";

// (texel + offset) × vertex colour, then every channel × (texel alpha + offset alpha).
const char* const AniPlayer::DEFAULT_FRAGMENT = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D texture0;
varying mediump vec2 vUV;
varying lowp vec4 vColor;
varying mediump vec4 vOffset;
void main()
{
    vec4 c = texture2D(texture0, vUV);
    gl_FragColor = (c + vOffset) * vColor * (c.a + vOffset.a);
}
)";

std::shared_ptr<AniPlayer> AniPlayer::create()
{
    return DisplayObject::make<AniPlayer>();
}

std::shared_ptr<plat::Shader> AniPlayer::defaultShader()
{
    ShaderManager& manager = ShaderManager::get();
    if (auto it = manager.shaders.find(DEFAULT_SHADER_NAME); it != manager.shaders.end())
        return it->second;
    if (!plat::isProgrammable())
        return nullptr;
    // A build that failed is not tried again while the same back end is current.
    static std::weak_ptr<plat::ShaderBackend> failedFor;
    // The weak pointer remembers the back end without keeping it alive; a different back end
    // allows a new attempt.
    if (!failedFor.expired() && failedFor.lock() == plat::shaderBackend())
        return nullptr;
    // The order matters, as drawLayers writes the offsets by number, from slot 1 on, and the names
    // must match the attributes in DEFAULT_VERTEX.
    auto uniforms = Table::list(
        {Table::list({"oR", 0}), Table::list({"oG", 0}), Table::list({"oB", 0}), Table::list({"oA", 0})});
    auto config = Table::record({{"v", DEFAULT_VERTEX}, {"f", DEFAULT_FRAGMENT}, {"u", uniforms}});
    auto shader = manager.createShader(config, std::string(DEFAULT_SHADER_NAME));
    if (!shader)
        failedFor = plat::shaderBackend();
    return shader;
}

void AniPlayer::init(const Params& params)
{
    Group::init(nullptr);
    m_timer = AniHelper::createObjectAs<plat::Timer>("cTimer");
    if (!m_timer) {
        Logger::error("AniPlayer", "the object hook gave no timer; a new one is used");
        m_timer = plat::Timer::create();
    }
    // The hook may hand over a timer from a pool, so its settings are written here rather than
    // assumed.
    m_timer->stop();
    m_timer->setMode(Timer::Mode::Continue);
    m_timer->setSpeed(1);
    m_timer->setSpan(1.0 / 15);
    m_timer->setTime(0);
    m_timer->owner = shared_from_this();
    // The listener holds a weak pointer, so it does not keep the player alive, and locking it
    // holds the player for the length of the call.
    std::weak_ptr<AniPlayer> weak = self();
    m_timer->setSpanListener([weak](Timer&, double) {
        if (auto p = weak.lock())
            p->onTimer();
    });
    m_timer->setStopListener(nullptr);
    defaultShader();
    // Creator and destroyer are set as a pair, because the default destroyer disposes the library
    // that the default creator loads for each player.
    if (!AniHelper::hasNestedPlayerCreator()) {
        AniHelper::setNestedPlayerCreater(defaultNestedCreator);
        AniHelper::setNestedPlayerDestroyer(defaultNestedDestroyer);
    }
    copyParams(params);
}

std::shared_ptr<AniPlayer> AniPlayer::self()
{
    return std::static_pointer_cast<AniPlayer>(shared_from_this());
}

// ---- binding ----

void AniPlayer::setLib(const std::shared_ptr<AniLib>& lib)
{
    // The span becomes one frame of the library, 1/30 s at 30 frames per second. A null library
    // leaves the span as it was.
    m_lib = lib;
    if (lib)
        setInterval(1 / lib->fps());
}

void AniPlayer::setTextureList(const std::shared_ptr<plat::TextureList>& list)
{
    m_textureList = list;
    if (list)
        bindTextureList();
}

void AniPlayer::bindTextureList()
{
    for (LayerProp& slot : m_props)
        if (slot.prop && slot.prop->prop())
            slot.prop->prop()->setTextureList(m_textureList);
}

bool AniPlayer::setInterval(double seconds)
{
    if (!m_timer) {
        playerTimer::missing("setInterval");
        return false;
    }
    m_timer->setSpan(seconds);
    return true;
}

// Looks the animation up by name each time rather than keeping a pointer, since a reload or a
// change of library would leave such a pointer dangling.
const TweenedAnim* AniPlayer::currentAnim() const
{
    return m_lib && m_curName ? m_lib->findAnim(*m_curName, m_curGroup) : nullptr;
}

// ---- selecting ----

bool AniPlayer::setAnim(const std::string& name, const std::optional<std::string>& group)
{
    m_lastEventIdx = 0;
    if (name.empty())
        return false;
    const std::string g = group && !group->empty() ? *group : std::string(AniLib::DEFAULT_GROUP);
    // Selecting the animation that is already set, and still in the library, skips the rebuild and
    // only rewinds.
    if (!(m_curName && *m_curName == name && m_curGroup == g && currentAnim())) {
        // The lookup comes before any change to the layers, so an unknown name leaves the current
        // animation in place.
        const TweenedAnim* anim = m_lib ? m_lib->findAnim(name, g) : nullptr;
        if (!anim)
            return false;
        m_curName = name;
        m_curGroup = g;
        m_curAnimSeconds = anim->length;
        if (!(anim->length > 0))
            Logger::error("AniPlayer.setAnim animLen is wrong!!", anim->length, name);

        bool added = false;
        const std::size_t n = anim->FlashLayers.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Slots are reused by position and added only when the new animation has more layers.
            // If the hook fails, the remaining layers go without a slot, and drawLayers stops at
            // the end of m_props.
            if (i >= m_props.size()) {
                auto prop = AniHelper::createObjectAs<DisplayObject>("cDispObj");
                if (!prop || !prop->prop()) {
                    Logger::error("AniPlayer", "the object hook gave no display object for layer",
                                  static_cast<double>(i + 1));
                    break;
                }
                addChild(prop);
                prop->setTouchEnabled(isTouchEnabled());
                m_props.push_back(LayerProp{prop, nullptr, nullptr, 0});
                added = true;
            }
            LayerProp& slot = m_props[i];
            const FlashLayer& layer = anim->FlashLayers[i];
            plat::Prop& p = *slot.prop->prop();
            applyBlend(*slot.prop, layer);
            if (!layer.hasNested()) {
                slot.deck = m_lib->getDeck();
                p.setDeck(slot.deck);
                p.setTextureList(m_textureList);
            } else {
                slot.deck.reset();
                p.setDeck(nullptr);
                p.setTextureList(nullptr);
            }
            // Nothing is shown before the first tick picks the layer's brush.
            p.setIndex(0);
            destroyNestedPlayer(slot);
            applyShader(slot, i + 1);
        }
        // Slots are dropped from the back, so the rest keep matching their layers: going from five
        // layers to three releases the fifth, then the fourth.
        while (m_props.size() > n) {
            releaseProp(m_props.back());
            m_props.pop_back();
        }
        node()->clearLinear();
        DisplayObject::setRot(0, 0, 0);
        setScl(1, 1, 1);
        if (added)
            updatePriority();
    }
    if (m_timer)
        m_timer->setTime(0);
    return true;
}

void AniPlayer::applyBlend(DisplayObject& object, const FlashLayer& layer) const
{
    plat::Prop* p = object.prop();
    if (!p)
        return;
    // A blend set on the player beats the one from the layer, and setting one half is enough: with
    // the equation alone the factors fall back to One and OneMinusSrcAlpha.
    if (m_blendSrc || m_blendEquation) {
        p->setBlendMode(m_blendSrc.value_or(plat::BlendFactor::One),
                        m_blendDst.value_or(plat::BlendFactor::OneMinusSrcAlpha));
        p->setBlendEquation(m_blendEquation.value_or(plat::BlendEquation::Add));
    } else if (layer.BlendCfg.blend) {
        p->setBlendMode(layer.BlendCfg.blend->src, layer.BlendCfg.blend->dst);
        p->setBlendEquation(layer.BlendCfg.blend->equation);
    } else {
        p->clearBlend();
    }
}

void AniPlayer::applyShader(LayerProp& slot, std::size_t index)
{
    plat::Prop* p = slot.prop ? slot.prop->prop() : nullptr;
    if (!p)
        return;
    ObjectPtr shader = m_propShader ? m_propShader : ObjectPtr(defaultShader());
    p->setShader(shader);
    p->reserveAttrs(attributeSlotsOf(shader));
    if (m_shaderAttrs.empty())
        return;
    // An entry for the layer's own number, from 1, replaces entry 0 as a whole; the two are not
    // merged.
    auto entry = m_shaderAttrs.find(index);
    if (entry == m_shaderAttrs.end())
        entry = m_shaderAttrs.find(0);
    if (entry != m_shaderAttrs.end())
        for (const auto& [attr, value] : entry->second)
            p->setShaderAttr(attr, value);
}

// ---- playing ----

void AniPlayer::start()
{
    if (!m_timer)
        return;
    m_paused = false;
    m_lastEventIdx = 0;
    m_timer->setTime(0);
    m_timer->start();
    // Draws the first frame at once instead of after one span. The timer has to be running by now,
    // because onTimer draws only while it is busy.
    onTimer();
}

void AniPlayer::stop()
{
    if (!m_timer)
        return;
    m_paused = false;
    m_lastEventIdx = 0;
    // A timer that is already still, also after pause, ends without a stop event. The flags are
    // cleared before the event, so a listener may start the player again.
    if (!m_timer->isBusy())
        return;
    m_timer->stop();
    call(EVENT_ACTION_STOP);
}

void AniPlayer::pause()
{
    if (!m_timer || !m_timer->isBusy())
        return;
    m_timer->stop();
    m_paused = true;
}

void AniPlayer::resume()
{
    if (!m_timer || !m_paused)
        return;
    m_paused = false;
    m_timer->start();
}

void AniPlayer::setTime(double seconds)
{
    if (m_timer)
        m_timer->setTime(seconds);
}

bool AniPlayer::isBusy() const
{
    return m_timer && m_timer->isBusy();
}

void AniPlayer::setAnimSpeed(double speed)
{
    m_animSpeed = speed;
    if (m_timer)
        m_timer->setSpeed(speed);
    for (LayerProp& slot : m_props)
        if (slot.nested)
            slot.nested->setAnimSpeed(speed);
}

// ---- the tick ----

void AniPlayer::onTimer()
{
    // Callbacks below may dispose or hand back this player: it stays alive until the tick ends.
    auto keep = self();
    if (!m_timer)
        return;
    if (!currentAnim()) {
        m_timer->stop();
        return;
    }
    double t = m_timer->getTime();
    const double length = m_curAnimSeconds;
    if (playerTimer::runEnded(t, length)) {
        if (m_mode == Timer::Mode::Continue && length > 0) {
            t = wrapTime(t, length);
            m_timer->setTime(t);
            // Clearing the last key lets the events of the run fire again in the next loop.
            m_lastEventIdx = 0;
            queueLoopStep();
            // A queue step can call listeners, and one of them may have disposed the player, which
            // clears m_timer.
            if (!m_timer)
                return;
            // A queue step may have selected another animation and rewound.
            t = m_timer->getTime();
        } else {
            // Listeners see stop, then complete, then the next queue entry begins. If the complete
            // listener disposes the player, the queue is already empty and queueLoopStep returns.
            stop();
            call(EVENT_COMPLETE);
            // Tells playQueueEntry that the run has ended and the next entry must start the timer;
            // in the looping branch the timer is still running.
            m_queueOnceEnded = true;
            queueLoopStep();
            m_queueOnceEnded = false;
            return;
        }
    }
    if (!m_timer || !m_timer->isBusy() || !m_lib)
        return;
    drawLayers(t);
}

void AniPlayer::drawLayers(double t)
{
    const TweenedAnim* anim = currentAnim();
    if (!anim)
        return;
    const double mR = m_colorMultiply[0].value_or(1), mG = m_colorMultiply[1].value_or(1),
                 mB = m_colorMultiply[2].value_or(1), mA = m_colorMultiply[3].value_or(1);
    bool sampled = false;
    double eventKey = 0;
    for (std::size_t i = 0; i < m_props.size() && i < anim->FlashLayers.size(); ++i) {
        const FlashLayer& layer = anim->FlashLayers[i];
        LayerProp& slot = m_props[i];
        if (!layer.CurveDeck || !slot.prop || !slot.prop->prop())
            continue;
        const auto deck = layer.CurveDeck->getValueAtTime(t);
        const double brush = deck[0];
        const bool matrix = deck[2] == 1;
        eventKey = deck[3];
        sampled = true;
        if (layer.hasNested()) {
            drawNested(slot, layer, t, brush, static_cast<int>(deck[1]), matrix);
            continue;
        }
        plat::Prop& p = *slot.prop->prop();
        // Taking the deck away hides the layer. Besides -1 this catches -2 in a layer whose nested
        // references were all refused.
        if (brush <= 0) {
            p.setDeck(nullptr);
            continue;
        }
        // Put back here, because a hidden frame before may have removed it.
        p.setDeck(slot.deck);
        const auto tr = layer.CurveTrans->getValueAtTime(t);
        const auto sc = layer.CurveScale->getValueAtTime(t);
        const auto rgba = layer.CurveRGBA->getValueAtTime(t);
        const auto offset = layer.CurveORGBA->getValueAtTime(t);
        p.setColor(rgba[0] * mR, rgba[1] * mG, rgba[2] * mB, rgba[3] * mA);
        p.setIndex(static_cast<int>(brush));
        p.setLoc(tr[0], tr[1], tr[2]);
        if (matrix) {
            const auto m1 = layer.CurveMat1->getValueAtTime(t);
            const auto m2 = layer.CurveMat2->getValueAtTime(t);
            const auto lin = AniLib::matrixFromAngles({m1[0], m1[1], m1[2], m2[0]}, sc[0], sc[1]);
            p.setLinear(lin[0], lin[1], lin[2], lin[3]);
        } else {
            // The prop may keep a matrix from an animation it showed before, which has to go
            // before scale and rotation are set.
            if (p.hasLinear())
                p.clearLinear();
            const auto rot = layer.CurveRot->getValueAtTime(t);
            p.setScl(sc[0], sc[1], sc[2]);
            p.setRot(rot[0], rot[1], rot[2]);
        }
        for (std::size_t c = 0; c < OFFSET_SLOTS; ++c)
            p.setShaderAttr(c + 1, offset[c]);
    }
    // The key is a frame's start tick and stays the same until the next frame begins, so a frame
    // drawn on several ticks fires its events once. The call comes last because a listener may
    // drop the library and with it `anim`.
    if (sampled && eventKey != m_lastEventIdx) {
        m_lastEventIdx = eventKey;
        callUserEvent(eventKey);
    }
}

void AniPlayer::drawNested(LayerProp& slot, const FlashLayer& layer, double t, double brush, int position,
                           bool matrix)
{
    // planLayerV2 gives a position only to a nested reference it accepted, so hidden frames,
    // refused references and plain brushes in such a layer all end here.
    if (brush == -1 || position == 0) {
        destroyNestedPlayer(slot);
        return;
    }
    if (brush != -2) {
        Logger::error("Unknown deckIdx " + toText(brush));
        return;
    }
    // While the position stays the same the nested player keeps running across frames; a new
    // position replaces it. nestedIdx is set only after a successful creation, so a failed one is
    // tried again on the next tick.
    if (position > 0 && position != slot.nestedIdx) {
        destroyNestedPlayer(slot);
        auto pair = layer.nestedPair(position);
        if (pair && AniHelper::hasNestedPlayerCreator()) {
            auto [folder, prefix] = m_lib->getFilePath();
            ObjectPtr made = AniHelper::createNestedPlayer(pair->first, folder, prefix, m_nestDepth + 1);
            auto nested = std::dynamic_pointer_cast<AniPlayer>(made);
            if (made && !nested) {
                Logger::error("AniPlayer",
                              "the nested player hook gave something that is not a tweened player");
                AniHelper::onDestroyNestedPlayer(made);
            }
            if (nested) {
                // The depth is set before start, which draws at once and may create players one
                // level deeper.
                nested->setNestDepth(m_nestDepth + 1);
                addChild(nested);
                // A player whose animation is not found still takes the slot, and its own onTimer
                // stops it; this way it is not created anew on each tick.
                if (!nested->setAnim(pair->second, m_defLGOfNested))
                    Logger::error("AniPlayer", "nested animation not found:", pair->first, pair->second);
                nested->start();
                nested->setAnimSpeed(m_animSpeed);
                if (m_propShader) {
                    nested->setShader(m_propShader);
                    nested->setShaderAttrs(m_shaderAttrs);
                }
                slot.nested = nested;
                slot.nestedIdx = position;
            }
        }
    }
    if (!slot.nested)
        return;
    AniPlayer& nested = *slot.nested;
    plat::Node& n = *nested.node();
    const auto tr = layer.CurveTrans->getValueAtTime(t);
    const auto sc = layer.CurveScale->getValueAtTime(t);
    n.setLoc(tr[0], tr[1], tr[2]);
    if (matrix) {
        const auto m1 = layer.CurveMat1->getValueAtTime(t);
        const auto m2 = layer.CurveMat2->getValueAtTime(t);
        const auto lin = AniLib::matrixFromAngles({m1[0], m1[1], m1[2], m2[0]}, sc[0], sc[1]);
        n.setLinear(lin[0], lin[1], lin[2], lin[3]);
    } else {
        if (n.hasLinear())
            n.clearLinear();
        const auto rot = layer.CurveRot->getValueAtTime(t);
        n.setScl(sc[0], sc[1], sc[2]);
        n.setRot(rot[0], rot[1], rot[2]);
    }
}

void AniPlayer::destroyNestedPlayer(LayerProp& slot)
{
    if (!slot.nested)
        return;
    // The slot is emptied before stop, whose listeners may reach this player again and must not
    // find the child still in it.
    std::shared_ptr<AniPlayer> nested = std::move(slot.nested);
    slot.nested.reset();
    slot.nestedIdx = 0;
    nested->stop();
    removeChild(nested);
    nested->setLayer(nullptr);
    AniHelper::onDestroyNestedPlayer(nested);
}

void AniPlayer::callUserEvent(double key)
{
    if (!m_lib)
        return;
    const std::vector<std::string>* names = m_lib->eventsAt(key);
    if (!names || names->empty())
        return;
    // A callback may drop the library: walk a copy.
    const std::vector<std::string> copy = *names;
    auto player = std::static_pointer_cast<DisplayObject>(self());
    // Walked from the back, so the name registered last is called first.
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        m_callbacks.call(*it, player);
}

void AniPlayer::call(const char* key)
{
    m_callbacks.call(key, self());
}

// ---- placing ----

void AniPlayer::setPriority(std::optional<double> priority)
{
    m_priority = priority;
    updatePriority();
}

void AniPlayer::updatePriority()
{
    // With a base of 10 the player gets 10 and its layers 11, 12, 13 and so on.
    const double base = m_priority.value_or(1);
    DisplayObject::setPriority(base);
    for (std::size_t i = 0; i < m_props.size(); ++i)
        if (m_props[i].prop)
            m_props[i].prop->setPriority(base + static_cast<double>(i + 1));
}

void AniPlayer::setGuiPriority(double priority)
{
    // The other way round from updatePriority: with 10 and three layers the layers get 10, 11, 12
    // and the player 13.
    for (std::size_t i = 0; i < m_props.size(); ++i)
        if (m_props[i].prop)
            m_props[i].prop->setPriority(priority + static_cast<double>(i));
    DisplayObject::setPriority(priority + static_cast<double>(m_props.size()));
}

void AniPlayer::setAttrLink(plat::Node* parent)
{
    node()->setParent(parent);
}

void AniPlayer::clearAttrLink()
{
    node()->setParent(nullptr);
}

void AniPlayer::setParent(const std::shared_ptr<DisplayObject>& parent)
{
    // After clearAttrLink the parent is unchanged but the node link is gone; giving the same
    // parent again restores just the link. A parent that is a plat::Layer is left to
    // Group::setParent.
    if (parent && parent == getParent() && !node()->getParent() &&
        !dynamic_cast<plat::Layer*>(parent->node().get())) {
        node()->setParent(parent->node().get());
        return;
    }
    Group::setParent(parent);
}

void AniPlayer::setTouchEnabled(bool enabled)
{
    Group::setTouchEnabled(enabled);
    for (LayerProp& slot : m_props)
        if (slot.prop)
            slot.prop->setTouchEnabled(enabled);
}

// ---- drawing settings ----

void AniPlayer::setBlendMode(plat::BlendFactor src, plat::BlendFactor dst)
{
    m_blendSrc = src;
    m_blendDst = dst;
}

void AniPlayer::setBlendEquation(plat::BlendEquation equation)
{
    m_blendEquation = equation;
}

void AniPlayer::setColorMultiply(double r, double g, double b, double a)
{
    m_colorMultiply = {r, g, b, a};
}

void AniPlayer::setShader(const ObjectPtr& shader, bool, bool)
{
    // A null shader means the default one, which may itself be null when no program can be built.
    // Nested players get the shader too.
    m_propShader = shader ? shader : ObjectPtr(defaultShader());
    for (std::size_t i = 0; i < m_props.size(); ++i) {
        applyShader(m_props[i], i + 1);
        if (m_props[i].nested)
            m_props[i].nested->setShader(m_propShader);
    }
}

void AniPlayer::setShaderAt(const ObjectPtr& shader, std::size_t index)
{
    m_propShader = shader ? shader : ObjectPtr(defaultShader());
    if (index < 1 || index > m_props.size())
        return;
    applyShader(m_props[index - 1], index);
    if (m_props[index - 1].nested)
        m_props[index - 1].nested->setShader(m_propShader);
}

void AniPlayer::setShaderAttrs(const ShaderAttrs& attrs)
{
    m_shaderAttrs = attrs;
    for (std::size_t i = 0; i < m_props.size(); ++i) {
        LayerProp& slot = m_props[i];
        auto entry = m_shaderAttrs.find(i + 1);
        if (entry == m_shaderAttrs.end())
            entry = m_shaderAttrs.find(0);
        if (entry != m_shaderAttrs.end() && slot.prop && slot.prop->prop())
            for (const auto& [attr, value] : entry->second)
                slot.prop->prop()->setShaderAttr(attr, value);
        if (slot.nested)
            slot.nested->setShaderAttrs(m_shaderAttrs);
    }
}

void AniPlayer::setUniformValue(std::size_t slotIndex, double value, std::optional<std::size_t> index)
{
    // The value is stored under the layer number, or under 0 for the whole player, so that
    // applyShader can write it again after a rebuild. A nested player gets no index, so the value
    // reaches all its layers.
    m_shaderAttrs[index.value_or(0)][slotIndex] = value;
    for (std::size_t i = 0; i < m_props.size(); ++i) {
        if (index && *index != i + 1)
            continue;
        LayerProp& slot = m_props[i];
        if (slot.prop && slot.prop->prop())
            slot.prop->prop()->setShaderAttr(slotIndex, value);
        if (slot.nested)
            slot.nested->setUniformValue(slotIndex, value);
    }
}

// ---- events and the queue ----

void AniPlayer::setListener(const std::string& key, PlayerListener callback)
{
    m_callbacks.set(key, std::move(callback));
}

void AniPlayer::setAnimQueue(const std::vector<QueueEntry>& queue)
{
    if (queue.empty())
        return;
    m_aniQueue = queue;
    m_aniQueueIdx = 1;
    playQueueEntry();
}

void AniPlayer::playQueueEntry()
{
    // The queue is emptied before the event, so a listener can set a new one without it being
    // wiped afterwards.
    if (m_aniQueueIdx < 1 || m_aniQueueIdx > m_aniQueue.size()) {
        m_aniQueue.clear();
        m_aniQueueIdx = 0;
        m_animQueueRemineLoop = 0;
        call(EVENT_QUEUE_COMPLETE);
        return;
    }
    // A copy, because setAnim works with a reference to the name while stop listeners of nested
    // players may replace the queue.
    const QueueEntry entry = m_aniQueue[m_aniQueueIdx - 1];
    m_mode = entry.loops == 1 ? Timer::Mode::Normal : Timer::Mode::Continue;
    m_animQueueRemineLoop = entry.loops;
    if (setAnim(entry.name, entry.group.empty() ? std::nullopt : std::optional<std::string>(entry.group))) {
        // Only an entry reached by a run that ended is started here; after setAnimQueue on an idle
        // player, starting is left to the caller. The flag is cleared first, since start runs
        // onTimer, which can come back here.
        if (m_queueOnceEnded && !isBusy()) {
            m_queueOnceEnded = false;
            start();
        }
        return;
    }
    std::fputs("faild\n", stdout);
    std::fflush(stdout);
    queueLoopStep();
}

void AniPlayer::queueLoopStep()
{
    if (m_aniQueue.empty())
        return;
    // A count of 0 or less loops until something else is selected.
    if (m_animQueueRemineLoop <= 0)
        return;
    // Counts finished runs: an entry with 3 loops goes 3, 2, 1, 0 and the next entry begins at the
    // third end.
    if (--m_animQueueRemineLoop == 0) {
        ++m_aniQueueIdx;
        playQueueEntry();
    }
}

// ---- life ----

void AniPlayer::releaseProp(LayerProp& slot)
{
    destroyNestedPlayer(slot);
    std::shared_ptr<DisplayObject> prop = std::move(slot.prop);
    slot.prop.reset();
    slot.deck.reset();
    if (!prop)
        return;
    removeChild(prop);
    // The prop goes back to a neutral state before the hook gets it, so whoever receives it next
    // does not inherit this layer's shader, deck, blend or pose.
    prop->setTouchEnabled(true);
    if (plat::Prop* p = prop->prop()) {
        p->setTextureList(nullptr);
        p->setTexture(nullptr);
        p->setDeck(nullptr);
        p->setShader(nullptr);
        p->reserveAttrs(0);
        p->clearBlend();
        p->clearLinear();
        p->setIndex(1);
        p->setPriority(std::nullopt);
    }
    prop->setLoc(0, 0, 0);
    prop->DisplayObject::setRot(0, 0, 0);
    prop->setScl(1, 1, 1);
    prop->setColor(1, 1, 1, 1);
    prop->setVisible(true);
    AniHelper::destroyObject_(prop);
}

void AniPlayer::reset()
{
    // Stopped directly, so no stop event is sent. The library, the selected animation and its
    // layers stay, and so do the blend and speed settings.
    if (m_timer)
        m_timer->stop();
    m_paused = false;
    setLayer(nullptr);
    clearAttrLink();
    m_propShader = defaultShader();
    m_shaderAttrs.clear();
    for (std::size_t i = 0; i < m_props.size(); ++i) {
        applyShader(m_props[i], i + 1);
        if (m_props[i].nested)
            m_props[i].nested->setShader(m_propShader);
    }
    m_callbacks.clear();
    m_colorMultiply = {};
    m_lastEventIdx = 0;
    m_aniQueue.clear();
    m_aniQueueIdx = 0;
    m_animQueueRemineLoop = 0;
}

void AniPlayer::dispose()
{
    if (isDisposed() || m_disposing)
        return;
    // stop calls listeners, and one of them may call dispose again; the flag ends that second call
    // at the test above.
    m_disposing = true;
    auto keep = self();
    // Comes before reset, which clears the listeners and would swallow the stop event.
    stop();
    reset();
    for (LayerProp& slot : m_props)
        releaseProp(slot);
    m_props.clear();
    m_curName.reset();
    m_curAnimSeconds = 0;
    m_blendSrc.reset();
    m_blendDst.reset();
    m_blendEquation.reset();
    m_propShader.reset();
    m_shaderAttrs.clear();
    m_lib.reset();
    m_textureList.reset();
    if (m_timer) {
        // m_timer is emptied first, so methods that test it do nothing from here on. The listener
        // and owner are removed before the hook gets the timer, so its next user cannot tick this
        // player.
        std::shared_ptr<plat::Timer> timer = std::move(m_timer);
        m_timer.reset();
        timer->stop();
        timer->setSpanListener(nullptr);
        timer->owner.reset();
        AniHelper::destroyObject_(timer);
    }
    Group::dispose();
}

} // namespace norva
