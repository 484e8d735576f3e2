/*
 * Turns column-described table data into nested tables. `parseJsonFile` decodes a file and hands
 * it to a parse function. `parseCommonFunc` checks the shape with `validTable` and lets a `Nester`
 * build the levels, while `parseConstsJsonData` builds flat records and then reduces them to names
 * and values. Both convert their cells through `convertCell`, which passes table literals on to
 * `gfParseStringToTable`. A bad letter fails the whole parse in the first, but costs only a column
 * or a row in the second.
 */
#include "util/JsonParser.h"

#include "norva/core/Json.h"
#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/DataLiteral.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace velkin {

namespace Log = norva::Log;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

std::string cellText(const Value& cell)
{
    if (cell.isNil()) return "";
    return cell.isString() ? cell.asString() : norva::toText(cell);
}

// Gives nil for whatever does not read as a number, which callers take as no value.
Value toNumber(const Value& cell)
{
    if (cell.isNumber()) return cell;
    if (!cell.isString()) return {};
    Value n = norva::lstring::toNumber(cell);
    return n.isNumber() ? n : Value();
}

// A row's cells converted on first use, so that a column used as a key on several levels is
// converted (and its errors printed) once.
class Nester {
public:
    // `m_rows` is a reference, so the caller's row list must outlive this object. The members are
    // initialised in declaration order: `m_columns` reads the moved-in `m_fields`, and the cache
    // sizes read `m_columns`, so those declarations must keep their order.
    Nester(TablePtr fields, TablePtr types, const std::vector<Value>& rows, std::string layout)
        : m_fields(std::move(fields)), m_types(std::move(types)), m_rows(rows), m_layout(std::move(layout)),
          m_columns(m_fields->length()), m_cache(rows.size() * m_columns), m_done(rows.size() * m_columns, 0)
    {
    }

    // Good for one run per object, because the record level moves cells out of the cache.
    bool run() { return level(1); }
    TablePtr result = Table::make();

private:
    // The converted cell of row r (from 0) and column c (from 1); false when the column's
    // letter has no converter (printed and logged, which fails the whole parse).
    bool cell(std::size_t r, std::size_t c, Value*& out)
    {
        // A level beyond the columns (a table of rows but no fields) has no letter: it fails
        // like any unknown letter, and has no place in the cache.
        const bool column = c >= 1 && c <= m_columns;
        // The cache is one flat array, row after row: with 3 columns, row 2 and column 1 land at 2
        // * 3 + 0 = 6.
        const std::size_t at = column ? r * m_columns + (c - 1) : 0;
        if (!column || !m_done[at]) {
            const TablePtr& row = m_rows[r].asTable();
            const Value& raw = row ? row->at(c) : Value::nil();
            const Value& letter = column ? m_types->at(c) : Value::nil();
            bool known = false;
            Value v = letter.isString() ? JsonParser::convertCell(raw, letter.asString(), known) : Value();
            // The test is on `known` and not on the value, since nil is a valid result, for
            // example for letter N or an unreadable number.
            if (!known) {
                Log::c(Value("getData - no such type, index: " + std::to_string(c) + " " +
                             norva::toText(letter)));
                Log::e("key value err, index - row - value:", static_cast<double>(c),
                       static_cast<double>(r + 1), norva::toText(raw));
                return false;
            }
            m_cache[at] = std::move(v);
            // A separate mark is needed because a cached nil looks the same as a slot not yet
            // converted.
            m_done[at] = 1;
        }
        out = &m_cache[at];
        return true;
    }

    // The container that row r reaches at level L; nullptr (with ok still true) when a key of
    // an earlier level leads nowhere.
    bool reach(std::size_t r, std::size_t L, TablePtr& container)
    {
        // Starts at the root and follows the row's cells of columns 1 to L - 1. At level 1 the
        // loop does not run and the root itself is the container; at level 3 it is
        // `result[k1][k2]`.
        container = result;
        for (std::size_t c = 1; c < L; ++c) {
            Value* key;
            if (!cell(r, c, key)) return false;
            TablePtr next = key->isValidKey() ? container->get(*key).asTable() : nullptr;
            if (!next) {
                Log::w("_findValue worning", static_cast<double>(r + 1), static_cast<double>(c));
                container = nullptr;
                return true;
            }
            container = std::move(next);
        }
        return true;
    }

    // The record level is the last a row reaches: its cells are not read again, so they move.
    bool putColumns(std::size_t r, Table& into)
    {
        // The container may already hold fields of an earlier row with the same keys, so its
        // present size is added.
        into.reserveKeyed(into.keyedSize() + m_columns);
        for (std::size_t c = 1; c <= m_columns; ++c) {
            Value* v;
            if (!cell(r, c, v)) return false;
            // A nil cell is skipped, so it neither creates a field nor wipes the value an earlier
            // row put there.
            if (!v->isNil()) into.set(m_fields->at(c), std::move(*v));
        }
        return true;
    }

    // Handles every row at one level before going one deeper, so the tables that `reach` looks for
    // already exist. With layout "mm", level 1 makes a table per value of column 1, level 2 makes
    // one per value of column 2 inside it, and level 3, past the end of the layout, writes all
    // fields, key columns included, into the innermost table.
    bool level(std::size_t L)
    {
        const char c = L <= m_layout.size() ? m_layout[L - 1] : '\0';
        if (c != 'm' && c != 'a' && c != '\0') return true;
        for (std::size_t r = 0; r < m_rows.size(); ++r) {
            TablePtr container;
            if (!reach(r, L, container)) return false;
            if (!container) continue;
            if (c == 'm') {
                Value* key;
                if (!cell(r, L, key)) return false;
                // A nil or false key fails the whole parse, since the row would have no place to
                // go.
                if (!key->truthy() || !key->isValidKey()) {
                    Log::e("key value err, index - row:", static_cast<double>(L), static_cast<double>(r + 1),
                           "key - value:", m_fields->at(L), norva::toText(*key));
                    return false;
                }
                // An existing table is kept, so rows that share a key meet in it.
                if (!container->has(*key)) container->set(*key, Value(Table::make()));
            } else if (c == 'a') {
                // Every row appends a record of its own, so rows with equal cells stay separate.
                // No deeper level follows a list level.
                auto record = Table::make();
                if (!putColumns(r, *record)) return false;
                container->push(Value(record));
            } else if (!putColumns(r, *container)) {
                return false;
            }
        }
        // Stops when the columns run out: layout "m" over a single column leaves an empty table
        // under each key.
        if (c == 'm' && L + 1 <= m_columns) return level(L + 1);
        return true;
    }

    TablePtr m_fields;
    TablePtr m_types;
    const std::vector<Value>& m_rows;
    std::string m_layout;
    std::size_t m_columns;
    std::vector<Value> m_cache;
    std::vector<std::uint8_t> m_done;
};

// Fills the three handles and checks that field names are texts and rows are tables. The number
// and kind of the letters are left to the callers, which treat a missing letter differently.
bool validTable(const Value& data, TablePtr& fields, TablePtr& types, TablePtr& values)
{
    const TablePtr& t = data.asTable();
    if (!t) return false;
    fields = t->table("fields");
    types = t->table("types");
    values = t->table("values");
    if (!fields || !types || !values) return false;
    for (const Value& f : fields->listPart())
        if (!f.isString()) return false;
    for (const Value& row : values->listPart())
        if (!row.isTable()) return false;
    return true;
}

} // namespace

Value JsonParser::convertCell(const Value& cell, std::string_view letter, bool& known)
{
    // Cleared again only for an unknown letter, so a nil result with `known` set means a cell
    // without a value.
    known = true;
    if (letter == "S") {
        // A text without line feeds is returned as it is, which spares the copy below.
        if (cell.isString() && cell.asString().find('\n') == std::string::npos) return cell;
        std::string in = cellText(cell);
        std::string out;
        out.reserve(in.size());
        for (char ch : in) {
            // One line feed becomes two characters, a backslash and an n, so the text stays on one
            // line.
            if (ch == '\n')
                out += "\\n";
            else
                out += ch;
        }
        return Value(std::move(out));
    }
    if (letter == "I" || letter == "F") {
        // An empty cell counts as 0, whereas a text that is no number gives nil below and so
        // leaves its field out of the record.
        if (cell.isNil() || (cell.isString() && cell.asString().empty())) return Value(0);
        Value n = toNumber(cell);
        if (!n.isNumber()) return {};
        // Truncation goes toward zero: 2.7 gives 2 and -2.7 gives -2.
        return letter == "I" ? Value(std::trunc(n.asNumber())) : n;
    }
    if (letter == "T") return gfParseStringToTable(cell);
    if (letter == "B") return Value(cell.isString() && cell.asString() == "true");
    if (letter == "N") return {};
    known = false;
    return {};
}

Value JsonParser::parseJsonFile(const std::string& path, const ParseFn& parse)
{
    Value decoded;
    if (auto text = norva::ResourceManager::get().readFile(path))
        if (auto json = norva::parseJson(*text)) decoded = std::move(*json);
    // An unreadable file or broken JSON leaves `decoded` nil, and `parse` still receives it, so a
    // parse function has to cope with nil. `parseCommonFunc` answers it with false, which is then
    // logged here with the path.
    Value result = parse ? parse(decoded) : decoded;
    if (!result.truthy()) {
        Log::e("parseJsonFile err! file:", path);
        norva::Logger::stackTrace();
    }
    return result;
}

Value JsonParser::parseCommonFunc(const Value& data, const Value& layout)
{
    TablePtr fields, types, values;
    if (!validTable(data, fields, types, values)) {
        Log::e("data is invalid!");
        return Value(false);
    }
    if (!layout.isString()) return data;
    // Checked before any row is read, so 4 fields with 3 letters fail here instead of halfway
    // through the first row. Surplus letters are accepted.
    if (types->length() < fields->length()) {
        Log::e("data is invalid!", "fewer types than fields:", static_cast<double>(types->length()),
               static_cast<double>(fields->length()));
        return Value(false);
    }
    // The local `values` handle keeps the row list alive for the reference inside the `Nester`.
    Nester n(fields, types, values->listPart(), layout.asString());
    if (!n.run()) return Value(false);
    return Value(n.result);
}

// Works in two passes. The first converts each row by the column letters and files the record
// under its first field; the second converts the record's `value` again, by the letter in its own
// `type`. A row with id 7, type "I", name "speed" and value "12" becomes record 7 and then `speed`
// = 12.
Value JsonParser::parseConstsJsonData(const Value& data)
{
    TablePtr fields, types, values;
    if (!validTable(data, fields, types, values)) {
        Log::e("data is invalid!");
        return {};
    }
    auto noSuchType = [](const Value& letter) {
        Log::c(Value("parseCommonData - no such type: " + norva::toText(letter)));
        norva::Logger::stackTrace();
    };
    // Columns count from 1, so slot 0 is unused. Each letter is tried once on an empty text, just
    // to learn whether it has a converter.
    std::vector<bool> knownColumn(fields->length() + 1, true);
    for (std::size_t c = 1; c <= fields->length(); ++c) {
        bool known = false;
        const Value& letter = types->at(c);
        if (letter.isString()) convertCell(Value(""), letter.asString(), known);
        knownColumn[c] = known;
    }
    Table records;
    for (const Value& rowValue : values->listPart()) {
        const Table& row = *rowValue.asTable();
        auto record = Table::make();
        for (std::size_t c = 1; c <= fields->length(); ++c) {
            // Only this column is dropped, with a log entry per row; the rest of the row still
            // loads.
            if (!knownColumn[c]) {
                noSuchType(types->at(c));
                continue;
            }
            bool known = false;
            Value v = convertCell(row.at(c), types->at(c).asString(), known);
            if (!v.isNil()) record->set(fields->at(c), std::move(v));
        }
        // The id is the converted first field. With no fields, or a first cell without a value, it
        // is nil and the row is skipped.
        Value id = fields->length() >= 1 ? record->get(fields->at(1)) : Value();
        if (!id.isValidKey()) {
            Log::e("parseConstsJsonData: a row without an id:", norva::toText(row.at(1)));
            continue;
        }
        // A later row with the same id replaces the whole earlier record.
        records.set(id, Value(record));
    }
    auto out = Table::make();
    records.forEach([&](const Value& id, const Value& recordValue) {
        const Table& record = *recordValue.asTable();
        const Value& type = record.get("type");
        const Value& name = record.get("name");
        bool known = false;
        Value v = type.isString() ? convertCell(record.get("value"), type.asString(), known) : Value();
        if (!known) {
            noSuchType(type);
            return;
        }
        if (!name.isString() || name.asString().empty()) {
            Log::e("parseConstsJsonData: a row without a name, ID:", norva::toText(id));
            return;
        }
        const Value& held = out->get(name);
        // The first truthy value under a name stays; later rows with that name are only logged.
        if (held.truthy()) {
            Log::w("redefine the name:", name, " ID:", norva::toText(id));
            return;
        }
        out->set(name, std::move(v));
    });
    return Value(out);
}

Value gfParseStringToTable(const Value& text, const Value& def)
{
    // A new table is made per call when no default is given, so callers that fill the result do
    // not share one.
    auto fallback = [&] { return def.isNil() ? Value(Table::make()) : def; };
    if (text.isNil() || (text.isString() && text.asString().empty())) return fallback();
    // A cell that is not a text, such as a number, is turned into text first and goes through the
    // same parser.
    std::string src = cellText(text);
    auto v = norva::parseDataValue(src, norva::DataDialect::gameLiteral());
    if (!v) {
        Log::e("gfParseStringToTable err: srcStr is invalid( " + src + ")");
        return fallback();
    }
    return *v;
}

} // namespace velkin
