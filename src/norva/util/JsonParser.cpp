/*
 * Turns a table of column names ("fields"), type letters ("types") and rows of cells ("values")
 * into nested records. The raw table comes from JSON, with optional renaming of columns, or from a
 * data file. Its cells are then converted by their column's letter, and the rows are arranged by a
 * layout text. Conversion has to come first, because arranging takes cells as they stand. The two
 * middle steps hand back an error text, which the functions that take a path log together with
 * that path before giving nil.
 */
#include "norva/util/JsonParser.h"

#include "norva/core/Json.h"
#include "norva/globals/NamedValues.h"
#include "norva/lang/os.h"
#include "norva/lang/string.h"
#include "norva/manager/ResourceManager.h"
#include "norva/util/Logger.h"

#include <cmath>
#include <initializer_list>

namespace norva {

namespace {

// Fills "%s" and "%d" of a fixed message with texts in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string> args)
{
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Inserted text is not scanned again, so a "%s" inside a cell's own text stays as it is.
        // Placeholders left over when the arguments run out are copied unchanged.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
            arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string cellText(const Value& cell)
{
    return cell.isString() ? cell.asString() : toText(cell);
}

std::string number(std::size_t n)
{
    return std::to_string(n);
}

// Each line feed becomes a backslash and an "n"; a nil cell gives an empty text.
std::string withEscapedLineFeeds(const Value& cell)
{
    if (cell.isNil()) return "";
    std::string in = cellText(cell);
    std::string out;
    out.reserve(in.size());
    for (char c : in) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

// With numbers set, a piece that is not a number becomes nil in its place, so later pieces keep
// their positions: "1,x,3,y" gives 1, nil, 3, the nil at the end being dropped.
TablePtr splitList(const Value& cell, std::string_view sep, bool numbers)
{
    std::string text = withEscapedLineFeeds(cell);
    if (text.empty()) return Table::make();
    TablePtr parts = lstring::split(text, sep);
    if (!numbers) return parts;
    auto out = Table::make();
    auto& list = out->listPart();
    for (const Value& piece : parts->listPart()) {
        Value n = lstring::toNumber(piece);
        list.push_back(n.isNumber() ? n : Value());
    }
    while (!list.empty() && list.back().isNil())
        list.pop_back();
    return out;
}

bool isEmptyText(const Value& cell)
{
    return cell.isString() && cell.asString().empty();
}

// Failed means the letter is known but the cell cannot be read as that type, with the reason in
// the error text. Unknown leaves that text untouched, so each caller words its own message.
enum class Outcome { Ok, Failed, Unknown };

// Only "I" and "F" can fail. An unreadable "T" cell is logged and gives an empty table, and an
// unresolved "R" name is logged and gives nil; both count as Ok, so the other cells still convert.
Outcome convert(const Value& cell, std::string_view letter, Value& out, std::string& error)
{
    if (letter == "S" || letter == "N") {
        out = Value(withEscapedLineFeeds(cell));
    } else if (letter == "T") {
        out = Value(Table::make());
        if (cell.isNil() || isEmptyText(cell)) return Outcome::Ok;
        std::string text = cellText(cell);
        auto v = os::readDataText(text);
        if (v && v->isTable())
            out = *v;
        else
            Logger::error("parseTable err: srcStr is invalid( " + text + ")");
    } else if (letter == "ST") {
        out = Value(splitList(cell, ":", false));
    } else if (letter == "SV") {
        out = Value(splitList(cell, ",", false));
    } else if (letter == "IV") {
        out = Value(splitList(cell, ",", true));
    } else if (letter == "I" || letter == "F") {
        // An empty text stands for 0, whereas a nil cell goes on to the check below and fails.
        if (isEmptyText(cell)) {
            out = Value(0);
            return Outcome::Ok;
        }
        Value n = cell.isNumber() || cell.isString() ? lstring::toNumber(cell) : Value();
        if (!n.isNumber()) {
            error =
                fill(letter == "I" ? "parseInt err: value:[%s]" : "parseNum err: value:[%s]", {toText(cell)});
            return Outcome::Failed;
        }
        // Truncation goes towards zero: 2.7 gives 2 and -2.7 gives -2.
        out = letter == "I" ? Value(std::trunc(n.asNumber())) : n;
    } else if (letter == "B") {
        out = Value(cell.isString() && (cell.asString() == "true" || cell.asString() == "TRUE"));
    } else if (letter == "R") {
        std::string name = cellText(cell);
        out = NamedValues::get(name);
        if (out.isNil()) Logger::warn("warn: parseRef has a nil value!", name);
    } else {
        return Outcome::Unknown;
    }
    return Outcome::Ok;
}

// Builds the result level by level, letter L of the layout going with column L. An "m" keys a
// table by that column, an "a" appends a record, and the end of the layout writes the columns into
// the table reached so far. With columns id, lv, hp and layout "ma", rows (7, 1, 50) and (7, 2,
// 60) give a list of two records under key 7. A leading dash ("-ma") leaves the key column id out
// of those records.
struct Arranger {
    TablePtr fields;
    const std::vector<Value>* rows = nullptr;
    std::string layout;
    bool dash = false;
    std::size_t columns = 0;
    TablePtr result = Table::make();
    std::string error;

    bool fail(std::string why)
    {
        error = std::move(why);
        return false;
    }

    // The record of one row: column name to converted cell, from `first` to the last column.
    void putColumns(Table& into, const Table& row, std::size_t first) const
    {
        for (std::size_t c = first; c <= columns; ++c)
            into.set(fields->at(c), row.at(c));
    }

    // Follows the row's own keys in the columns before this level, starting from the result; at
    // level 1 that is the result itself.
    bool findContainer(const Table& row, std::size_t level, TablePtr& container)
    {
        container = result;
        for (std::size_t j = 1; j < level; ++j) {
            const Value& key = row.at(j);
            TablePtr next = key.isValidKey() ? container->get(key).asTable() : nullptr;
            if (!next)
                return fail(fill("_findValue worning, row:%s, index:%s, key:%s",
                                 {number(j), number(level), toText(key)}));
            container = next;
        }
        return true;
    }

    // Handles all rows at one level before going deeper, so the tables that findContainer walks
    // through already exist. The descent also stops at the last column, where no key is left to
    // read.
    bool level(std::size_t L)
    {
        char c = L <= layout.size() ? layout[L - 1] : '\0';
        bool last = L >= layout.size();
        for (std::size_t r = 0; r < rows->size(); ++r) {
            const Table& row = *(*rows)[r].asTable();
            TablePtr container;
            if (!findContainer(row, L, container)) return false;
            std::size_t first = dash ? L : 1;
            if (c == 'a') {
                auto record = Table::make();
                putColumns(*record, row, first);
                container->push(Value(record));
            } else if (c == '\0') {
                putColumns(*container, row, first);
            } else if (c == 'm') {
                const Value& key = row.at(L);
                if (!key.isValidKey())
                    return fail(fill("invalid map key in row: %s, index: %s", {number(r + 1), number(L)}));
                // Rows may share a key while more layout letters follow, since they then share a
                // branch. At the last letter two rows would fill the same record, so with layout
                // "m" a second row with id 7 is refused.
                if (container->has(key)) {
                    if (last)
                        return fail(
                            fill("Data will be overwrite in row: %s, index: %s", {number(r + 1), number(L)}));
                } else {
                    container->set(key, Value(Table::make()));
                }
            } else {
                return true;
            }
        }
        if (c == 'm' && L + 1 <= columns) return level(L + 1);
        return true;
    }
};

} // namespace

// A nil result does not tell a failed cell from an "R" name without a value; only the log does.
Value JsonParser::parseValue(const Value& cell, const std::string& letter)
{
    Value out;
    std::string error;
    switch (convert(cell, letter, out, error)) {
    case Outcome::Ok:
        return out;
    case Outcome::Failed:
        Logger::error(error);
        return {};
    case Outcome::Unknown:
        Logger::error(fill("no such type:%s value:%s", {letter, toText(cell)}));
        return {};
    }
    return {};
}

JsonParser::Result JsonParser::parseRawValues(const TablePtr& types, const TablePtr& row)
{
    if (!types || !row) return {nullptr, "#types ~= #values"};
    if (types->length() != row->length()) return {nullptr, "#types ~= #values"};
    auto out = Table::make();
    auto& list = out->listPart();
    list.reserve(row->length());
    for (std::size_t i = 1; i <= row->length(); ++i) {
        const Value& letter = types->at(i);
        std::string l = letter.isString() ? letter.asString() : toText(letter);
        Value v;
        std::string error;
        // A type that is not a text is passed as an empty letter, so it ends up as Unknown and the
        // whole row is refused.
        switch (convert(row->at(i), letter.isString() ? std::string_view(l) : std::string_view(), v, error)) {
        case Outcome::Ok:
            break;
        case Outcome::Failed:
            return {nullptr, fill("%s, type:%s, index:%s", {error, l, number(i)})};
        case Outcome::Unknown:
            return {nullptr, fill("no such type:%s, index:%s", {l, number(i)})};
        }
        list.push_back(std::move(v));
    }
    // Only "R" cells can leave nil here, so this trims unresolved names from the end of the row.
    while (!list.empty() && list.back().isNil())
        list.pop_back();
    return {out, {}};
}

JsonParser::Result JsonParser::parseRawData(const TablePtr& data)
{
    if (!data) return {nullptr, "no data table"};
    TablePtr types = data->table("types");
    TablePtr values = data->table("values");
    if (!types || !values || !data->table("fields"))
        return {nullptr, "a data table needs fields, types and values"};
    auto& rows = values->listPart();
    std::vector<Value> converted;
    converted.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Result one = parseRawValues(types, rows[r].asTable());
        if (!one) return {nullptr, fill("%s, row:%s", {one.error, number(r + 1)})};
        converted.emplace_back(one.table);
    }
    // Nothing is changed until every row has converted.
    rows = std::move(converted);
    // The caller's own table is changed in place. Without its types it is refused by a second
    // call, so cells are not converted twice.
    data->set("types", Value());
    return {data, {}};
}

JsonParser::Result JsonParser::arrange(const Value& layout, const TablePtr& data)
{
    Arranger a;
    a.fields = data ? data->table("fields") : nullptr;
    TablePtr values = data ? data->table("values") : nullptr;
    if (!a.fields || !values) return {nullptr, "a data table needs fields and values"};
    a.rows = &values->listPart();
    a.columns = a.fields->length();
    for (std::size_t c = 1; c <= a.columns; ++c)
        if (!a.fields->at(c).isString())
            return {nullptr, fill("the name of column %s is not a text", {number(c)})};
    // Arranger dereferences rows unchecked, so each must be known to be a table here. Shorter rows
    // pass, since conversion may have trimmed nils from their end.
    for (std::size_t r = 0; r < a.rows->size(); ++r) {
        const TablePtr& row = (*a.rows)[r].asTable();
        if (!row) return {nullptr, fill("row %s is not a list", {number(r + 1)})};
        if (row->length() > a.columns)
            return {nullptr, fill("row %s has more cells than fields", {number(r + 1)})};
    }
    // Without a layout text the result is a plain list with one record per row.
    a.layout = layout.isString() ? layout.asString() : "a";
    if (!a.layout.empty() && a.layout[0] == '-') {
        a.dash = true;
        a.layout.erase(0, 1);
    }
    if (!a.level(1)) return {nullptr, a.error};
    return {a.result, {}};
}

TablePtr JsonParser::getRawData(const std::string& path, const TablePtr& fieldMap)
{
    auto text = ResourceManager::get().readFile(path);
    if (!text) {
        Logger::error(fill("readFile %s error!", {path}));
        return nullptr;
    }
    auto decoded = parseJson(*text);
    if (!decoded || !decoded->isTable()) {
        Logger::error(fill("decode %s error!", {path}));
        return nullptr;
    }
    TablePtr data = decoded->asTable();
    // Renaming happens in the field list itself, so the records built later carry the new names;
    // names the map does not hold stay as they are.
    if (fieldMap)
        if (TablePtr fields = data->table("fields"))
            for (Value& name : fields->listPart())
                if (name.isValidKey())
                    if (const Value& renamed = fieldMap->get(name); !renamed.isNil()) name = renamed;
    return data;
}

namespace {
Value convertAndArrange(const std::string& path, const TablePtr& data, const Value& layout)
{
    JsonParser::Result converted = JsonParser::parseRawData(data);
    if (!converted) {
        Logger::error(fill("Parse %s error: %s", {path, converted.error}));
        return {};
    }
    JsonParser::Result arranged = JsonParser::arrange(layout, converted.table);
    if (!arranged) {
        Logger::error(fill("Parse %s error: %s", {path, arranged.error}));
        return {};
    }
    return Value(arranged.table);
}
} // namespace

Value JsonParser::parseFile(const std::string& path, const Value& layout, const TablePtr& fieldMap)
{
    TablePtr data = getRawData(path, fieldMap);
    if (!data) return {};
    return convertAndArrange(path, data, layout);
}

// Differs from parseFile in its loader and in taking no field map, so columns keep the names the
// file gives them.
Value JsonParser::parseDataFile(const std::string& path, const Value& layout)
{
    auto value = os::dofileRes(path);
    if (!value || !value->isTable()) {
        Logger::error(fill("dofile %s error!", {path}));
        return {};
    }
    return convertAndArrange(path, value->asTable(), layout);
}

} // namespace norva
