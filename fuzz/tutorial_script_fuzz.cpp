// Tutorial scripts as the data set ships them (GuideScript: rows of script id, step, command and
// its parameters): every script parses, keeping only the commands its parsers accept, each with
// its record and action, numbered from 1 in step order.

#include "FuzzSupport.h"
#include "games/system/guide/GuideScriptData.h"
#include "norva/core/Json.h"
#include "util/JsonParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::quiet();
    const std::string_view text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 1 << 16));
    auto json = norva::parseJson(text, 64);
    if (!json)
        return 0;
    const norva::Value scripts = velkin::JsonParser::parseCommonFunc(*json, "mm");
    const norva::TablePtr& table = scripts.asTable();
    if (!table)
        return 0;
    int made = 0;
    table->forEach([&](const norva::Value& id, const norva::Value& steps) {
        if (++made > 32)
            return;
        auto script = velkin::GuideScriptData::create(id, steps);
        fuzzing::check(script != nullptr, "no script object");
        fuzzing::check(script->maxStep == static_cast<long long>(script->cmds.size()),
                       "a step count past its commands");
        for (std::size_t i = 0; i < script->cmds.size(); ++i) {
            const velkin::GuideCommand& cmd = script->cmds[i];
            fuzzing::check(cmd.record && cmd._doer, "a command kept without its record or action",
                           cmd._cmdName);
            fuzzing::check(cmd._lineNum == static_cast<long long>(i) + 1, "commands numbered out of order");
        }
    });
    return 0;
}
