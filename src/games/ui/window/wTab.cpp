/*
 * Shows one of several pages under a row of tabs and slides between them. buildUI makes the start
 * page without a slide and starts it once the window has opened; later a tab click goes through
 * onClickTab to changePage, which makes or finds the page and plays the slide, and endSlide hands
 * over from the old page to the new one. Page indices count from 1, so curIndex 0 means that no
 * page has been shown yet, and the record of an index is pages[index - 1]. pageClass keeps the
 * pages made so far, and m_started names the one now running.
 */
#include "games/ui/window/wTab.h"

#include "games/globals/GlobalVars.h"
#include "games/manager/mgrUI.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norva/util/Executors.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::Value;

// Empties the page list and sets the default frame sizes, so a subclass has to call this before it
// adds its pages or changes a size.
void wTab::initInternal()
{
    wBase::initInternal();
    pages.clear();
    pageClass.clear();
    radioTabs.clear();
    curIndex = 0;
    fullThemeName = "PanelBlack";
    windowW = VIEW_W;
    windowH = VIEW_H;
    topBgX = 0, topBgY = 9, topBgW = 812, topBgH = 38;
    closeBgX = -17, closeBgY = 2, closeBgW = 50, closeBgH = 50;
    closeX = -10, closeY = -4, closeW = 64, closeH = 64;
}

void wTab::buildUI(double startIndex)
{
    wBase::buildUI();
    startProcMsg();
    int start = int(startIndex);
    // The comparison with startIndex catches fractions: 2.5 becomes 2, differs from 2.5 and so
    // opens page 1. With an empty list start is 1 too, but the loop below then makes no tab and no
    // page.
    if (start != startIndex || start < 1 || start > int(pages.size())) {
        norva::Log::w(className() + ": no page", startIndex, "among", double(pages.size()), "- page 1 shown");
        start = 1;
    }

    panelFull = addPanel(*this, fullThemeName, 0, 0, windowW, windowH);
    componentBg = addComponent(*this, 0, 0, windowW, windowH);
    componentTab =
        addComponent(*componentBg, std::floor((windowW - TAB_ROW_W) * 0.5), 0, TAB_ROW_W, TAB_ROW_H);
    componentTab->setName("componentTab");
    // Below the tab row, centred, moved up by 5.
    panelPage = addPanel(*componentBg, "PanelFrame2", std::floor((windowW - PAGE_W) * 0.5), TAB_ROW_H - 5,
                         PAGE_W, PAGE_H);
    (void)addSkinSprite(*panelPage, "pnl_bg_top.png", "top", {topBgX, topBgY, topBgW, topBgH});
    componentPage = addComponent(*panelPage, 0, 0, PAGE_W, PAGE_H);
    (void)addSkinSprite(*panelPage, "btn_bg_close.png", "rightTop", {closeBgX, closeBgY, closeBgW, closeBgH});
    buttonClose = addButton(*panelPage, "ButtonClose", "", 0, 0, closeW, closeH);
    placeAnchored(*buttonClose, *panelPage, "rightTop", {closeX, closeY, closeW, closeH});
    std::weak_ptr<wTab> weak = std::static_pointer_cast<wTab>(selfWindow());
    buttonClose->setEventListener(
        norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event& e) {
            if (auto self = weak.lock(); self && !self->isDisposed() && !self->m_closing)
                self->onClickBack(e);
        }));

    // The row: aligned left, centred vertically.
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int index = int(i) + 1;
        const TabPageRecord& record = pages[i];
        const std::string texture = record.texture.empty() ? "frm_empty.png" : record.texture;
        auto tab = cFilterItem::create(Table::record({{"themeName", Value("RadioTab")},
                                                      {"groupId", Value(TAB_GROUP)},
                                                      {"contentTexture", Value(gSkinPath + texture)}}));
        componentTab->addChild(tab);
        // Tabs stand side by side from the left edge of the row: the third one, i = 2, starts at 2
        // * 170 = 340.
        place(*tab, double(i) * TAB_W, std::floor((TAB_ROW_H - TAB_H) * 0.5), TAB_W, TAB_H);
        tab->setEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak](norva::Event& e) {
                                  if (auto self = weak.lock();
                                      self && !self->isDisposed() && !self->m_closing)
                                      self->onClickTab(e);
                              }));
        radioTabs[index] = tab;
        // curIndex is still 0 here, so changePage only makes the page. Its onStart waits for the
        // opening callback below.
        if (index == start) {
            changePage(index, record.class_);
            tab->setActived(true);
        }
    }

    // If a tab was tapped during the opening and that slide is already over, curIndex names the
    // new page and startPage finds it started, so nothing runs twice.
    setWindowComponentOpenning(componentBg, [weak] {
        auto self = weak.lock();
        // A page switched to meanwhile starts at the end of its slide.
        if (!self || self->isSliding())
            return;
        auto it = self->pageClass.find(self->curIndex);
        if (it != self->pageClass.end())
            self->startPage(it->second);
    });
}

// Returns 0 for a null or foreign object, which cannot be mistaken for a tab because the indices
// begin at 1.
int wTab::indexOfTab(const plat::Object* tab) const
{
    for (const auto& [index, button] : radioTabs)
        if (button.get() == tab)
            return index;
    return 0;
}

void wTab::onClickTab(norva::Event& event)
{
    componentKit::playClickSound();
    auto target = event.target.lock();
    const int index = indexOfTab(target.get());
    if (index == 0 || index == curIndex)
        return;
    // A tab further right brings its page in from the right, one further left from the left. This
    // must be worked out before changePage moves curIndex.
    const int direction = index > curIndex ? 1 : -1;
    changePage(index, pages[std::size_t(index) - 1].class_, direction);
    curIndex = index;
}

void wTab::selectPage(int index)
{
    auto it = radioTabs.find(index);
    if (it == radioTabs.end()) {
        norva::Log::w(className() + ": no tab", index);
        return;
    }
    it->second->setActived(true);
    // onClickTab finds the page through the event's target, so the switch from outside is dressed
    // up as a click on that tab, sound included.
    norva::Event e(norva::Component::EVENT_CLICK);
    e.target = it->second;
    onClickTab(e);
}

std::shared_ptr<TabPage> wTab::makePage(int index, const TabPageClass& makeClass)
{
    if (!makeClass) {
        norva::Log::e(className() + ": page", index, "has no class");
        return nullptr;
    }
    auto params = Table::record({{"parent", Value(std::static_pointer_cast<plat::Object>(componentPage))}});
    if (auto scene = getScene())
        params->set("scene", Value(std::static_pointer_cast<plat::Object>(scene)));
    auto page = makeClass(params);
    if (!page) {
        norva::Log::e(className() + ": page", index, "was not made");
        return nullptr;
    }
    // onCreate runs once per page, before the page is stored. A page that could not be made is not
    // stored, so the next switch to it tries again.
    page->onCreate();
    pageClass[index] = page;
    return page;
}

void wTab::changePage(int index, const TabPageClass& makeClass, int direction)
{
    if (curIndex == 0) {
        (void)makePage(index, makeClass);
        curIndex = index;
        return;
    }
    // Must come before the new page is made visible. Going from 1 to 2 and tapping 1 during the
    // slide, this hides page 1 and starts page 2; only then is page 1 shown again, with page 2 as
    // the one that leaves.
    finishSlide();
    auto oldIt = pageClass.find(curIndex);
    std::shared_ptr<TabPage> oldPage = oldIt == pageClass.end() ? nullptr : oldIt->second;
    auto newIt = pageClass.find(index);
    std::shared_ptr<TabPage> newPage = newIt != pageClass.end() ? newIt->second : makePage(index, makeClass);
    curIndex = index;
    if (!newPage)
        return;
    newPage->setVisible(true);
    const double dir = direction < 0 ? -1 : 1;
    m_slideOld = oldPage;
    m_slideNew = newPage;
    // Kept for finishSlide, which has to put the old page where the slide would have taken it:
    // -VIEW_W when moving to a higher index, VIEW_W when moving to a lower one.
    m_slideOldToX = -VIEW_W * dir;
    std::vector<std::shared_ptr<norva::Animation>> moves;
    if (oldPage) {
        auto out = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(oldPage));
        out->setLoc(0, 0).seekLoc(m_slideOldToX, 0, 0, SLIDE_SECONDS, plat::Ease::EaseIn);
        moves.push_back(out);
    }
    auto in = norva::Animation::create(std::static_pointer_cast<norva::DisplayObject>(newPage));
    in->setLoc(VIEW_W * dir, 0).seekLoc(0, 0, 0, SLIDE_SECONDS, plat::Ease::EaseIn);
    moves.push_back(in);
    // Set directly as well as in the animation, so the page just made visible is off to the side
    // whenever the slide takes its first step.
    newPage->setLoc(VIEW_W * dir, 0);
    m_slide = norva::Animation::create();
    m_slide->parallel(moves);
    playOn(m_slide, [](wBase& w) { static_cast<wTab&>(w).endSlide(); });
}

void wTab::finishSlide()
{
    if (!m_slide)
        return;
    m_slide->stop();
    if (m_slideOld)
        m_slideOld->setLoc(m_slideOldToX, 0);
    if (m_slideNew)
        m_slideNew->setLoc(0, 0);
    // Called by hand, so the hand-over between the pages does not depend on the stopped animation.
    endSlide();
}

void wTab::endSlide()
{
    // The slide's state is moved out and cleared before the page hooks run, so an onDestroy or
    // onStart that switches pages finds no slide in progress.
    auto oldPage = std::move(m_slideOld);
    auto newPage = std::move(m_slideNew);
    // The animation may be inside its own completion: it is let go on the next frame.
    if (m_slide)
        norva::Executors::callLater([keep = m_slide] {});
    m_slide.reset();
    if (oldPage) {
        // A page left before it was started, as can happen during the window's opening, gets no
        // onDestroy here. The page is only hidden and stays in pageClass, so coming back to it
        // runs onStart again but not onCreate.
        if (m_started == oldPage) {
            oldPage->onDestroy();
            m_started.reset();
        }
        oldPage->setVisible(false);
    }
    if (newPage)
        startPage(newPage);
}

void wTab::startPage(const std::shared_ptr<TabPage>& page)
{
    if (!page || m_started == page)
        return;
    // Recorded before onStart, so a call for the same page from inside it returns at once.
    m_started = page;
    page->onStart();
}

void wTab::onClickBack(norva::Event&)
{
    componentKit::playClickSound();
    closeView();
}

void wTab::closeView()
{
    if (m_closing || isDisposed())
        return;
    // Stays set: a second close returns above, and the listeners of the tabs and the close button
    // ignore clicks during the closing animation.
    m_closing = true;
    wBase::closeView();
    setWindowComponentClosing(componentBg);
}

void wTab::dispose()
{
    if (isDisposed())
        return;
    stopProcMsg();
    if (m_slide)
        m_slide->stop();
    m_slide.reset();
    m_slideOld.reset();
    m_slideNew.reset();
    m_started.reset();
    // The pages go with the window's children, each with its final onDestroy.
    auto created = std::move(pageClass);
    pages.clear();
    pageClass.clear();
    radioTabs.clear();
    wBase::dispose();
    // The local map has kept the pages alive through the base's disposal; those that did not go
    // with the window's children are disposed here.
    for (auto& [index, page] : created)
        if (!page->isDisposed())
            page->dispose();
}

} // namespace velkin
