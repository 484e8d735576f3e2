/*
 * Binds a record array to a small pool of recycled slots and keeps the pool under the visible part
 * of the scroller. Construction settings fill the grid first, then initComponent sizes the panel,
 * builds the slots and locks those settings. setDatas stores the records, derives the record grid
 * and binds the slots; later scroll updates move slots to new places and bind them again through
 * the same ListSlot::setData. Binding runs the owner's creator, resetter and setter, which may
 * dispose the panel, so the binding paths hold a reference to the panel and many check for
 * disposal between steps.
 */
#include "norva/gui/ListPanel.h"

#include "norva/core/Guard.h"
#include "norva/gui/ListItem.h"
#include "norva/util/Executors.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace norva {

namespace {

// Tables match by identity, not by content: two tables with the same fields are different records.
// Other values match by ==. ListPanel::setData uses this to find the slots that show the replaced
// record.
bool sameRecord(const Value& a, const Value& b)
{
    if (a.isTable() || b.isTable())
        return a.asTable() == b.asTable();
    return a == b;
}

// A whole number of at least 1, or nothing.
std::optional<int> countOf(const Value& v)
{
    if (!v.isNumber())
        return std::nullopt;
    const double n = v.asNumber();
    // The range is checked before the cast, because converting NaN or a double outside int's range
    // is undefined. 3.0 gives 3, while 0, 2.5 and 100001 give nothing.
    if (!std::isfinite(n) || n < 1 || n > 100000 || n != std::floor(n))
        return std::nullopt;
    return static_cast<int>(n);
}

// Accepts just the sides that belong to the asked axis and turns the rest into the centre.
// ALIGN_TOP (4) given for the horizontal axis therefore returns ALIGN_CENTER (1), as does an
// unknown text.
int alignOf(const Value& v, bool horizontal)
{
    if (v.isNumber()) {
        const double n = v.asNumber();
        if (horizontal && (n == ListPanel::ALIGN_LEFT || n == ListPanel::ALIGN_RIGHT))
            return static_cast<int>(n);
        if (!horizontal && (n == ListPanel::ALIGN_TOP || n == ListPanel::ALIGN_BOTTOM))
            return static_cast<int>(n);
        return ListPanel::ALIGN_CENTER;
    }
    if (v.isString()) {
        const std::string& s = v.asString();
        if (horizontal && s == "left")
            return ListPanel::ALIGN_LEFT;
        if (horizontal && s == "right")
            return ListPanel::ALIGN_RIGHT;
        if (!horizontal && s == "top")
            return ListPanel::ALIGN_TOP;
        if (!horizontal && s == "bottom")
            return ListPanel::ALIGN_BOTTOM;
    }
    return ListPanel::ALIGN_CENTER;
}

} // namespace

// ---- the slot ----

void ListSlot::setData(const Value& record)
{
    // The record is kept even when no widget can be made, because the panel later compares it to
    // find the slots to rebind and getWidgets skips slots whose record is nil.
    data = record;
    auto panel = listPanel.lock();
    if (!panel || panel->isDisposed())
        return;
    if (record.isNil()) {
        // The widget is hidden and kept, so the slot can show it again without asking the creator.
        // The resetter and setter do not run for an empty place.
        if (ui)
            ui->setVisible(false);
        return;
    }
    // The creator runs when the slot has no widget yet. If it gives none, ui stays null and the
    // next record bound here asks again. The size is set just this once, which is enough because
    // the item size cannot change after the slots are built.
    if (!ui) {
        ui = panel->callCreator(id);
        if (ui) {
            if (auto* r = dynamic_cast<Resizable*>(ui.get()))
                r->setSize(panel->m_grid.itemWidth, panel->m_grid.itemHeight);
            ui->setPos(x, y);
            if (auto s = scroller.lock())
                s->addChild(ui);
        }
    }
    if (!ui)
        return;
    ui->setVisible(true);
    // The order matters: the old press goes first, then the resetter clears what the previous
    // record left, then the setter fills in the new one. A setter run before the resetter would
    // have its work wiped.
    if (auto* item = dynamic_cast<ListItem*>(ui.get()))
        item->onSlotRebound();
    panel->callResetter(ui);
    panel->callSetter(ui, record);
    // The setter is the owner's code and may have disposed the panel; the local pointer keeps the
    // object alive for this check, but a disposed panel announces nothing.
    if (!panel->isDisposed())
        panel->announceUnload(record);
}

void ListSlot::updateData()
{
    auto panel = listPanel.lock();
    setData(panel ? panel->getData(col, row) : Value());
}

void ListSlot::updatePos()
{
    auto panel = listPanel.lock();
    if (!panel)
        return;
    // The position is stored in the slot as well as on the widget, so a widget made later by
    // setData starts at the right place.
    std::tie(x, y) = panel->getItemPos(col, row);
    if (ui)
        ui->setPos(x, y);
}

// ---- the panel ----

const PropertyTable& ListPanel::properties()
{
    static const PropertyTable table = [] {
        PropertyTable t(&Panel::properties());
        using L = ListPanel;
        t.on<L>("setItemMode",
                [](L& l, const SetterArgs& a) { l.setItemMode(a.number(0), a.number(1), a.value(2)); })
            .on<L>("setItemConfig",
                   [](L& l, const SetterArgs& a) {
                       // A missing width or height falls back to the current one, so a call can
                       // change one of them and leave the other.
                       l.setItemConfig(a.number(0, l.m_grid.itemWidth), a.number(1, l.m_grid.itemHeight),
                                       a.number(2), a.number(3));
                   })
            .on<L>("setItemSize",
                   [](L& l, const SetterArgs& a) {
                       l.setItemSize(a.number(0, l.m_grid.itemWidth), a.number(1, l.m_grid.itemHeight));
                   })
            .on<L>("setItemGap", [](L& l, const SetterArgs& a) { l.setItemGap(a.number(0), a.number(1)); })
            .on<L>("setItemCallback",
                   [](L& l, const SetterArgs& a) {
                       l.setItemCallback(a.value(0), a.value(1), a.value(2), a.value(3));
                   })
            .on<L>("setFlipConfig",
                   [](L& l, const SetterArgs& a) { l.setFlipConfig(a.number(0), a.number(1)); })
            .on<L>("setMinFlipForce",
                   [](L& l, const SetterArgs& a) {
                       if (auto v = a.optNumber(0))
                           l.setMinFlipForce(*v);
                   })
            .on<L>("setBounceEnabled", [](L& l, const SetterArgs& a) { l.setBounceEnabled(a.flag(0)); })
            .on<L>("setAutoFitEnabled", [](L& l, const SetterArgs& a) { l.setAutoFitEnabled(a.flag(0)); })
            .on<L>("setPanelAlign",
                   [](L& l, const SetterArgs& a) { l.setPanelAlign(a.value(0), a.value(1)); })
            .on<L>("setPagedKey", [](L& l, const SetterArgs& a) {
                l.setPagedKey(a.optText(0).value_or("__unload"), a.optText(1).value_or("__index"));
            });
        return t;
    }();
    return table;
}

void ListPanel::initInternal()
{
    Panel::initInternal();
    setThemeName("PanelEmpty");
    setTouchEnabled(false);
    m_grid = ListGrid{};
    m_panelHorizonAlign = m_panelVerticalAlign = ALIGN_CENTER;
    m_activeWidth = m_activeHeight = 10;
    m_minFlipForce = 1;
}

void ListPanel::initComponent(const Params& params)
{
    // Paging decides which scroller the children get.
    if (params) {
        if (const TablePtr& flip = params->get("flipConfig").asTable()) {
            m_grid.paged = true;
            m_grid.pageHGap = flip->at(1).asNumber(0);
            m_grid.pageVGap = flip->at(2).asNumber(0);
        }
        // Read here for the same reason as the paging: createChildren passes the force to the flip
        // scroller as it makes it.
        if (const Value& force = params->get("minFlipForce"); force.isNumber())
            m_minFlipForce = force.asNumber();
    }
    Panel::initComponent(params);
    // setItemMode sets the flag only for an accepted mode, so a mode refused for bad counts ends
    // up with this fallback as well as a mode that was not given.
    if (!m_modeGiven) {
        Logger::error(
            "ListPanel: an item mode {columns, rows, mode} is needed; one column, one row vertical");
        setItemMode(1, 1, Value(MODE_VERTICAL));
    }
    if (!getParent())
        Logger::error("ListPanel: a list panel needs its parent (the key parent)");
    // The active size must be known before the panel is placed, and the grid must be final before
    // the slots take their places from it. m_built comes last: it makes the construction settings
    // refuse changes and lets onUpdateScroll start recycling.
    updateActiveArea();
    updatePosInParent();
    buildSlots();
    m_built = true;
}

void ListPanel::createChildren()
{
    Panel::createChildren();
    auto me = std::static_pointer_cast<ListPanel>(shared_from_this());
    const Params p = Table::record({{"parent", Value(std::static_pointer_cast<DisplayObject>(me))}});
    if (m_grid.paged) {
        auto flip = FlipScroller::create(p);
        flip->setMinFlipForce(m_minFlipForce);
        flip->addEventListener(FlipScroller::EVENT_FLIP_PAGE_CHANGED,
                               EventCallback::member(me, &ListPanel::onFlipPageChanged));
        m_scroller = flip;
    } else {
        m_scroller = Scroller::create(p);
    }
    m_scroller->addEventListener(Scroller::EVENT_BEGIN_SCROLLING,
                                 EventCallback::member(me, &ListPanel::onBeginScrolling));
    m_scroller->addEventListener(Scroller::EVENT_UPDATE_SCROLL,
                                 EventCallback::member(me, &ListPanel::onUpdateScroll));
    // The sentinels mark the near and far corners of the content. The first stays at the origin
    // and onUpdateItemCount moves the second to the end of the record grid, so the full extent is
    // marked although only the pool's widgets exist.
    m_sentinel1 = Sprite::create();
    m_sentinel2 = Sprite::create();
    m_sentinel1->setParent(m_scroller);
    m_sentinel2->setParent(m_scroller);
    m_sentinel1->setLoc(0, 0);
    m_sentinel2->setLoc(10, 10);
}

bool ListPanel::refuseAfterBuild(const char* what) const
{
    // The pool's size and the slots' places are taken from the grid once, in buildSlots. Changing
    // the grid afterwards would leave the two out of step, so callers return when this gives true.
    if (!m_built)
        return false;
    Logger::error("ListPanel:",
                  std::string(what) + ", a construction setting cannot change once the slots are built");
    return true;
}

// ---- settings ----

void ListPanel::setItemMode(double columns, double rows, const Value& mode)
{
    if (refuseAfterBuild("setItemMode"))
        return;
    const auto c = countOf(Value(columns)), r = countOf(Value(rows));
    if (!c || !r) {
        Logger::error("ListPanel:setItemMode, columns and rows must be whole numbers from 1:", columns, rows);
        return;
    }
    const bool horizontal = (mode.isNumber() && mode.asNumber() == MODE_HORZION) ||
                            (mode.isString() && mode.asString() == "horizon");
    m_modeGiven = true;
    m_grid.setMode(*c, *r, horizontal);
    // Before createChildren there is no scroller to set. Once there is one, only the axis of the
    // list's direction may scroll.
    if (m_scroller) {
        m_scroller->setHScrollEnabled(horizontal);
        m_scroller->setVScrollEnabled(!horizontal);
    }
    updateFlipSize();
}

void ListPanel::setItemConfig(double width, double height, double horizontalGap, double verticalGap)
{
    if (refuseAfterBuild("setItemConfig"))
        return;
    // Each part checks its own values, so a refused size does not stop valid gaps from being
    // applied.
    setItemSize(width, height);
    setItemGap(horizontalGap, verticalGap);
}

void ListPanel::setItemSize(double width, double height)
{
    if (refuseAfterBuild("setItemSize"))
        return;
    if (!std::isfinite(width) || !std::isfinite(height) || width < 0 || height < 0) {
        Logger::error("ListPanel:setItemSize, a widget size must be finite and not negative:", width, height);
        return;
    }
    m_grid.itemWidth = width;
    m_grid.itemHeight = height;
    updateFlipSize();
}

void ListPanel::setItemGap(double horizontal, double vertical)
{
    if (refuseAfterBuild("setItemGap"))
        return;
    // Unlike sizes, gaps may be negative, which draws neighbouring places closer together.
    if (!std::isfinite(horizontal) || !std::isfinite(vertical)) {
        Logger::error("ListPanel:setItemGap, the gaps must be finite");
        return;
    }
    m_grid.hGap = horizontal;
    m_grid.vGap = vertical;
    updateFlipSize();
}

void ListPanel::setFlipConfig(double horizontalGap, double verticalGap)
{
    // The scroller's type was chosen in createChildren, so paging cannot be switched on any more.
    // On a list that is already paged the call is ignored without a log and the page gaps stay.
    if (m_built) {
        if (!m_grid.paged)
            Logger::error("ListPanel:setFlipConfig, paging is a construction setting");
        return;
    }
    m_grid.paged = true;
    m_grid.pageHGap = std::isfinite(horizontalGap) ? horizontalGap : 0;
    m_grid.pageVGap = std::isfinite(verticalGap) ? verticalGap : 0;
    updateFlipSize();
}

void ListPanel::setPanelAlign(const Value& horizontal, const Value& vertical)
{
    m_panelHorizonAlign = alignOf(horizontal, true);
    m_panelVerticalAlign = alignOf(vertical, false);
    updateFlipSize();
    // Alignment only moves the panel inside its parent and leaves the slots alone, so it may
    // change at any time. Before the build, initComponent does the placing.
    if (m_built)
        updatePosInParent();
}

void ListPanel::setItemCallback(const Value& creator, const Value& setter, const Value& source,
                                const Value& resetter)
{
    if (!creator.isNil() && !creator.isFunction())
        Logger::error("ListPanel:setItemCallback, the creator is not a function");
    // A creator that is no function is still stored; callCreator refuses it when a slot needs a
    // widget. Resetting m_creatorWarned lets the new creator log its own first failure.
    m_creator = creator;
    m_setter = setter;
    m_source = WeakValue(source);
    m_resetter = resetter;
    m_creatorWarned = false;
}

void ListPanel::setMinFlipForce(double force)
{
    m_minFlipForce = force;
    // With no scroller yet the cast gives null and the stored force waits for createChildren; a
    // plain scroller is skipped the same way.
    if (auto* flip = dynamic_cast<FlipScroller*>(m_scroller.get()))
        flip->setMinFlipForce(force);
}

void ListPanel::setBounceEnabled(bool on)
{
    if (!m_scroller)
        return;
    m_scroller->setHBounceEnabled(on);
    m_scroller->setVBounceEnabled(on);
}

void ListPanel::setAutoFitEnabled(bool on)
{
    m_autoFitEnabled = on;
}

void ListPanel::setPagedKey(const std::string& unloadKey, const std::string& indexKey)
{
    m_pagedKeyUnload = unloadKey;
    m_pagedKeyIndex = indexKey;
}

std::pair<double, double> ListPanel::getFlipSize() const
{
    if (auto* flip = dynamic_cast<FlipScroller*>(m_scroller.get()))
        return flip->getFlipSize();
    return {0, 0};
}

// ---- geometry ----

void ListPanel::updateFlipSize()
{
    auto* flip = dynamic_cast<FlipScroller*>(m_scroller.get());
    if (!m_grid.paged || !flip)
        return;
    const auto [w, h] = m_grid.pageSize();
    flip->setFlipSize(w, h);
}

void ListPanel::updateActiveArea()
{
    std::tie(m_activeWidth, m_activeHeight) = m_grid.activeSize();
}

void ListPanel::updatePosInParent()
{
    auto p = getParent();
    if (!p)
        return;
    double pw = p->getWidth(), ph = p->getHeight();
    if (p->isGroup()) {
        pw = static_cast<const Group&>(*p).getStoredWidth();
        ph = static_cast<const Group&>(*p).getStoredHeight();
    }
    // The panel is never larger than its parent, and what is left over is shared out by the
    // alignment. An active area of 300 by 500 in a parent of 400 by 400 gives a panel of 300 by
    // 400, at x 50 when centred, 0 when left and 100 when right; y is 0 in every case.
    const double w = std::min(m_activeWidth, pw), h = std::min(m_activeHeight, ph);
    setSize(w, h);
    double x = (pw - w) / 2, y = (ph - h) / 2;
    if (m_panelHorizonAlign == ALIGN_LEFT)
        x = 0;
    else if (m_panelHorizonAlign == ALIGN_RIGHT)
        x = pw - w;
    if (m_panelVerticalAlign == ALIGN_TOP)
        y = 0;
    else if (m_panelVerticalAlign == ALIGN_BOTTOM)
        y = ph - h;
    setPos(x, y);
}

std::pair<double, double> ListPanel::getItemPos(int col, int row) const
{
    return m_grid.itemPos(col, row);
}

int ListPanel::getDataIndex(int col, int row) const
{
    return m_grid.dataIndex(col, row);
}

std::pair<int, int> ListPanel::getCoordByIndex(int index) const
{
    return m_grid.coordByIndex(index);
}

Value ListPanel::getData(int col, int row) const
{
    // The spare line can lie outside the record grid when there are few records, so a slot's place
    // is not always a valid one. Such a place gives nil, which hides the slot's widget.
    if (!m_datas || col < 1 || row < 1 || col > m_grid.maxCols || row > m_grid.maxRows)
        return Value();
    const int index = getDataIndex(col, row);
    // The last line or page may be only partly filled: with 7 records in a grid of 9 places,
    // indexes 8 and 9 give nil. The count is the one taken by setDatas, so records added to the
    // table later do not show until setDatas runs again.
    if (index < 1 || index > m_itemCount)
        return Value();
    return m_datas->at(static_cast<std::size_t>(index));
}

// ---- slots ----

void ListPanel::buildSlots()
{
    auto me = std::static_pointer_cast<ListPanel>(shared_from_this());
    // Slots start without widgets, and the creator first runs when records are bound. Each slot
    // refers to the panel weakly, because the panel owns the pool and a strong reference back
    // would keep both alive.
    m_pool.build(m_grid, [&](int id, int col, int row) {
        auto slot = std::make_shared<ListSlot>();
        slot->listPanel = me;
        slot->scroller = m_scroller;
        slot->id = id;
        slot->col = col;
        slot->row = row;
        std::tie(slot->x, slot->y) = getItemPos(col, row);
        return slot;
    });
}

int ListPanel::getSlotId(const DisplayObject& widget) const
{
    for (const auto& slot : m_pool.slots())
        if (slot->ui.get() == &widget)
            return slot->id;
    return 0;
}

std::size_t ListPanel::getWidgetCount() const
{
    return static_cast<std::size_t>(std::count_if(m_pool.slots().begin(), m_pool.slots().end(),
                                                  [](const ListSlotPtr& s) { return s->ui != nullptr; }));
}

void ListPanel::setItemCount(std::optional<double> count)
{
    double n = count.value_or(0);
    if (!std::isfinite(n) || n < 0)
        n = 0;
    // The cap is applied before the cast, since a double beyond int's range has no defined
    // conversion. A missing, negative or non-finite count has already become 0.
    m_itemCount = static_cast<int>(std::min(n, static_cast<double>(std::numeric_limits<int>::max() / 4)));
    onUpdateItemCount();
}

void ListPanel::onUpdateItemCount()
{
    m_grid.setCount(m_itemCount);
    m_sentinel1->setLoc(0, 0);
    auto [cx, cy] = getItemPos(m_grid.maxCols, m_grid.maxRows);
    // Adding one widget size to the last place's position gives the far corner of the content: a
    // last place at (0, 450) with widgets of 100 by 50 gives (100, 500).
    cx += m_grid.itemWidth;
    cy += m_grid.itemHeight;
    m_sentinel2->setLoc(cx, cy);
    const auto [sx, sy] = m_scroller->getScrollPos();
    // Scroll offsets go negative as the list moves on. After a shrink the old offset can lie past
    // the new corner: with sy at -700 and cy at 500, 500 is less than 700 and the list scrolls
    // back.
    if (cx < -sx || cy < -sy)
        m_scroller->scrollTo(-cx, -cy);
    if (m_grid.paged) {
        // The page counts are announced each time the count is set, even when they come out the
        // same as before.
        std::tie(m_hFlipMaxPage, m_vFlipMaxPage) = m_grid.pageCounts();
        auto e = Event::create(EVENT_FLIP_MAXPAGE_CHANGED);
        e->setField("hMaxPage", m_hFlipMaxPage);
        e->setField("vMaxPage", m_vFlipMaxPage);
        dispatchEvent(e);
    }
}

void ListPanel::cancelLazy()
{
    // The running loop holds the generation it started with and ends itself when it sees another
    // one, so no handle to it is needed.
    ++m_lazyGeneration;
    m_lazyRunning = false;
}

void ListPanel::bindAll()
{
    // A callback may drop the last reference to the panel or dispose it. The reference keeps the
    // object valid, and the loop stops at the first slot after a disposal.
    auto keep = shared_from_this();
    for (std::size_t i = 0; i < m_pool.slots().size() && !isDisposed(); ++i)
        m_pool.slots()[i]->updateData();
}

void ListPanel::setDatas(const TablePtr& records, bool lazy)
{
    if (!records) {
        Logger::error("ListPanel:setDatas, the records must be a table");
        return;
    }
    if (isDisposed())
        return;
    auto keep = shared_from_this();
    cancelLazy();
    // The records must be in place before the count is set, because setting it can scroll the
    // list, and slots bound by that scroll read m_datas.
    m_datas = records;
    setItemCount(static_cast<double>(records->length()));
    if (lazy) {
        m_lazyRunning = true;
        const std::uint64_t generation = m_lazyGeneration;
        std::weak_ptr<ListPanel> weak = std::static_pointer_cast<ListPanel>(shared_from_this());
        // The position is shared through a pointer because the lambda's own captures are
        // read-only. Returning true ends the loop: with 6 slots the first five calls return false,
        // and the sixth binds the last slot, clears m_lazyRunning and returns true.
        auto next = std::make_shared<std::size_t>(0);
        Executors::callLoop([weak, generation, next] {
            auto l = weak.lock();
            if (!l || l->isDisposed() || l->m_lazyGeneration != generation)
                return true;
            const auto& slots = l->m_pool.slots();
            if (*next < slots.size())
                slots[(*next)++]->updateData();
            if (*next >= l->m_pool.slots().size()) {
                l->m_lazyRunning = false;
                return true;
            }
            return false;
        });
    } else {
        bindAll();
    }
    // The callbacks run by bindAll may have disposed the panel, and then its scroller must not be
    // laid out.
    if (isDisposed())
        return;
    m_scroller->updateLayout();
    if (m_autoFitEnabled)
        m_scroller->fitEnable();
}

void ListPanel::setData(int index, const Value& record)
{
    if (!m_datas) {
        Logger::error("ListPanel:setData, no records are bound (setDatas first)");
        return;
    }
    // The old record is copied before it is overwritten, because the slots are found by comparing
    // with it. An index that holds no record is left alone, so this replaces records and does not
    // append them.
    const Value old = m_datas->at(static_cast<std::size_t>(std::max(index, 0)));
    if (old.isNil())
        return;
    m_datas->set(Value(index), record);
    auto keep = shared_from_this();
    for (const auto& slot : m_pool.slots())
        if (sameRecord(slot->data, old))
            slot->setData(record);
}

void ListPanel::setDataByField(const Value& record, const std::string& field, const Value& value)
{
    if (record.isNil() || value.isNil())
        return;
    if (!m_datas) {
        Logger::error("ListPanel:setDataByField, no records are bound (setDatas first)");
        return;
    }
    for (std::size_t i = 1; i <= m_datas->length(); ++i) {
        // Replaces the whole record, not the field, and stops at the first match: with field "id"
        // and value 7, only the first table whose id is 7 gives way to the new record. Records
        // that are not tables are passed over.
        if (const TablePtr& t = m_datas->at(i).asTable(); t && t->get(field) == value) {
            setData(static_cast<int>(i), record);
            return;
        }
    }
}

void ListPanel::refreshButton()
{
    if (!m_datas) {
        Logger::error("ListPanel:refreshButton, no records are bound (setDatas first)");
        return;
    }
    // Suits records that were edited in place, since each slot reads its place again. The record
    // count and the scroll range stay as setDatas left them.
    bindAll();
}

void ListPanel::cancelActived()
{
    for (const auto& slot : m_pool.slots())
        if (auto* item = dynamic_cast<ListItem*>(slot->ui.get()))
            item->onListCancelActived();
}

std::vector<DisplayObjectPtr>
ListPanel::getWidgets(const std::function<bool(const DisplayObjectPtr&)>& filter) const
{
    std::vector<DisplayObjectPtr> out;
    // A widget whose slot has a nil record is hidden, so it is left out. The result follows the
    // pool's order.
    for (const auto& slot : m_pool.slots())
        if (slot->ui && !slot->data.isNil() && (!filter || filter(slot->ui)))
            out.push_back(slot->ui);
    return out;
}

// ---- the owner's callbacks ----

DisplayObjectPtr ListPanel::callCreator(int slotId)
{
    if (!m_creator.isFunction()) {
        // One failure is logged for each setItemCallback, as otherwise every slot would repeat it
        // on each bind.
        if (!m_creatorWarned)
            Logger::error("ListPanel: the item creator is not a function; slots stay without widgets");
        m_creatorWarned = true;
        return nullptr;
    }
    // Expired and nil differ: a source that was given and is gone means no call at all, while a
    // source that was never given means a call without the leading argument. The setter and
    // resetter follow the same rule.
    if (m_source.expired())
        return nullptr;
    const Value made = guard("ListPanel: creator", [&] {
        return m_source.isNil() ? m_creator(Value(slotId)) : m_creator(m_source.lock(), Value(slotId));
    });
    auto widget = made.asObjectOf<DisplayObject>();
    if (!widget || widget->isDisposed()) {
        if (!m_creatorWarned)
            Logger::error("ListPanel: the item creator gave no display object for slot", slotId);
        m_creatorWarned = true;
        return nullptr;
    }
    return widget;
}

void ListPanel::callSetter(const DisplayObjectPtr& widget, const Value& record)
{
    if (!m_setter.isFunction() || m_source.expired())
        return;
    guard("ListPanel: setter", [&] {
        return m_source.isNil() ? m_setter(Value(widget), record)
                                : m_setter(m_source.lock(), Value(widget), record);
    });
}

void ListPanel::callResetter(const DisplayObjectPtr& widget)
{
    if (!m_resetter.isFunction() || m_source.expired())
        return;
    guard("ListPanel: resetter", [&] {
        return m_source.isNil() ? m_resetter(Value(widget)) : m_resetter(m_source.lock(), Value(widget));
    });
}

void ListPanel::announceUnload(const Value& record)
{
    const TablePtr& t = record.asTable();
    // Records that are not tables, or that lack the unload key, count as loaded. With the default
    // keys, a record with __unload true and __index 12 sends an event that carries 12.
    if (!t || !t->get(m_pagedKeyUnload).asBool(false))
        return;
    auto e = Event::create(EVENT_SET_UNLOAD_DATA);
    e->data = t->get(m_pagedKeyIndex);
    e->setField("data", e->data);
    dispatchEvent(e);
}

// ---- recycling ----

bool ListPanel::jumpIfFar(double sx, double sy)
{
    const bool h = isHorizontal();
    const int pool = h ? m_grid.cols : m_grid.rows;
    const int maxLines = h ? m_grid.maxCols : m_grid.maxRows;
    // The first line is held back so that the pool ends at the last record line: with 6 pool rows
    // and 100 record rows, an offset at row 98 gives 95 and the pool covers 95 to 100. The inner
    // max keeps the upper bound at 1 for lists shorter than the pool, since std::clamp needs a
    // lower bound that is not above the upper one.
    const int wanted = std::clamp(m_grid.lineAt(h ? sx : sy), 1, std::max(1, maxLines - pool + 1));
    if (std::abs(wanted - m_pool.firstLine(m_grid)) <= pool)
        return false;
    auto keep = shared_from_this();
    m_pool.placeFirstLine(m_grid, wanted);
    // All places are updated before any record is bound, so the owner's callbacks meet a pool that
    // is already fully moved.
    for (const auto& slot : m_pool.slots())
        slot->updatePos();
    for (const auto& slot : m_pool.slots()) {
        if (isDisposed())
            break;
        slot->updateData();
    }
    return true;
}

void ListPanel::rebindSlots(const std::vector<ListSlotPtr>& moved)
{
    for (const auto& slot : moved) {
        // The place comes first, because updateData may make the widget, which then takes the
        // slot's stored position.
        slot->updatePos();
        slot->updateData();
    }
}

void ListPanel::onUpdateScroll(Event&)
{
    // The scroller exists before the pool does, so scroll updates that arrive during construction
    // have nothing to move yet.
    if (!m_built || m_pool.empty() || isDisposed())
        return;
    auto keep = shared_from_this();
    const auto [sx, sy] = m_scroller->getScrollPos();
    // A jump (resetPos, focusItemByIndex, the scroll back on shrink) rebinds the pool at once;
    // drags and flings go on recycling one row or column per frame.
    if (!m_scroller->isTouching() && !m_scroller->isScrolling() && jumpIfFar(sx, sy))
        return;
    rebindSlots(m_pool.recycleRows(sy, m_grid, m_activeHeight));
    // Binding the moved rows ran the owner's callbacks, so the panel is checked again before the
    // columns are touched.
    if (isDisposed())
        return;
    rebindSlots(m_pool.recycleCols(sx, m_grid, m_activeWidth));
}

void ListPanel::onBeginScrolling(Event& e)
{
    auto keep = shared_from_this();
    // Works on a copy of the slot list, so a cancel handler that changes the pool cannot
    // invalidate the loop.
    const auto items = m_pool.slots();
    for (const auto& slot : items)
        if (slot->ui && slot->ui->isComponent())
            static_cast<Component&>(*slot->ui).touchCancelHandler(e);
}

void ListPanel::onFlipPageChanged(Event& e)
{
    // The page numbers are sent on in a new event from the panel, so listeners can stay on the
    // list and need not reach its scroller.
    auto copy = Event::create(EVENT_FLIP_PAGE_CHANGED);
    copy->setField("hPage", e.field("hPage"));
    copy->setField("vPage", e.field("vPage"));
    dispatchEvent(copy);
}

// ---- scrolling ----

void ListPanel::focusItemByIndex(int index, std::optional<double> seconds, std::optional<plat::Ease> ease,
                                 Scroller::ScrollCallback onComplete)
{
    if (m_grid.paged) {
        const int per = m_grid.givenCols() * m_grid.givenRows();
        // Moves the index back to the first record of its page. With 3 by 2 places per page, index
        // 8 gives floor(7 / 6) = 1 and so 7. The division is done in doubles because int division
        // rounds towards zero, not down; index 0 gives -5 here, which the next step raises to 1.
        index = static_cast<int>(std::floor(static_cast<double>(index - 1) / per)) * per + 1;
    }
    index = std::max(index, 1);
    const auto [c, r] = getCoordByIndex(index);
    const auto [x, y] = getItemPos(c, r);
    // The content moves against the wanted position, so a place at y 450 needs the offset -450.
    m_scroller->scrollTo(-x, -y, seconds, ease, std::move(onComplete));
    if (auto* flip = dynamic_cast<FlipScroller*>(m_scroller.get()); flip && m_grid.paged)
        flip->onFlipChanged(-x, -y);
}

void ListPanel::resetPos(std::optional<double> seconds, std::optional<plat::Ease> ease)
{
    if (seconds && *seconds <= 0) {
        // The animation is stopped before the jump, as one still running could move the content
        // away from the origin again.
        m_scroller->stopAnimation();
        m_scroller->setLoc(0, 0);
        return;
    }
    m_scroller->scrollTo(0, 0, seconds, ease);
}

void ListPanel::stopAnimation()
{
    m_scroller->stopAnimation();
}

// ---- parent ----

void ListPanel::setParent(const std::shared_ptr<DisplayObject>& parent)
{
    // The old parent is let go before the new one is followed, so its resizes no longer move this
    // panel.
    m_parentWatch.stop();
    Panel::setParent(parent);
    m_parentWatch.follow(parent,
                         EventCallback::member(std::static_pointer_cast<ListPanel>(shared_from_this()),
                                               &ListPanel::onParentResize));
    if (m_built)
        updatePosInParent();
}

void ListPanel::onParentResize(Event&)
{
    // The pool and the grid keep their size when the parent changes; only the panel's clipped
    // size, its position and the fit are worked out again.
    updateActiveArea();
    updatePosInParent();
    if (m_autoFitEnabled)
        m_scroller->fitEnable();
}

void ListPanel::dispose()
{
    if (isDisposed())
        return;
    // Releasing references below may drop the last one to this panel, so one is held until the
    // end.
    auto keep = shared_from_this();
    // The lazy loop and the parent watch are stopped before the base class tears the panel down,
    // so neither acts on it halfway.
    cancelLazy();
    m_parentWatch.stop();
    Panel::dispose();
    // The slots stay in the pool as empty shells, without widget or record. The callbacks are
    // cleared next because what they capture may lead back to this panel and keep it alive.
    for (const auto& slot : m_pool.slots()) {
        slot->ui.reset();
        slot->data = Value();
    }
    m_creator = Value();
    m_setter = Value();
    m_resetter = Value();
    m_source.reset();
}

} // namespace norva
