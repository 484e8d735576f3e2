#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"

#include <functional>
#include <string>
#include <string_view>

namespace velkin {

// The game's data table reader, used for every table of the game in place of the framework's:
// a JSON object of `fields`, `types` (one letter per column) and `values` (rows of text cells),
// nested by a layout string. It keeps no state.
//
// Letters: T (a table literal, read as data), S (text, line feeds as "\n"), I (integer part),
// F (number), B (true only for "true"), N (never stored). A missing cell is empty; cells
// beyond `fields` are ignored. Layouts: "m" a map level keyed by the level's column, "a" a list
// level, the end of the string a record level (a later row's values go over an earlier
// row's), any other letter ends the parse.
class JsonParser {
public:
    using ParseFn = std::function<norva::Value(const norva::Value& data)>;

    // The decoded file handed to `parse` (the decoded file itself without one); a result that
    // is nil or false is logged with the path.
    static norva::Value parseJsonFile(const std::string& path, const ParseFn& parse = nullptr);
    // The decoded data nested by the layout; false when the data is missing or a row fails;
    // the data unchanged when the layout is not a text.
    static norva::Value parseCommonFunc(const norva::Value& data, const norva::Value& layout);
    static norva::Value parseTwoDimension(const norva::Value& data) { return parseCommonFunc(data, "m"); }
    static norva::Value parseThreeDimension(const norva::Value& data) { return parseCommonFunc(data, "mm"); }
    // A constant table (rows of id, `type`, `name`, `value`) as the map of name to value.
    static norva::Value parseConstsJsonData(const norva::Value& data);

    // One cell by its letter; `known` tells whether the letter has a converter.
    static norva::Value convertCell(const norva::Value& cell, std::string_view letter, bool& known);
};

// The table of a table literal, read as data. An empty or missing text gives the default (an
// empty table without one); a text that is not one table constructor is logged and gives the
// default too.
norva::Value gfParseStringToTable(const norva::Value& text, const norva::Value& def = norva::Value());

} // namespace velkin
