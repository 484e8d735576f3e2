/*
 * Turns the rows of one tutorial script into the ordered command list that the machine steps
 * through. Each row's name is looked up with findGuideCommand, whose definition supplies both the
 * parser for that row and the action to run later. Faulty rows are logged and dropped, so a script
 * can come out shorter than its table, or empty.
 */
#include "games/system/guide/GuideScriptData.h"

#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cctype>

namespace velkin {

using norva::Table;
using norva::Value;
namespace Log = norva::Log;

namespace {

std::string withoutBlanks(const Value& v)
{
    std::string name = v.isString() ? v.asString() : std::string();
    // std::isspace is undefined for negative values, which a plain char can hold, hence the
    // unsigned char parameter.
    name.erase(std::remove_if(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               name.end());
    return name;
}

} // namespace

std::shared_ptr<GuideScriptData> GuideScriptData::create(const Value& id, const Value& rows)
{
    auto script = std::make_shared<GuideScriptData>();
    script->ID = id.isNil() ? Value(0) : id;
    const norva::TablePtr& steps = rows.asTable();
    if (!steps) {
        Log::e("GuideScriptData:init the script has no rows", id);
        return script;
    }
    // Steps are numbered by position, so the rows are sorted by key first and the order in which
    // forEach visits them does not matter.
    std::vector<std::pair<Value, Value>> ordered;
    steps->forEach([&](const Value& key, const Value& row) { ordered.emplace_back(key, row); });
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return norva::keyLess(a.first, b.first); });
    for (const auto& [key, rowValue] : ordered) {
        const norva::TablePtr& row = rowValue.asTable();
        if (!row) {
            Log::e("GuideScriptData:init the row is not a table", id, key);
            continue;
        }
        const std::string name = withoutBlanks(row->get("cmd"));
        const GuideCommandDef* def = findGuideCommand(name);
        if (!def) {
            Log::e("GuideScriptData:init parse func is nil, cmd ", id, name);
            Log::t(rowValue);
            continue;
        }
        GuideParseResult parsed = def->parse(*row);
        if (!parsed.record) {
            Log::e("GuideScriptData:init parse cmd err", id, name, parsed.error);
            Log::t(rowValue);
            continue;
        }
        if (!def->doer) {
            Log::e("GuideScriptData:init doer is nil", id, name);
            continue;
        }
        GuideCommand cmd;
        cmd.record = parsed.record;
        cmd._cmdName = name;
        cmd._doer = def->doer;
        // Counts accepted commands only: if the second of three rows is refused, the third becomes
        // step 2. The machine reads step n from cmds[n - 1], so the numbering must have no gaps.
        cmd._lineNum = static_cast<long long>(script->cmds.size()) + 1;
        script->cmds.push_back(std::move(cmd));
    }
    script->maxStep = static_cast<long long>(script->cmds.size());
    return script;
}

} // namespace velkin
