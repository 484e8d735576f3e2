#pragma once

namespace norva {

// What a list panel asks of the widgets in its slots. The widget classes that answer live a rank
// above the list panel (gui/ext), so it asks through this base instead of by their classes.
class ListItem {
public:
    virtual ~ListItem() = default;
    // A slot is about to bind a record to the widget: a press left over from before goes.
    virtual void onSlotRebound() {}
    // The list's cancelActived: a selected widget lets go of its selection.
    virtual void onListCancelActived() {}
};

} // namespace norva
