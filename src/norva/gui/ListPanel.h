#pragma once

#include "norva/core/WeakValue.h"
#include "norva/display/Sprite.h"
#include "norva/gui/FlipScroller.h"
#include "norva/gui/ListGrid.h"
#include "norva/gui/ListSlotPool.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ParentResizeWatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {

class ListPanel;

// One slot of a list panel's pool: the grid place it shows, its position in the scroller, its
// widget (made the first time it shows a record) and the record it shows.
class ListSlot : public plat::Object {
public:
    std::string className() const override { return "ListSlot"; }

    std::weak_ptr<ListPanel> listPanel;
    std::weak_ptr<Scroller> scroller;
    // (row − 1) × columns + column of its first place, from 1.
    int id = 0;
    // The record grid place it shows, from 1.
    int col = 1;
    int row = 1;
    double x = 0;
    double y = 0;
    DisplayObjectPtr ui;
    Value data;

    // Binds a record (nil: hides the widget).
    void setData(const Value& record);
    // Binds the record of its grid place.
    void updateData();
    // Moves the slot and its widget to the position of its grid place.
    void updatePos();
};
using ListSlotPtr = std::shared_ptr<ListSlot>;

// A grid of widgets over an array of records that scrolls in one direction with a fixed pool of
// slots: the visible grid plus one spare row (vertical) or column (horizontal). The slot row or
// column that leaves one edge is moved to the other and bound to the records coming into view,
// so the number of widgets never grows with the number of records. The owner's creator makes a
// slot's widget the first time the slot shows a record, the resetter clears it and the setter
// shows a record on it.
//
// Paging (a flipConfig) scrolls by whole pages with a flip scroller and announces the page
// counts ("flipMaxPageChanged") and the page ("flipPageChanged"). A paged list always counts
// whole pages: a partial last page is a page of its own, reachable and counted.
//
// Not-loaded records (the unload key true) are announced with "setUnloadData" each time a slot
// binds one. A drag that starts scrolling cancels the press of every slot widget. A list panel
// offers no radio group id: a radio button inside looks past it.
class ListPanel : public Panel {
public:
    static constexpr int ALIGN_CENTER = 1;
    static constexpr int ALIGN_LEFT = 2;
    static constexpr int ALIGN_RIGHT = 3;
    static constexpr int ALIGN_TOP = 4;
    static constexpr int ALIGN_BOTTOM = 5;
    static constexpr int MODE_VERTICAL = 1;
    static constexpr int MODE_HORZION = 2;
    static constexpr const char* EVENT_FLIP_PAGE_CHANGED = "flipPageChanged";
    static constexpr const char* EVENT_FLIP_MAXPAGE_CHANGED = "flipMaxPageChanged";
    static constexpr const char* EVENT_SET_UNLOAD_DATA = "setUnloadData";

    std::string className() const override { return "ListPanel"; }
    static std::shared_ptr<ListPanel> create(const Params& params = nullptr)
    {
        return make<ListPanel>(params);
    }

    // Keys: "parent" and "itemMode" {columns, rows, mode} (both needed), "itemConfig" {width,
    // height, horizontal gap, vertical gap}, "itemCallback" {creator, setter, source, resetter}
    // (function values: creator(source?, slot id) → widget, setter(source?, widget, record),
    // resetter(source?, widget)), "flipConfig" {horizontal page gap, vertical page gap},
    // "minFlipForce", "bounceEnabled", "panelAlign", "autoFitEnabled", "pagedKey", "layoutConfig".
    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    std::optional<double> getPanelGroupId() override { return std::nullopt; }

    // ---- construction settings (refused with a log once the slot pool is built) ----
    // Mode 1, "vertical" or any other text but "horizon": vertical; 2 or "horizon": horizontal.
    // Columns and rows must be whole numbers of at least 1.
    void setItemMode(double columns, double rows, const Value& mode);
    void setItemConfig(double width, double height, double horizontalGap, double verticalGap);
    void setItemSize(double width, double height);
    void setItemGap(double horizontal, double vertical);
    void setFlipConfig(double horizontalGap, double verticalGap);

    void setPanelAlign(const Value& horizontal, const Value& vertical);
    void setItemCallback(const Value& creator, const Value& setter, const Value& source = Value(),
                         const Value& resetter = Value());
    void setMinFlipForce(double force);
    void setBounceEnabled(bool on);
    void setAutoFitEnabled(bool on);
    void setPagedKey(const std::string& unloadKey, const std::string& indexKey);

    // ---- records ----
    // Binds a record array (held, not copied): all slots at once, or one slot per frame when
    // lazy (a new setDatas or dispose cancels a lazy binding still running). Anything but a
    // table is refused with a log.
    void setDatas(const TablePtr& records, bool lazy = false);
    const TablePtr& getDatas() const { return m_datas; }
    // Replaces the record at an index and rebinds every slot that shows the old one.
    void setData(int index, const Value& record);
    void setDataByField(const Value& record, const std::string& field, const Value& value);
    Value getData(int col, int row) const;
    int getDataIndex(int col, int row) const;
    std::pair<int, int> getCoordByIndex(int index) const;
    std::pair<double, double> getItemPos(int col, int row) const;
    // Every slot re-reads and re-binds its record.
    void refreshButton();
    void cancelActived();
    std::vector<DisplayObjectPtr>
    getWidgets(const std::function<bool(const DisplayObjectPtr&)>& filter = nullptr) const;

    // ---- scrolling ----
    void focusItemByIndex(int index, std::optional<double> seconds = std::nullopt,
                          std::optional<plat::Ease> ease = std::nullopt,
                          Scroller::ScrollCallback onComplete = nullptr);
    void resetPos(std::optional<double> seconds = std::nullopt,
                  std::optional<plat::Ease> ease = std::nullopt);
    void stopAnimation();

    void setParent(const std::shared_ptr<DisplayObject>& parent) override;
    void onParentResize(Event& e);
    void dispose() override;

    // ---- reading back ----
    const ScrollerPtr& getScroller() const { return m_scroller; }
    const std::vector<ListSlotPtr>& getItems() const { return m_pool.slots(); }
    bool isFlipMode() const { return m_grid.paged; }
    bool isHorizontal() const { return m_grid.horizontal; }
    std::pair<int, int> getItemGrid() const { return {m_grid.cols, m_grid.rows}; }
    std::pair<int, int> getItemMaxGrid() const { return {m_grid.maxCols, m_grid.maxRows}; }
    int getItemCount() const { return m_itemCount; }
    std::pair<double, double> getActiveSize() const { return {m_activeWidth, m_activeHeight}; }
    std::pair<double, double> getFlipSize() const;
    std::pair<int, int> getFlipMaxPage() const { return {m_hFlipMaxPage, m_vFlipMaxPage}; }
    std::pair<double, double> getItemSize() const { return {m_grid.itemWidth, m_grid.itemHeight}; }
    // The slot id a widget was made for (the creator's argument); 0 for any other object.
    int getSlotId(const DisplayObject& widget) const;
    // Widgets made so far (at most the pool's size).
    std::size_t getWidgetCount() const;
    const std::shared_ptr<Sprite>& getSentinel(int which) const
    {
        return which == 1 ? m_sentinel1 : m_sentinel2;
    }
    bool isLazyBinding() const { return m_lazyRunning; }

    // ---- calls into the owner (the source first when set) ----
    DisplayObjectPtr callCreator(int slotId);
    void callSetter(const DisplayObjectPtr& widget, const Value& record);
    void callResetter(const DisplayObjectPtr& widget);
    void announceUnload(const Value& record);

protected:
    void initInternal() override;
    void initComponent(const Params& params) override;
    void createChildren() override;

private:
    friend class ListSlot;
    bool refuseAfterBuild(const char* what) const;
    void updateFlipSize();
    void updateActiveArea();
    void updatePosInParent();
    void buildSlots();
    void setItemCount(std::optional<double> count);
    void onUpdateItemCount();
    void bindAll();
    // Rebinds every slot at once when the offset lies beyond the pool's reach.
    bool jumpIfFar(double sx, double sy);
    // The slots that moved to the other end of the pool show their new place and its record.
    static void rebindSlots(const std::vector<ListSlotPtr>& moved);
    void onBeginScrolling(Event& e);
    void onUpdateScroll(Event& e);
    void onFlipPageChanged(Event& e);
    void cancelLazy();

    ListGrid m_grid;
    int m_panelHorizonAlign = ALIGN_CENTER;
    int m_panelVerticalAlign = ALIGN_CENTER;
    double m_activeWidth = 10;
    double m_activeHeight = 10;
    int m_itemCount = 0;
    TablePtr m_datas;
    ListSlotPool m_pool;
    ScrollerPtr m_scroller;
    std::shared_ptr<Sprite> m_sentinel1;
    std::shared_ptr<Sprite> m_sentinel2;
    double m_minFlipForce = 1;
    int m_hFlipMaxPage = 0;
    int m_vFlipMaxPage = 0;
    bool m_autoFitEnabled = false;
    Value m_creator;
    Value m_setter;
    Value m_resetter;
    // Weak: the owner that passes itself usually owns the list.
    WeakValue m_source;
    std::string m_pagedKeyUnload = "__unload";
    std::string m_pagedKeyIndex = "__index";
    bool m_built = false;
    bool m_modeGiven = false;
    bool m_lazyRunning = false;
    bool m_creatorWarned = false;
    std::uint64_t m_lazyGeneration = 0;
    ParentResizeWatch m_parentWatch;
};

using ListPanelPtr = std::shared_ptr<ListPanel>;

} // namespace norva
