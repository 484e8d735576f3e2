/*
 * Copies, searches, merges and edits tables held through shared pointers. Functions that cannot
 * work without a table check it with present, which logs the absent one, and then walk its entries
 * with forEach or its list part by position. deepCopy hands over to the recursive deepCopyInto,
 * while decorate and extend share one test for a key that may be filled. Nothing is remembered
 * between calls.
 */
#include "norva/lang/table.h"

#include "norva/core/Table.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <utility>

namespace norva::ltable {

namespace {

bool present(const TablePtr& t, const char* operation)
{
    if (t) return true;
    Logger::error("table", operation, "no table given");
    return false;
}

// Missing or false: the keys that decorate and extend may fill.
bool fillable(const Value& v)
{
    // Zero and an empty text count as held; only nil and false give way.
    return v.isNil() || (v.isBool() && !v.asBool());
}

void decorateOne(const TablePtr& target, const Value& key, const Value& value)
{
    Value held = target->get(key);
    // An equal value passes without a report, so entries already copied stay quiet when the same
    // source is applied again.
    if (fillable(held))
        target->set(key, value);
    else if (!(held == value))
        Logger::debug("ERROR (table.decorate): Extension failed because key " + toText(key) + " exists.");
}

using Path = std::vector<std::pair<const Table*, TablePtr>>;

// The path is the trail from the root down to the table being copied, each paired with its copy.
// Entries are popped on the way out, so only an ancestor counts as a cycle, and a table shared by
// two siblings is copied for each.
void deepCopyInto(const Table& source, const TablePtr& target, Path& path)
{
    // Pushed before the walk, so that a table holding itself finds its own entry.
    path.emplace_back(&source, target);
    source.forEach([&](const Value& key, const Value& value) {
        const TablePtr& sub = value.asTable();
        if (!sub) {
            target->set(key, value);
            return;
        }
        auto onPath =
            std::find_if(path.begin(), path.end(), [&](const auto& p) { return p.first == sub.get(); });
        if (onPath != path.end()) {
            Logger::error("table", "deepCopy()", "the source holds a cycle at key", toText(key));
            // If root A holds itself under "self", the copy's "self" becomes the copy, not A.
            target->set(key, onPath->second);
            return;
        }
        // The root counts too: with 256 tables on the path, a table one level further down gets no
        // key in the copy.
        if (path.size() >= static_cast<std::size_t>(MAX_COPY_DEPTH)) {
            Logger::error("table", "deepCopy()", "nesting too deep, left out at key", toText(key));
            return;
        }
        auto fresh = Table::make();
        deepCopyInto(*sub, fresh, path);
        target->set(key, fresh);
    });
    path.pop_back();
}

} // namespace

TablePtr copy(const TablePtr& source, TablePtr target)
{
    // Made before the source is checked, so an absent source still gives the caller a table.
    if (!target) target = Table::make();
    if (!present(source, "copy()")) return target;
    source->forEach([&](const Value& key, const Value& value) { target->set(key, value); });
    return target;
}

TablePtr deepCopy(const TablePtr& source, TablePtr target)
{
    if (!target) target = Table::make();
    if (!present(source, "deepCopy()")) return target;
    Path path;
    deepCopyInto(*source, target, path);
    return target;
}

Value deepCopyMeta(const Value& value)
{
    if (const TablePtr& t = value.asTable()) return Value(t->deepCopy());
    return value;
}

long long indexOf(const TablePtr& list, const Value& value)
{
    if (!present(list, "indexOf()")) return 0;
    const auto& items = list->listPart();
    // The loop ends at the first nil, so searching for nil gives 0. A match at items[0] gives 1,
    // which leaves 0 free to mean absent.
    for (std::size_t i = 0; i < items.size() && !items[i].isNil(); ++i)
        if (items[i] == value) return static_cast<long long>(i + 1);
    return 0;
}

Value keyOf(const TablePtr& map, const Value& value)
{
    if (!present(map, "keyOf()")) return {};
    Value found;
    map->forEach([&](const Value& key, const Value& v) {
        // forEach runs on to the end; the nil test keeps later matches from replacing the first.
        if (found.isNil() && v == value) found = key;
    });
    return found;
}

bool insertElement(const TablePtr& list, const Value& value)
{
    // The list is checked first, so an absent one is logged once and never reaches indexOf.
    if (!present(list, "insertElement()") || value.isNil() || indexOf(list, value) > 0) return false;
    list->push(value);
    return true;
}

long long removeElement(const TablePtr& list, const Value& value)
{
    if (!present(list, "removeElement()")) return 0;
    long long at = indexOf(list, value);
    if (at > 0) list->removeAt(static_cast<std::size_t>(at));
    return at;
}

void decorate(const TablePtr& target, const TablePtr& source)
{
    if (!present(target, "decorate()") || !present(source, "decorate()")) return;
    source->forEach([&](const Value& key, const Value& value) { decorateOne(target, key, value); });
}

void decorate(const TablePtr& target, const Value& name, const Value& fn)
{
    if (!name.isString() || !fn.isFunction() || !present(target, "decorate()")) return;
    decorateOne(target, name, fn);
}

// The source comes first here, the reverse of decorate, and a held key is skipped without a
// report.
void extend(const TablePtr& source, const TablePtr& target)
{
    if (!present(source, "extend()") || !present(target, "extend()")) return;
    source->forEach([&](const Value& key, const Value& value) {
        if (fillable(target->get(key))) target->set(key, value);
    });
}

void override(const TablePtr& source, const TablePtr& target, bool existingOnly)
{
    if (!present(source, "override()") || !present(target, "override()")) return;
    source->forEach([&](const Value& key, const Value& value) {
        if (!existingOnly || target->has(key)) target->set(key, value);
    });
}

std::vector<Value> unpack(const TablePtr& list)
{
    if (!present(list, "unpack()")) return {};
    return list->listPart();
}

} // namespace norva::ltable
