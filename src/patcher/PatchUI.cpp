/*
 * Builds and updates the patch screen and, after an exception, turns the next press into the end
 * of the application. initialize creates the view and its children; the setters then write to the
 * labels and the bar, and do nothing to them while they do not exist. The view can be disposed
 * from outside along with its scene, so the setters test for that first and let go of the whole
 * screen through dropScreen. The exception flag and the last tip live apart from the view and
 * outlast it.
 */
#include "patcher/PatchUI.h"

#include "config.h"
#include "norva/core/Application.h"
#include "norva/core/Guard.h"
#include "norva/core/Services.h"
#include "norva/display/Scene.h"
#include "norva/display/Sprite.h"
#include "norva/display/TextLabel.h"
#include "norva/gui/Component.h"
#include "norva/gui/View.h"
#include "norva/layout/LayoutConfig.h"
#include "norva/layout/RelativeLayout.h"
#include "norva/manager/FontManager.h"
#include "norva/util/Logger.h"
#include "patcher/cPatchBar.h"
#include "platform/Input.h"
#include "platform/TextStyle.h"

#include <algorithm>
#include <memory>

namespace velkin {

namespace {

// When no layout config can be made from the settings, the child simply keeps the one it has.
void configure(norva::DisplayObject& child, const norva::Params& settings)
{
    if (auto cfg = norva::LayoutConfig::create(settings))
        child.setLayoutConfig(norva::Value(cfg));
}

// Colour parts run from 0 to 255. Only the sign of br decides whether there is a second colour; bg
// and bb are not tested.
struct StyleRow {
    const char* name;
    int r, g, b;
    int br, bg, bb; // negative: no second colour
    double size;
};

// The names serve as markup tags: "<downTip>", "<downInfo>" and "<ver>" in the label texts below
// must match these rows.
constexpr StyleRow STYLES[] = {
    {"number12", 255, 255, 255, 0, 0, 0, 12},
    {"downInfo", 0, 0, 0, -1, -1, -1, 20},
    {"downTip", 255, 255, 255, 0, 0, 0, 24},
    {"ver", 255, 255, 255, 0, 0, 0, 20},
};

} // namespace

PatchUI& PatchUI::get()
{
    return norva::Services::get<PatchUI>();
}

void PatchUI::registerTextStyles()
{
    auto font = norva::FontManager::get().getSystemFont();
    for (const StyleRow& row : STYLES) {
        auto style = plat::TextStyle::create();
        style->setFont(font);
        style->setSize(row.size);
        // Dividing by 255.0 maps the parts to 0..1 and avoids integer division, which would turn
        // every value below 255 into 0.
        style->setColor(row.r / 255.0, row.g / 255.0, row.b / 255.0);
        if (row.br >= 0)
            style->setSecondColor(row.br / 255.0, row.bg / 255.0, row.bb / 255.0);
        plat::StyleRegistry::get().set(row.name, style);
    }
}

// The children hang on each other by name: the download label is placed against "labelTip" and the
// bar against "labelDownloadInfo". Renaming one means changing the "relative" entry that points to
// it.
void PatchUI::initialize()
{
    registerTextStyles();
    m_view = norva::View::create();
    const double w = m_view->getWidth(), h = m_view->getHeight();

    auto background = norva::Sprite::create(std::string(BACKGROUND));
    // Left out of the layout, so the fixed position set next is what places it. It is added first,
    // ahead of the container.
    background->setIncludeLayout(false);
    background->setPos(0, 0);
    m_view->addChild(background);

    // The container takes the view's full size, so anchors such as "bottom" and "rightBottom"
    // refer to the whole view.
    m_container = norva::Component::create(norva::Table::record({{"size", norva::Table::list({w, h})}}));
    m_container->setLayout(norva::RelativeLayout::create(norva::Table::record({{"gap", norva::Table::list({10, 10})}})));
    m_view->addChild(m_container);

    m_labelTip = norva::TextLabel::create();
    m_labelTip->setName(std::string("labelTip"));
    m_labelTip->setAlign("center", "center");
    configure(*m_labelTip, norva::Table::record({{"anchor", "bottom"}, {"height", 30}, {"pos", norva::Table::list({0, -10})}}));
    m_container->addChild(m_labelTip);

    m_labelDownloadInfo = norva::TextLabel::create();
    m_labelDownloadInfo->setName(std::string("labelDownloadInfo"));
    m_labelDownloadInfo->setAlign("center", "center");
    configure(*m_labelDownloadInfo,
              norva::Table::record({{"height", 30}, {"relative", norva::Table::list({"labelTip", "top", "center"})}}));
    m_container->addChild(m_labelDownloadInfo);

    m_progBar = cPatchBar::create(norva::Table::record({{"size", norva::Table::list({BAR_WIDTH, BAR_HEIGHT})}}));
    m_progBar->setName(std::string("progBar"));
    configure(*m_progBar, norva::Table::record({{"relative", norva::Table::list({"labelDownloadInfo", "top", "center"})}}));
    m_progBar->setValue(0, 100);
    m_container->addChild(m_progBar);

    auto version = norva::TextLabel::create();
    version->setName(std::string("labelVersion"));
    version->setAlign("right", "bottom");
    version->setFormatText("<ver>当前版本：%s</>", {norva::Value(config::get().APK_VER_NAME)});
    configure(*version, norva::Table::record({{"anchor", "rightBottom"}, {"height", 30}}));
    m_container->addChild(version);
}

// All five pointers go together, so no setter can reach a label of a view that is gone. A new
// screen needs another initialize.
void PatchUI::dropScreen()
{
    m_view.reset();
    m_container.reset();
    m_labelTip.reset();
    m_labelDownloadInfo.reset();
    m_progBar.reset();
}

// A view disposed with its former scene is dropped, not moved; a null scene leaves the view where
// it is.
void PatchUI::setScene(const std::shared_ptr<norva::Scene>& scene)
{
    if (m_view && m_view->isDisposed())
        dropScreen();
    if (m_view && scene)
        m_view->setScene(scene);
}

// The text is stored, logged and passed to the observer even without a screen. Once an exception
// has been shown the label is left alone, so a late tip cannot cover the red message.
void PatchUI::setTip(const std::string& text)
{
    m_lastTip = text;
    norva::Logger::info("PatchUI", "tip:", text);
    if (m_tipObserver)
        norva::guard("patch screen tip", [&] { m_tipObserver(text); });
    if (m_view && m_view->isDisposed())
        dropScreen();
    if (m_labelTip && !m_inException)
        m_labelTip->setFormatText("<downTip>%s</>", {norva::Value(text)});
}

void PatchUI::setDownloadInfo(const std::string& text)
{
    if (m_view && m_view->isDisposed())
        dropScreen();
    if (m_labelDownloadInfo)
        m_labelDownloadInfo->setFormatText("<downInfo>%s</>", {norva::Value(text)});
}

// The fraction is not clamped here: 0.25 becomes 25 of 100, and 1.2 would be passed on as 120.
void PatchUI::setProgress(double fraction)
{
    if (m_view && m_view->isDisposed())
        dropScreen();
    if (m_progBar)
        m_progBar->setValue(100 * fraction, 100);
}

void PatchUI::hide()
{
    if (m_view && !m_view->isDisposed())
        m_view->hide();
}

void PatchUI::show()
{
    if (m_view && !m_view->isDisposed())
        m_view->show();
}

// May be called repeatedly: each call replaces the red text, but only the first one takes over the
// input. The observer gets the text without the exit prompt, and m_lastTip keeps the last ordinary
// tip.
void PatchUI::onException(const std::string& text)
{
    const bool first = !m_inException;
    // Set before the observer runs, so a tip it sets in turn no longer reaches the label.
    m_inException = true;
    norva::Logger::error("PatchUI", "exception:", text);
    if (m_exceptionObserver)
        norva::guard("patch screen exception", [&] { m_exceptionObserver(text); });
    if (m_view && m_view->isDisposed())
        dropScreen();
    if (m_labelTip)
        m_labelTip->setFormatText("<downTip><c:cc0000>%s</></>", {norva::Value(text + EXIT_PROMPT)});
    if (first)
        takeOverInput();
}

void PatchUI::takeOverInput()
{
    plat::Input& in = plat::Input::get();
    // The next press ends the application; nothing reaches the scene any more.
    auto leave = [] {
        norva::Logger::info("PatchUI", "touch after the exception: the application ends");
        norva::Application::get().exit(0);
    };
    // At least one of the two branches runs. A device with touch and no pointer handler gets only
    // the first, one without touch or a touch handler only the second; when touch is present and a
    // pointer handler is bound, both are replaced.
    if (in.hasTouch() || in.touchBound()) {
        in.setTouchCallback([leave](plat::TouchPhase phase, int, double, double, int) {
            // Only a new press counts, so lifting a finger already down when the exception came
            // does not end the application.
            if (phase == plat::TouchPhase::Down)
                leave();
        });
    }
    if (!in.hasTouch() || in.pointerBound()) {
        in.setPointerButtonCallback([leave](bool down) {
            if (down)
                leave();
        });
        // An empty handler takes the place of the earlier one, so movement is swallowed as well.
        in.setPointerMoveCallback([](double, double) {});
    }
}

} // namespace velkin
