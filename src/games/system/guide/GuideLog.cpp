/*
 * Keeps the tutorial's flags and values in memory and writes them back when they have changed.
 * Both kinds live in m_flags, where an absent entry stands for false or 0, so setting such a value
 * removes the entry. The setters only mark the log as changed; nothing is stored until save is
 * called.
 */
#include "games/system/guide/GuideLog.h"

#include "games/globals/UserData.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

// An index the script left empty counts as missing.
bool missing(const Value& index)
{
    return !index.isValidKey() || (index.isString() && index.asString().empty());
}

} // namespace

GuideLog::GuideLog(const Value& saved)
{
    if (saved.isNil())
        return;
    const TablePtr& record = saved.asTable();
    if (!record) {
        Log::e("GuideLog: the guide record is not a table; the log starts empty");
        return;
    }
    // A fresh player's record is the empty table.
    if (record->empty())
        return;
    const Value& flags = record->get("flags");
    const Value& values = record->get("values");
    // A record without values is accepted and keeps the empty table; one without flags is refused
    // as a whole.
    if (!flags.isTable() || !(values.isTable() || values.isNil())) {
        Log::e("GuideLog: the guide record is not {flags, values}; the log starts empty");
        return;
    }
    // Deep copies, so that later changes to the log do not reach the record the caller passed in.
    m_flags = flags.asTable()->deepCopy();
    if (values.isTable())
        m_values = values.asTable()->deepCopy();
}

Value GuideLog::checkFlag(const Value& index) const
{
    if (missing(index)) {
        Log::e("GuideLog:checkFlag err: index is nil ");
        return Value(false);
    }
    const Value& v = m_flags->get(index);
    return v.isNil() ? Value(false) : v;
}

void GuideLog::setFlag(const Value& index, const Value& value)
{
    if (missing(index)) {
        Log::e("GuideLog:setFlag err: index is nil ");
        return;
    }
    m_flags->set(index, value.truthy() ? value : Value());
    // Set even when the new value equals the old one, so a repeated setFlag still leads to a
    // write.
    m_needSave = true;
}

Value GuideLog::getValue(const Value& index) const
{
    if (missing(index)) {
        Log::e("GuideLog:getValue err: index is nil ");
        return Value(0);
    }
    const Value& v = m_flags->get(index);
    return v.isNil() ? Value(0) : v;
}

void GuideLog::setValue(const Value& index, const Value& value)
{
    if (missing(index)) {
        Log::e("GuideLog:setValue err: index is nil ");
        return;
    }
    const bool remove = value.isNil() || (value.isNumber() && value.asNumber() == 0);
    m_flags->set(index, remove ? Value() : value);
    m_needSave = true;
}

TablePtr GuideLog::getSaveData() const
{
    // Copied again on the way out, so the receiver's record does not change with the log.
    return Table::record({{"flags", Value(m_flags->deepCopy())}, {"values", Value(m_values->deepCopy())}});
}

void GuideLog::save()
{
    if (!m_needSave)
        return;
    gfSaveDataGuideLogs(Value(getSaveData()));
    m_needSave = false;
}

} // namespace velkin
