#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "platform/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

class GuideScriptMachine;
struct GuideCommand;

// What a command's parser answers: the command's record, or the refusal text.
struct GuideParseResult {
    norva::TablePtr record;
    std::string error;
};
// What a command's action answers: a jump added to the step (none: the next command), or a
// failure with its message.
struct GuideDoerResult {
    std::optional<long long> jump;
    std::optional<std::string> error;
};
using GuideParser = GuideParseResult (*)(const norva::Table& row);
using GuideDoer = GuideDoerResult (*)(GuideScriptMachine& machine, const GuideCommand& command);

// One tutorial command of the table: its name, the parser that reads its row and its action.
struct GuideCommandDef {
    const char* name;
    GuideParser parse;
    GuideDoer doer;
};
// The fourteen commands, in one table.
const std::vector<GuideCommandDef>& guideCommands();
const GuideCommandDef* findGuideCommand(std::string_view name);

// A parsed command: the parser's record, its name, its action and its step (its 1-based place
// among the script's accepted commands).
struct GuideCommand {
    norva::TablePtr record;
    std::string _cmdName;
    GuideDoer _doer = nullptr;
    long long _lineNum = 0;
};

// One tutorial script, parsed once at data load. Rows are taken by ascending step key; a row
// with an unknown command or a refused parameter is logged and skipped, and takes no step.
class GuideScriptData : public plat::Object {
public:
    std::string className() const override { return "GuideScriptData"; }
    static std::shared_ptr<GuideScriptData> create(const norva::Value& id, const norva::Value& rows);

    norva::Value ID = norva::Value(0);
    std::vector<GuideCommand> cmds;
    long long maxStep = 0;
};

// The arrow directions of the overlay's record.
inline constexpr int ARROW_UP = 1;
inline constexpr int ARROW_DOWN = 2;
inline constexpr int ARROW_LEFT = 3;
inline constexpr int ARROW_RIGHT = 4;

// Parsers' jumps: a jump read as 0 ends the script.
inline constexpr long long GUIDE_END_JUMP = 1000000;

} // namespace velkin
