/*
 * Stores values under list positions or arbitrary keys and answers lookups from whichever part
 * holds the key. Reads try the list first and then the keyed part, while set routes a write by the
 * same rule, so an integer key moves into the list once it fits the end. Erasing a keyed entry
 * leaves an empty slot, which keeps the positions held by the hash index valid until a compaction
 * renumbers them. Freezing hands a label down through nested tables, and the mutating methods test
 * it before they change anything.
 */
#include "norva/core/Table.h"

#include "platform/Log.h"

#include <cmath>
#include <unordered_map>

namespace norva {

// Goes through set, so a repeated name keeps its first place but takes the last value, and a nil
// value adds nothing.
Table::Table(std::initializer_list<std::pair<std::string_view, Value>> fields)
{
    for (const auto& [k, v] : fields)
        set(Value(k), v);
}

// Must give the same result as Value::hash for a text, or a lookup by string_view would miss keys
// that were indexed as Values.
std::size_t Table::KeyHash::operator()(std::string_view s) const
{
    return std::hash<std::string_view>()(s);
}

// Tells whether a key can be a list position: 3.0 gives 3, while 0, 2.5 and "3" are refused and
// leave out untouched.
bool Table::listIndex(const Value& key, std::size_t& out)
{
    if (!key.isNumber())
        return false;
    double d = key.asNumber();
    // Written as a negated comparison so that NaN is refused too. The upper bound stays where a
    // double still holds each integer exactly.
    if (!(d >= 1) || d != std::floor(d) || d > 4e15)
        return false;
    out = static_cast<std::size_t>(d);
    return true;
}

void Table::freeze(const std::string& label)
{
    freezeAs(std::make_shared<const std::string>(label), true);
}

void Table::freezeAs(std::shared_ptr<const std::string> label, bool top)
{
    // A table reached twice keeps its first label, and this return also ends the walk on tables
    // that contain each other.
    if (frozen())
        return;
    // Set before the children are visited, so that a cycle leading back here finds the table
    // already frozen.
    m_frozen.label = label;
    // With the label "items", list element 2 becomes "items row 2" and a table in its field "cost"
    // becomes "items row 2.cost".
    auto child = [&](const Value& key, const Value& v) {
        if (const TablePtr& t = v.asTable(); t && !t->frozen())
            t->freezeAs(std::make_shared<const std::string>(*label + (top ? " row " : ".") + toText(key)), false);
    };
    for (std::size_t i = 0; i < m_list.size(); ++i)
        child(Value(static_cast<double>(i + 1)), m_list[i]);
    for (const Entry& e : m_entries)
        if (!e.key.isNil())
            child(e.key, e.value);
}

void Table::refuseWrite(const Value& key) const
{
    plat::logError("read-only data " + *m_frozen.label + ": the write of " + toText(key) + " is refused");
}

void Table::push(Value v)
{
    if (frozen()) {
        // The key reported is the position the value would have taken.
        refuseWrite(Value(static_cast<double>(m_list.size() + 1)));
        return;
    }
    m_list.push_back(std::move(v));
    // The new length may have closed a gap, so keyed integers that now follow the list are pulled
    // in.
    if (m_live)
        migrateFromKeyed();
}

void Table::insert(std::size_t pos, Value v)
{
    if (frozen()) {
        refuseWrite(Value(static_cast<double>(pos)));
        return;
    }
    // Positions are clamped, not refused: in a list of 3, position 0 inserts at 1 and position 9
    // inserts at 4.
    if (pos < 1)
        pos = 1;
    if (pos > m_list.size() + 1)
        pos = m_list.size() + 1;
    m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(pos - 1), std::move(v));
}

Value Table::removeAt(std::size_t pos)
{
    if (frozen()) {
        refuseWrite(Value(static_cast<double>(pos)));
        return {};
    }
    if (pos < 1 || pos > m_list.size())
        return {};
    // Taken out before the erase, which shifts the later elements down over this slot.
    Value out = std::move(m_list[pos - 1]);
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    return out;
}

// Returns a position in m_entries. It holds only until a compaction, or until the last live entry
// is erased, since both renumber or drop the slots.
std::uint32_t Table::find(const Value& key) const
{
    if (m_indexed) {
        auto it = m_index.find(key);
        return it == m_index.end() ? NONE : it->second;
    }
    // Erased entries hold nil, which equals no valid key.
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].key == key)
            return i;
    return NONE;
}

std::uint32_t Table::find(std::string_view key) const
{
    // The index accepts a string_view directly, so no temporary Value has to be built for the
    // lookup.
    if (m_indexed) {
        auto it = m_index.find(key);
        return it == m_index.end() ? NONE : it->second;
    }
    for (std::uint32_t i = 0; i < m_entries.size(); ++i) {
        const Value& k = m_entries[i].key;
        if (k.isString() && k.asString() == key)
            return i;
    }
    return NONE;
}

// The reference points into the table or at the shared nil, so a later write to the table can
// invalidate it.
const Value& Table::get(const Value& key) const
{
    std::size_t i;
    if (listIndex(key, i) && i <= m_list.size())
        return m_list[i - 1];
    // The key test matters for nil: erased slots hold nil keys, and the flat scan would match one
    // of them.
    if (m_live == 0 || !key.isValidKey())
        return Value::nil();
    // -0 is stored as 0.
    const std::uint32_t at = key.isNumber() && key.asNumber() == 0 ? find(Value(0.0)) : find(key);
    return at == NONE ? Value::nil() : m_entries[at].value;
}

const Value& Table::get(std::string_view key) const
{
    // A text is not a list position, so the list is skipped and "1" cannot reach element 1.
    if (m_live == 0)
        return Value::nil();
    const std::uint32_t at = find(key);
    return at == NONE ? Value::nil() : m_entries[at].value;
}

std::string Table::string(std::string_view key, const std::string& def) const
{
    const Value& v = get(key);
    return v.isString() ? v.asString() : def;
}

// True means the key was acceptable, even when removing it found nothing to remove.
bool Table::set(const Value& key, Value v)
{
    if (frozen()) {
        refuseWrite(key);
        return false;
    }
    if (!key.isValidKey())
        return false;
    std::size_t i;
    if (listIndex(key, i)) {
        if (i <= m_list.size()) {
            // A nil in the middle stays as a hole. Clearing position 3 of [a, nil, c] drops the
            // hole as well and leaves length 1.
            m_list[i - 1] = std::move(v);
            // Clearing the last element shortens the list, like removing it.
            while (!m_list.empty() && m_list.back().isNil())
                m_list.pop_back();
            return true;
        }
        if (i == m_list.size() + 1) {
            if (v.isNil()) {
                eraseKeyed(key);
                return true;
            }
            // Drops a keyed value under this number first, so that the key does not end up in both
            // parts.
            eraseKeyed(key);
            push(std::move(v));
            return true;
        }
    }
    if (key.isNumber() && key.asNumber() == 0)
        setKeyed(Value(0.0), std::move(v)); // -0 and 0 are one key
    else
        setKeyed(key, std::move(v));
    return true;
}

void Table::setKeyed(const Value& key, Value v)
{
    const std::uint32_t at = m_live ? find(key) : NONE;
    // An existing key is overwritten in its slot and so keeps its place in insertion order.
    if (at != NONE) {
        if (v.isNil()) {
            eraseEntry(at);
            return;
        }
        m_entries[at].value = std::move(v);
        return;
    }
    if (v.isNil())
        return;
    // Runs before the new position is taken, because compaction renumbers the entries. With 20
    // erased and 5 live it runs; with 10 erased it does not.
    if (m_dead > 16 && m_dead > m_live)
        compact();
    const auto index = static_cast<std::uint32_t>(m_entries.size());
    m_entries.push_back({key, std::move(v)});
    ++m_live;
    if (m_indexed)
        m_index.emplace(m_entries.back().key, index);
    else if (m_entries.size() > FLAT_KEYS)
        buildIndex();
}

void Table::eraseKeyed(const Value& key)
{
    if (m_live == 0)
        return;
    const std::uint32_t at = find(key);
    if (at != NONE)
        eraseEntry(at);
}

void Table::eraseEntry(std::uint32_t at)
{
    Entry& e = m_entries[at];
    // The index entry has to go while the key is still readable, since the next step blanks it.
    if (m_indexed)
        m_index.erase(e.key);
    e.key = Value();
    e.value = Value();
    --m_live;
    ++m_dead;
    // With nothing live left, the slots can be dropped at once and the part returns to flat
    // search.
    if (m_live == 0) {
        m_entries.clear();
        m_index.clear();
        m_indexed = false;
        m_dead = 0;
    }
}

// With a list of 3 and keyed 5 and 4, it takes 4, then 5, and stops when 6 is not found.
void Table::migrateFromKeyed()
{
    while (m_live) {
        const std::uint32_t at = find(Value(static_cast<double>(m_list.size() + 1)));
        if (at == NONE)
            return;
        // The value must be moved out first, because eraseEntry clears the slot.
        Value v = std::move(m_entries[at].value);
        eraseEntry(at);
        m_list.push_back(std::move(v));
    }
}

void Table::compact()
{
    std::vector<Entry> live;
    live.reserve(m_live);
    for (Entry& e : m_entries)
        if (!e.key.isNil())
            live.push_back(std::move(e));
    // Live entries keep their order but get new positions, so the old index is useless and is
    // rebuilt only if the part is still large.
    m_entries = std::move(live);
    m_dead = 0;
    m_index.clear();
    m_indexed = false;
    if (m_entries.size() > FLAT_KEYS)
        buildIndex();
}

void Table::buildIndex()
{
    m_index.clear();
    m_index.reserve(m_entries.size() * 2);
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].key.isNil())
            m_index.emplace(m_entries[i].key, i);
    m_indexed = true;
}

void Table::reserveKeyed(std::size_t n)
{
    m_entries.reserve(n);
    if (m_indexed)
        m_index.reserve(n);
}

// The array hint is left as it was, so an emptied list is still known as a list.
void Table::clear()
{
    if (frozen()) {
        refuseWrite(Value("(every key)"));
        return;
    }
    m_list.clear();
    m_entries.clear();
    m_index.clear();
    m_indexed = false;
    m_live = 0;
    m_dead = 0;
}

// Holes are skipped but still count as positions: [a, nil, c] is visited with keys 1 and 3.
void Table::forEach(const std::function<void(const Value&, const Value&)>& visit) const
{
    for (std::size_t i = 0; i < m_list.size(); ++i)
        if (!m_list[i].isNil())
            visit(Value(static_cast<double>(i + 1)), m_list[i]);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].key.isNil())
            visit(m_entries[i].key, m_entries[i].value);
}

std::vector<Value> Table::keys() const
{
    std::vector<Value> out;
    out.reserve(m_list.size() + m_live);
    forEach([&](const Value& k, const Value&) { out.push_back(k); });
    return out;
}

TablePtr Table::copy() const
{
    // Nested tables are shared with the source, so those that were frozen remain frozen inside the
    // writable copy.
    auto t = std::make_shared<Table>();
    t->m_list = m_list;
    t->m_arrayHint = m_arrayHint;
    t->reserveKeyed(m_live);
    for (const Entry& e : m_entries)
        if (!e.key.isNil())
            t->setKeyed(e.key, e.value);
    return t;
}

namespace {
TablePtr deepCopyOf(const Table& src, std::unordered_map<const Table*, TablePtr>& seen, const Table* self,
                    const TablePtr& selfCopy)
{
    auto copyValue = [&](const Value& v) -> Value {
        const TablePtr& t = v.asTable();
        if (!t)
            return v;
        auto it = seen.find(t.get());
        if (it != seen.end())
            return it->second;
        auto fresh = std::make_shared<Table>();
        // Recorded before it is filled, so that a table containing itself finds this copy instead
        // of recursing without end.
        seen.emplace(t.get(), fresh);
        TablePtr filled = deepCopyOf(*t, seen, t.get(), fresh);
        return filled;
    };
    (void)self;
    TablePtr out = selfCopy;
    out->setArrayHint(src.arrayHint());
    // Filled directly because set would drop a nil at the end, and the holes must keep their
    // positions.
    auto& list = out->listPart();
    list.reserve(src.length());
    for (const Value& v : src.listPart())
        list.push_back(copyValue(v));
    src.forEachKeyed([&](const Value& k, const Value& v) { out->set(k, copyValue(v)); });
    return out;
}
} // namespace

TablePtr Table::deepCopy() const
{
    std::unordered_map<const Table*, TablePtr> seen;
    auto root = std::make_shared<Table>();
    // The root is registered as well, so a nested reference back to the source leads to the new
    // root.
    seen.emplace(this, root);
    return deepCopyOf(*this, seen, this, root);
}

namespace {

int keyRank(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number:
        return 0;
    case Value::Type::String:
        return 1;
    case Value::Type::Bool:
        return 2;
    default:
        return 3;
    }
}

} // namespace

// Kinds are compared before contents, so 10 comes before "2" and "2" before true. Texts compare by
// bytes, which puts "10" before "9".
bool keyLess(const Value& a, const Value& b)
{
    const int ra = keyRank(a), rb = keyRank(b);
    if (ra != rb)
        return ra < rb;
    switch (ra) {
    case 0:
        return a.asNumber() < b.asNumber();
    case 1:
        return a.asString() < b.asString();
    case 2:
        return !a.asBool() && b.asBool();
    default:
        return false;
    }
}

} // namespace norva
