#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <memory>

namespace velkin {

// The tutorial log: what the player has already been shown, saved as the "guide" record
// {flags, values}. Flags and numeric values share `flags`, so one index serves either; an index
// is the text the script wrote ("3" and 3 are different indexes). `values` is carried from the
// stored record and written back unchanged.
class GuideLog {
public:
    // A record that is not {flags, values} gives an empty log (logged); the stored record is
    // then left alone until the log changes.
    explicit GuideLog(const norva::Value& saved = norva::Value());

    // The stored value, or false.
    norva::Value checkFlag(const norva::Value& index) const;
    // A false (or nil) value removes the entry.
    void setFlag(const norva::Value& index, const norva::Value& value);
    // The stored value, or 0.
    norva::Value getValue(const norva::Value& index) const;
    // 0 or nil removes the entry.
    void setValue(const norva::Value& index, const norva::Value& value);
    // Writes the "guide" record when the log changed since the last save.
    void save();
    norva::TablePtr getSaveData() const;
    bool needSave() const { return m_needSave; }

private:
    norva::TablePtr m_flags = norva::Table::make();
    norva::TablePtr m_values = norva::Table::make();
    bool m_needSave = false;
};

} // namespace velkin
