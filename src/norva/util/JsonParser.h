#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <string>
#include <string_view>

namespace norva {

// The framework's typed data table reader: a table of column names (`fields`), one type letter
// per column (`types`) and rows of cells (`values`), stored as JSON or as a table-literal data
// file. Every cell is converted by its column's letter, then the rows are arranged into a
// list, a map or nested maps as a layout string says. The game reads its own tables with its
// own reader; this one stays the framework's.
//
// Type letters: S and N (text, line feeds as "\n"), T (table literal), ST and SV (texts split
// on ":" or ","), IV (numbers split on ","), I (integer part), F (number), B (true for "true"
// and "TRUE"), R (a value of NamedValues by name). Layout letters: "m" a map level keyed by the
// level's column, "a" a list level, the end of the string a record level, "-" first to leave
// the key columns out of the records.
class JsonParser {
public:
    struct Result {
        TablePtr table;
        std::string error;
        explicit operator bool() const { return table != nullptr; }
    };

    // The arranged table of a JSON data table file, or nil after one error line.
    static Value parseFile(const std::string& path, const Value& layout = Value(),
                           const TablePtr& fieldMap = nullptr);
    // The same for a table-literal data file (read with dofileRes).
    static Value parseDataFile(const std::string& path, const Value& layout = Value());
    // The decoded file with field names replaced through the map; nothing after an error line.
    static TablePtr getRawData(const std::string& path, const TablePtr& fieldMap = nullptr);
    // Every row converted in place and `types` removed; or an error text.
    static Result parseRawData(const TablePtr& data);
    static Result parseRawValues(const TablePtr& types, const TablePtr& row);
    // One cell; an unknown letter or a cell the letter cannot convert is logged and gives nil.
    static Value parseValue(const Value& cell, const std::string& letter);
    static Value customParseFile(const std::string&, const Value&) { return {}; }
    // The converted table arranged by the layout (a layout that is not a text counts as "a").
    static Result arrange(const Value& layout, const TablePtr& data);
};

} // namespace norva
