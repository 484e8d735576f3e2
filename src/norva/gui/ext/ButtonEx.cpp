/*
 * Extends the base button with scale animations, a content sprite, skins set in code and pooled
 * shaders. Presses, releases and cancels ask the theme's maker for an animation, which becomes the
 * one running animation; starting another stops it first. A display update tints the content and
 * swaps the shader from styles read through getStyle, where custom skins win. Layout sizes the
 * parts, centres the content and resets the pivot, so that scaling works around the middle.
 * Disposal stops the animation and returns the shader to its pool.
 */
#include "norva/gui/ext/ButtonEx.h"

#include "norva/gui/ext/ButtonAnimThemes.h"
#include "norva/lang/math.h"
#include "norva/util/Logger.h"
#include "norva/util/cTools.h"
#include "platform/Shader.h"

#include <cmath>

namespace norva {

namespace {

// Holds the shared default in a function-local static, so it is built on first use and does not
// depend on the initialisation order of other globals.
ButtonAnimThemePtr& defaultTheme()
{
    static ButtonAnimThemePtr theme = ButtonAnimThemes::bubble();
    return theme;
}

// The lower bound matters when paddings exceed the button: a width of 20 less paddings of 12 and
// 12 gives -4, which becomes 0.
double evenSize(double v)
{
    return std::max(0.0, lmath::even(v));
}

} // namespace

const PropertyTable& ButtonEx::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Button::properties());
        using B = ButtonEx;
        t.on<B>("setAnimTheme",
                [](B& b, const SetterArgs& a) { b.setAnimTheme(a.object<ButtonAnimTheme>(0)); })
            .on<B>("setSoundEnabled", [](B& b, const SetterArgs& a) { b.setSoundEnabled(a.flag(0)); })
            .on<B>("setClickSound", [](B& b, const SetterArgs& a) { b.setClickSound(a.optText(0)); })
            .on<B>("setNormalTexture",
                   [](B& b, const SetterArgs& a) {
                       if (auto p = a.optText(0))
                           b.setNormalTexture(*p);
                   })
            .on<B>("setSelectedTexture",
                   [](B& b, const SetterArgs& a) {
                       if (auto p = a.optText(0))
                           b.setSelectedTexture(*p);
                   })
            .on<B>("setDisabledTexture",
                   [](B& b, const SetterArgs& a) {
                       if (auto p = a.optText(0))
                           b.setDisabledTexture(*p);
                   })
            .on<B>("setContentTexture",
                   [](B& b, const SetterArgs& a) {
                       if (auto p = a.optText(0))
                           b.setContentTexture(*p, a.optText(1), a.flag(2));
                   })
            .on<B>("setContentDisable", [](B& b, const SetterArgs& a) { b.setContentDisable(a.flag(0)); })
            .on<B>("setContentFillParent",
                   [](B& b, const SetterArgs& a) { b.setContentFillParent(a.flag(0)); });
        return t;
    }();
    return table;
}

void ButtonEx::setDefaultAnimTheme(ButtonAnimThemePtr theme)
{
    defaultTheme() = std::move(theme);
}

const ButtonAnimThemePtr& ButtonEx::getDefaultAnimTheme()
{
    return defaultTheme();
}

void ButtonEx::resetState()
{
    defaultTheme() = ButtonAnimThemes::bubble();
}

void ButtonEx::initInternal()
{
    Button::initInternal();
    // The default is copied into the button here, so changing the default later leaves buttons
    // already built as they are.
    m_animTheme = defaultTheme();
    m_runningAnim.reset();
    m_customSkins.clear();
}

void ButtonEx::createChildren()
{
    Button::createChildren();
    // The path may have been set before this point; if the sprite was made along with it, the call
    // returns at once.
    if (m_contentPath)
        createContentSprite();
    if (auto sound = style::flag(*this, "soundEnabled"))
        setSoundEnabled(*sound);
    m_clickSound = style::text(*this, "clickSound");
    // One look through all the theme's states decides whether display updates deal with shaders at
    // all. A single state with a shader is enough, because the other states must then take it off
    // again.
    m_hasShaderStyle = false;
    if (const TablePtr& theme = getTheme())
        theme->forEach([this](const Value&, const Value& state) {
            if (const TablePtr& styles = state.asTable(); styles && styles->has("shader"))
                m_hasShaderStyle = true;
        });
}

std::shared_ptr<TextLabel> ButtonEx::makeLabel(double width, double height)
{
    auto label = Button::makeLabel(evenSize(width), evenSize(height));
    if (auto align = style::twoNames(*this, "textAlign"))
        label->setAlign(align->first, align->second);
    return label;
}

void ButtonEx::placeChildren()
{
    Button::placeChildren();
    const double w = getStoredWidth(), h = getStoredHeight();
    if (const auto& skin = getSkin()) {
        style::setPartSize(*skin, w, h);
        skin->setPos(0, 0);
    }
    // The order is left, top, right, bottom. For a width of 101 with side paddings of 5 and 3,
    // these round to 4 and 2, and the label gets 101 - 6 = 95, rounded down to 94, at x = 4.
    auto pad = style::four(*this, "textPadding").value_or(std::array<double, 4>{0, 0, 0, 0});
    for (double& p : pad)
        p = lmath::even(p);
    if (const auto& label = getLabel()) {
        label->setSize(evenSize(w - pad[0] - pad[2]), evenSize(h - pad[1] - pad[3]));
        label->setPos(pad[0], pad[1]);
    }
    if (m_content) {
        if (m_contentFillParent.value_or(false))
            m_content->setSize(w, h);
        centreContent();
    }
    // The centre moves with the size, so the pivot is set again after each placement.
    setCenterPiv();
}

Value ButtonEx::getStyle(std::string_view key, std::optional<std::string_view> state) const
{
    if (key == "skin") {
        // Without an explicit state the current one is looked up. A state that has no custom skin
        // falls through to the base styles.
        auto it = m_customSkins.find(state.value_or(getCurrentState()));
        if (it != m_customSkins.end())
            return Value(it->second);
    }
    return Button::getStyle(key, state);
}

void ButtonEx::setCustomSkin(const char* state, const std::string& path)
{
    m_customSkins[state] = path;
    invalidateDisplay();
}

void ButtonEx::setContentTexture(const std::string& path, std::optional<std::string> colorFormat,
                                 bool forceNewSize)
{
    m_contentPath = path;
    m_contentFormat = std::move(colorFormat);
    m_contentForceNewSize = forceNewSize;
    if (m_content)
        m_content->setTexture(path, forceNewSize, m_contentFormat);
    else
        createContentSprite();
}

void ButtonEx::setContentDisable(bool disable)
{
    m_contentDisable = disable;
    if (m_content)
        m_content->setTouchEnabled(!disable);
}

void ButtonEx::setContentFillParent(bool fill)
{
    m_contentFillParent = fill;
    if (m_content && fill) {
        m_content->setSize(getStoredWidth(), getStoredHeight());
        centreContent();
    }
}

void ButtonEx::createContentSprite()
{
    if (!m_contentPath || m_content)
        return;
    m_content = Sprite::create();
    // Registered before the texture is set, so that a load finishing at once is noticed too. The
    // sprite's size can change with the loaded texture, which makes the earlier centring stale.
    m_content->addEventListener(TextureDrawable::EVENT_TEXTURE_LOADED,
                                EventCallback::bind(std::static_pointer_cast<ButtonEx>(shared_from_this()),
                                                    [](ButtonEx& b, Event&) { b.centreContent(); }));
    addChild(m_content);
    if (m_contentDisable.value_or(false))
        m_content->setTouchEnabled(false);
    // The content was added after the label and would otherwise cover it.
    if (const auto& label = getLabel())
        label->moveToFront();
    m_content->setTexture(*m_contentPath, m_contentForceNewSize, m_contentFormat);
    if (m_contentFillParent.value_or(false))
        m_content->setSize(getStoredWidth(), getStoredHeight());
    centreContent();
}

void ButtonEx::centreContent()
{
    if (!m_content)
        return;
    // Rounding down keeps the position whole: a content of width 40 in a button of 101 sits at 30,
    // not 30.5. Content larger than the button gets a negative position and sticks out on both
    // sides.
    m_content->setPos(std::floor((getStoredWidth() - m_content->getWidth()) / 2),
                      std::floor((getStoredHeight() - m_content->getHeight()) / 2));
}

void ButtonEx::updateDisplay()
{
    Button::updateDisplay();
    if (m_content)
        style::setPartColour(*m_content, style::colour(*this, "skinColor"));
    if (m_hasShaderStyle)
        applyShader();
}

void ButtonEx::applyShader()
{
    const Value pair = getStyle("shader");
    const TablePtr& t = pair.asTable();
    const bool wanted = pair.isTable() && t && t->at(1).isString() && !t->at(1).asString().empty();
    // An unchanged style keeps the shader it has, instead of trading it with the pool on every
    // display update.
    if (wanted && pair == m_shaderStyle && m_shader)
        return;
    // The old shader goes back before another is taken. Clearing the pointer keeps dispose from
    // returning it a second time.
    if (m_shader) {
        T::mfPutShader(m_shader);
        m_shader.reset();
    }
    m_shaderStyle = Value();
    if (wanted) {
        m_shader = T::mfGetShader(t->at(1).asString(), t->at(2).asTable());
        if (!m_shader)
            Logger::warn(getThemeName() + ":", "no shader", t->at(1).asString(), "for the state",
                         getCurrentState());
        m_shaderStyle = pair;
    } else if (!pair.isNil() && !(pair.isTable() && t && t->empty())) {
        Logger::warn(getThemeName() + ":",
                     "style shader is not a shader name and its uniforms:", toText(pair));
    }
    // Also reached with no shader, so that entering a state without one removes the shader of the
    // state before.
    setShader(m_shader);
}

void ButtonEx::stopRunningAnim()
{
    // Moving the pointer out empties the member before stop runs, so code that stop calls already
    // sees no running animation.
    if (auto running = std::move(m_runningAnim))
        running->stop();
}

void ButtonEx::playAnim(const AnimationPtr& animation)
{
    stopRunningAnim();
    m_runningAnim = animation;
    if (animation)
        animation->play();
}

// The member pointer picks which of the theme's makers to use. The old animation stops even when
// the theme or the maker is missing and nothing new is played.
void ButtonEx::play(const ButtonAnimTheme::Maker ButtonAnimTheme::*phase)
{
    stopRunningAnim();
    if (!m_animTheme || !((*m_animTheme).*phase))
        return;
    if (auto animation = ((*m_animTheme).*phase)(*this))
        playAnim(animation);
}

void ButtonEx::resetScl()
{
    // Stopped first, since an animation still running could overwrite the scale set below.
    stopRunningAnim();
    setScl(1, 1, 1);
}

void ButtonEx::doDownButton()
{
    Button::doDownButton();
    if (m_soundEnabled.value_or(true) && m_clickSound)
        Logger::warn("ButtonEx:doDownButton, the click handler plays the click sound", *m_clickSound);
    play(&ButtonAnimTheme::down);
}

void ButtonEx::doUpButton()
{
    Button::doUpButton();
    play(&ButtonAnimTheme::up);
}

void ButtonEx::doCancelButton()
{
    // Calls the base release directly: this class's own doUpButton would start the release
    // animation as well.
    Button::doUpButton();
    play(&ButtonAnimTheme::cancel);
}

void ButtonEx::touchMoveHandler(Event& e)
{
    Component::touchMoveHandler(e);
    if (!takeTouchLeave(e))
        return;
    // A cancel listener may let go of the button, so it is kept alive until the dispatch returns.
    auto keep = shared_from_this();
    if (!isToggle())
        doCancelButton();
    dispatchButtonEvent(EVENT_CANCEL);
}

void ButtonEx::touchCancelHandler(Event& e)
{
    Component::touchCancelHandler(e);
    if (!m_touching)
        return;
    // The touch is released before the cancel is announced, so a listener finds the button no
    // longer held.
    releaseTouch();
    auto keep = shared_from_this();
    if (!isToggle())
        doCancelButton();
    dispatchButtonEvent(EVENT_CANCEL);
}

void ButtonEx::enabledChangedHandler(Event& e)
{
    // Read before the base handler runs, because that handler may end the press and with it the
    // selected state.
    const bool held = isSelected();
    Button::enabledChangedHandler(e);
    if (held && !isEnabled())
        play(&ButtonAnimTheme::cancel);
}

void ButtonEx::dispose()
{
    if (isDisposed())
        return;
    stopRunningAnim();
    if (m_shader) {
        T::mfPutShader(m_shader);
        m_shader.reset();
    }
    Button::dispose();
}

} // namespace norva
