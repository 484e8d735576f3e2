#pragma once

#include "norva/core/Value.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace norva {

// An open record: a list part (1-based at the API, nil holes allowed) and a keyed part kept in
// insertion order. Integer keys 1..n live in the list part; keys 1 and "1" stay distinct.
// A small keyed part (the common record of a few fields) is searched in place; a hash index
// is built only once it grows past FLAT_KEYS entries.
class Table {
public:
    struct Entry {
        Value key;
        Value value;
    };

    Table() = default;
    Table(std::initializer_list<Value> list) : m_list(list) {}
    Table(std::initializer_list<std::pair<std::string_view, Value>> fields);

    static TablePtr make() { return std::make_shared<Table>(); }
    static TablePtr list(std::initializer_list<Value> items) { return std::make_shared<Table>(items); }
    static TablePtr record(std::initializer_list<std::pair<std::string_view, Value>> fields)
    {
        return std::make_shared<Table>(fields);
    }

    // ---- list part ----
    std::size_t length() const { return m_list.size(); }
    // Element i (from 1); nil out of range.
    const Value& at(std::size_t i) const { return i >= 1 && i <= m_list.size() ? m_list[i - 1] : Value::nil(); }
    void push(Value v);
    // Inserts at position pos (1..length+1), shifting the rest up.
    void insert(std::size_t pos, Value v);
    // Removes position pos and gives its value; nil when out of range.
    Value removeAt(std::size_t pos);
    const std::vector<Value>& listPart() const { return m_list; }
    std::vector<Value>& listPart() { return m_list; }

    // ---- any key ----
    const Value& get(const Value& key) const;
    const Value& get(std::string_view key) const;
    const Value& get(const char* key) const { return get(std::string_view(key)); }
    const Value& get(const std::string& key) const { return get(std::string_view(key)); }
    bool has(const Value& key) const { return !get(key).isNil(); }
    bool has(std::string_view key) const { return !get(key).isNil(); }
    bool has(const char* key) const { return !get(key).isNil(); }
    // Stores a value; nil removes the key. A table, a function, an object, nil or NaN as a key
    // is refused (false).
    bool set(const Value& key, Value v);
    bool set(std::string_view key, Value v) { return set(Value(key), std::move(v)); }
    bool set(const char* key, Value v) { return set(Value(key), std::move(v)); }
    bool set(const std::string& key, Value v) { return set(Value(key), std::move(v)); }

    // Typed reads with defaults, for the fields of records.
    double number(std::string_view key, double def = 0) const { return get(key).asNumber(def); }
    std::string string(std::string_view key, const std::string& def = "") const;
    bool boolean(std::string_view key, bool def = false) const { return get(key).asBool(def); }
    TablePtr table(std::string_view key) const { return get(key).asTable(); }

    // ---- keyed part ----
    std::size_t keyedSize() const { return m_live; }
    bool empty() const { return m_list.empty() && m_live == 0; }
    // A table meant as a list: JSON writes it as an array even while it is empty (an unmarked
    // empty table is written as an object). Parsed JSON arrays carry the mark.
    void setArrayHint(bool on) { m_arrayHint = on; }
    bool arrayHint() const { return m_arrayHint; }
    void clear();
    // Room for n keyed entries, so that filling a record of known size does not regrow it.
    void reserveKeyed(std::size_t n);
    // Entries a keyed part holds before it is indexed by hash.
    static constexpr std::size_t FLAT_KEYS = 16;

    // Every entry: the list part's non-nil elements by position, then the keyed part in
    // insertion order. The visitor may overwrite existing keys but should not add new ones.
    void forEach(const std::function<void(const Value& key, const Value& value)>& visit) const;
    // The keyed part alone, in insertion order.
    template <class F> void forEachKeyed(F&& visit) const
    {
        for (const Entry& e : m_entries)
            if (!e.key.isNil())
                visit(e.key, e.value);
    }
    std::vector<Value> keys() const;

    // ---- read-only data ----
    // Marks the table and every table it holds as loaded data shared by many readers: from then
    // on set, push, insert, removeAt and clear refuse (and log one line naming the label and the
    // key) and change nothing. The table's owner may still replace it whole; a copy is writable.
    // A table held directly is labelled "<label> row <key>", deeper ones "<label>.<key>".
    void freeze(const std::string& label);
    bool frozen() const { return m_frozen.label != nullptr; }

    // A shallow copy, and a deep copy that copies nested tables (shared tables once each,
    // cycles kept as cycles).
    TablePtr copy() const;
    TablePtr deepCopy() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Value& v) const { return v.hash(); }
        std::size_t operator()(std::string_view s) const;
    };
    struct KeyEq {
        using is_transparent = void;
        bool operator()(const Value& a, const Value& b) const { return a == b; }
        bool operator()(std::string_view a, const Value& b) const { return b.isString() && b.asString() == a; }
        bool operator()(const Value& a, std::string_view b) const { return a.isString() && a.asString() == b; }
    };

    // The label of a frozen table; copying a table never copies it.
    struct FrozenMark {
        std::shared_ptr<const std::string> label;
        FrozenMark() = default;
        FrozenMark(const FrozenMark&) {}
        FrozenMark& operator=(const FrozenMark&) { return *this; }
    };
    void freezeAs(std::shared_ptr<const std::string> label, bool top);
    // Logs the refused write of the key.
    void refuseWrite(const Value& key) const;

    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;
    static bool listIndex(const Value& key, std::size_t& out);
    // The entry of a key (a valid one) or NONE.
    std::uint32_t find(const Value& key) const;
    std::uint32_t find(std::string_view key) const;
    void setKeyed(const Value& key, Value v);
    void eraseKeyed(const Value& key);
    void eraseEntry(std::uint32_t at);
    void migrateFromKeyed();
    void compact();
    void buildIndex();

    std::vector<Value> m_list;
    bool m_arrayHint = false;
    // Erased entries stay as nil keys until a compaction.
    std::vector<Entry> m_entries;
    // Empty while the keyed part is flat.
    std::unordered_map<Value, std::uint32_t, KeyHash, KeyEq> m_index;
    bool m_indexed = false;
    std::uint32_t m_live = 0;
    std::uint32_t m_dead = 0;
    FrozenMark m_frozen;
};

// The natural key order: numbers ascending, then texts by their bytes, then false before true;
// anything else after those, all equal. A strict weak ordering over every value.
bool keyLess(const Value& a, const Value& b);

} // namespace norva
