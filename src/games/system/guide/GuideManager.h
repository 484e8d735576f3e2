#pragma once

#include "norva/core/Table.h"
#include "norva/core/Value.h"
#include "norva/util/MsgHandler.h"
#include "platform/Object.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkin {

class GuideLog;
class GuideScriptData;

// The tutorial manager: guide trigger keys start the scripts the tutorial data binds to them,
// one script at a time, in the order the keys arrived. Made at start-up, updated on every
// global tick; lives for the whole run of the game.
class GuideManager : public plat::Object, public norva::MsgHandler {
public:
    std::string className() const override { return "GuideManager"; }
    // Builds the key table from the GuideData rows, takes the tutorial log from the "guide"
    // record and joins the bus for MSG_CLEAN_SCRIPT.
    static std::shared_ptr<GuideManager> create();

    // Nothing for an empty key or while the switch __do_not_show_guide is on. Otherwise the
    // data (also none) becomes curGuideScriptData, the key's scripts join the queue and the
    // queue is served.
    void runGuide(const std::string& key, const norva::Value& data = norva::Value());
    // While no script runs, starts the queued scripts in order.
    void update();
    void cleanScript();
    // Runs the parsed script of the id at once; nothing for an id without one.
    void startMachine(const norva::Value& scriptId);

    // guide trigger key -> GuideData rows, in the table's order.
    std::map<std::string, std::vector<norva::TablePtr>> doGuide;
    std::shared_ptr<GuideLog> guideLog;
    std::optional<std::deque<norva::Value>> guideScriptList;
    norva::Value curGuideScriptData;
};

std::shared_ptr<GuideManager>& gGuideMgr();

// The parsed script of an id from the data registry, or nothing.
std::shared_ptr<GuideScriptData> gfGetGuideScript(const norva::Value& scriptId);

} // namespace velkin
