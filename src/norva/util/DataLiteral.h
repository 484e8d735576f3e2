#pragma once

#include "norva/core/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// A framework class that a module-form data file binds with `require`. The reader knows two,
// by module path; it hands them out as values and leaves making objects of them to the
// display classes. There is one reference object per class, so references compare by identity.
class DataClassRef : public plat::Object {
public:
    // "norva/display/Sprite" and "norva/display/NinePatch"; nothing for any other path.
    static std::shared_ptr<DataClassRef> forModule(std::string_view modulePath);
    static const std::shared_ptr<DataClassRef>& sprite();
    static const std::shared_ptr<DataClassRef>& ninePatch();

    DataClassRef(std::string name, std::string modulePath)
        : m_name(std::move(name)), m_modulePath(std::move(modulePath))
    {
    }
    std::string className() const override { return "DataClassRef"; }
    std::string toString() const override { return "class: " + m_name; }
    // "Sprite" or "NinePatch".
    const std::string& name() const { return m_name; }
    const std::string& modulePath() const { return m_modulePath; }

private:
    std::string m_name;
    std::string m_modulePath;
};

// Nesting deeper than this makes a text unreadable; the writer refuses the same depth, so
// whatever it writes reads back.
constexpr int DATA_MAX_DEPTH = 256;

// The module form may hold one table under many names, so a short file can stand for a tree of
// astronomically many entries once written out. A file is refused when its value stands for
// more entries (a shared table counted once per entry holding it) than the larger of this and
// the text's length in bytes; the writer refuses past the larger of this and the entries the
// value holds in memory. No literal-form text comes near either cap.
constexpr std::uint64_t DATA_MIN_ENTRY_CAP = 1'000'000;

// What the one value grammar accepts beyond the data files' own form. The game's table
// literal cells take hexadecimal integers ("0x1F"), a "+" sign, flags as bracketed keys, and
// want a table as their one value.
struct DataDialect {
    bool hexNumbers = false;
    bool plusSign = false;
    bool booleanKeys = false;
    bool tableOnly = false;
    int maxDepth = DATA_MAX_DEPTH;

    static DataDialect framework() { return {}; }
    static DataDialect gameLiteral() { return {true, true, true, true, DATA_MAX_DEPTH}; }
};

// A whole data file, in the literal form (`return` and one value) or the module form
// (`local` bindings of tables and of the two classes, stores into bound tables, `return` of a
// bound name). Nothing is ever run. Any deviation from the grammar gives nothing for the
// whole text, never a part of it; *error then says what and on which line.
std::optional<Value> parseDataFile(std::string_view text, std::string* error = nullptr,
                                   int maxDepth = DATA_MAX_DEPTH);
// Exactly one value of the value grammar, with only white space and comments around it.
std::optional<Value> parseDataValue(std::string_view text,
                                    const DataDialect& dialect = DataDialect::framework(),
                                    std::string* error = nullptr);

// The literal form of a value, which parseDataFile reads back as the same tree: "return "
// followed by the value. Refused (nothing, with the reason in *error): numbers that are not
// finite, a table that contains itself, keys other than texts and numbers, values that are not
// data (functions, objects) and nesting deeper than DATA_MAX_DEPTH. Texts keep their bytes;
// control bytes, quotes and backslashes are escaped. An empty table marked as a list (the JSON
// array hint) is written "{nil}", which every reader takes for an empty table and this one
// reads back marked, so a saved empty list stays a list.
std::optional<std::string> writeDataFile(const Value& value, std::string* error = nullptr);
// The value alone, without "return".
std::optional<std::string> writeDataValue(const Value& value, std::string* error = nullptr);
// One entry of a table as the writer puts it inside the braces of a table at the top of a file:
// "key = value" (a plain name, or a bracketed text or number). Refused as writeDataValue is, and
// for a key that is not a text or a number.
std::optional<std::string> writeDataEntry(const Value& key, const Value& value, std::string* error = nullptr);
// The literal form of the table whose entries writeDataEntry made, in the order given.
std::string writeDataEntries(const std::vector<std::string>& entries);

} // namespace norva
