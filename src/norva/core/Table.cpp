#include "norva/core/Table.h"

#include <cmath>
#include <unordered_map>

namespace norva {

Table::Table(std::initializer_list<std::pair<std::string_view, Value>> fields)
{
    for (const auto& [k, v] : fields)
        set(Value(k), v);
}

std::size_t Table::KeyHash::operator()(std::string_view s) const
{
    return std::hash<std::string_view>()(s);
}

bool Table::listIndex(const Value& key, std::size_t& out)
{
    if (!key.isNumber())
        return false;
    double d = key.asNumber();
    if (!(d >= 1) || d != std::floor(d) || d > 4e15)
        return false;
    out = static_cast<std::size_t>(d);
    return true;
}

void Table::push(Value v)
{
    m_list.push_back(std::move(v));
    if (!m_index.empty())
        migrateFromKeyed();
}

void Table::insert(std::size_t pos, Value v)
{
    if (pos < 1)
        pos = 1;
    if (pos > m_list.size() + 1)
        pos = m_list.size() + 1;
    m_list.insert(m_list.begin() + static_cast<std::ptrdiff_t>(pos - 1), std::move(v));
}

Value Table::removeAt(std::size_t pos)
{
    if (pos < 1 || pos > m_list.size())
        return {};
    Value out = std::move(m_list[pos - 1]);
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(pos - 1));
    return out;
}

const Value& Table::get(const Value& key) const
{
    std::size_t i;
    if (listIndex(key, i) && i <= m_list.size())
        return m_list[i - 1];
    if (m_index.empty() || !key.isValidKey())
        return Value::nil();
    auto it = m_index.find(key);
    return it == m_index.end() ? Value::nil() : m_entries[it->second].value;
}

const Value& Table::get(std::string_view key) const
{
    if (m_index.empty())
        return Value::nil();
    auto it = m_index.find(key);
    return it == m_index.end() ? Value::nil() : m_entries[it->second].value;
}

std::string Table::string(std::string_view key, const std::string& def) const
{
    const Value& v = get(key);
    return v.isString() ? v.asString() : def;
}

bool Table::set(const Value& key, Value v)
{
    if (!key.isValidKey())
        return false;
    std::size_t i;
    if (listIndex(key, i)) {
        if (i <= m_list.size()) {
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
    auto it = m_index.find(key);
    if (it != m_index.end()) {
        if (v.isNil()) {
            eraseKeyed(key);
            return;
        }
        m_entries[it->second].value = std::move(v);
        return;
    }
    if (v.isNil())
        return;
    if (m_dead > 16 && m_dead > m_index.size())
        compact();
    m_index.emplace(key, static_cast<std::uint32_t>(m_entries.size()));
    m_entries.push_back({key, std::move(v)});
}

void Table::eraseKeyed(const Value& key)
{
    auto it = m_index.find(key);
    if (it == m_index.end())
        return;
    Entry& e = m_entries[it->second];
    e.key = Value();
    e.value = Value();
    m_index.erase(it);
    ++m_dead;
    if (m_index.empty()) {
        m_entries.clear();
        m_dead = 0;
    }
}

void Table::migrateFromKeyed()
{
    for (;;) {
        Value next(static_cast<double>(m_list.size() + 1));
        auto it = m_index.find(next);
        if (it == m_index.end())
            return;
        Value v = std::move(m_entries[it->second].value);
        eraseKeyed(next);
        m_list.push_back(std::move(v));
    }
}

void Table::compact()
{
    std::vector<Entry> live;
    live.reserve(m_index.size());
    for (Entry& e : m_entries)
        if (!e.key.isNil())
            live.push_back(std::move(e));
    m_entries = std::move(live);
    m_index.clear();
    for (std::uint32_t i = 0; i < m_entries.size(); ++i)
        m_index.emplace(m_entries[i].key, i);
    m_dead = 0;
}

void Table::clear()
{
    m_list.clear();
    m_entries.clear();
    m_index.clear();
    m_dead = 0;
}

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
    out.reserve(m_list.size() + m_index.size());
    forEach([&](const Value& k, const Value&) { out.push_back(k); });
    return out;
}

TablePtr Table::copy() const
{
    auto t = std::make_shared<Table>();
    t->m_list = m_list;
    t->m_arrayHint = m_arrayHint;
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
        seen.emplace(t.get(), fresh);
        TablePtr filled = deepCopyOf(*t, seen, t.get(), fresh);
        return filled;
    };
    (void)self;
    TablePtr out = selfCopy;
    out->setArrayHint(src.arrayHint());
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
    seen.emplace(this, root);
    return deepCopyOf(*this, seen, this, root);
}

} // namespace norva
