/*
 * Maps a trigger key to tutorial scripts, queues them and starts them one after another. create
 * fills the key table and listens for MSG_CLEAN_SCRIPT; runGuide then appends a key's scripts, and
 * update starts them while curGuideScriptMachine is empty. That shared slot decides when the next
 * script may start, so update has to be called again once it is free.
 */
#include "games/system/guide/GuideManager.h"

#include "games/globals/GameConst.h"
#include "games/globals/GlobalVars.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/system/guide/GuideLog.h"
#include "games/system/guide/GuideScriptData.h"
#include "games/system/guide/GuideScriptMachine.h"
#include "norva/lang/string.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

using norva::Value;
namespace Log = norva::Log;

namespace {

std::string keyPart(const Value& v)
{
    return v.isString() ? v.asString() : norva::toText(v);
}

} // namespace

// Holds null until a manager is assigned through the returned reference.
std::shared_ptr<GuideManager>& gGuideMgr()
{
    static std::shared_ptr<GuideManager> mgr;
    return mgr;
}

std::shared_ptr<GuideScriptData> gfGetGuideScript(const Value& scriptId)
{
    if (!scriptId.isValidKey())
        return nullptr;
    Value scripts = gfGetData(Value(DATA_KEY_GUIDE_SCRIPT));
    if (!scripts.isTable())
        return nullptr;
    return scripts.asTable()->get(scriptId).asObjectOf<GuideScriptData>();
}

std::shared_ptr<GuideManager> GuideManager::create()
{
    auto mgr = std::make_shared<GuideManager>();
    Value rows = gfGetData(Value(DATA_KEY_GUIDE));
    if (const norva::TablePtr& t = rows.asTable())
        t->forEach([&](const Value&, const Value& row) {
            const norva::TablePtr& r = row.asTable();
            if (!r)
                return;
            // A row with doType "a", doName "b" and doPoint 3 gets the key "a_b_3". Rows with the
            // same key are collected, so one trigger can queue several scripts.
            const std::string key =
                keyPart(r->get("doType")) + "_" + keyPart(r->get("doName")) + "_" + keyPart(r->get("doPoint"));
            mgr->doGuide[key].push_back(r);
        });
    mgr->guideLog = std::make_shared<GuideLog>(Value(gfGetDataGuideLogs()));
    // The manager keeps this listener, so a shared pointer in it would keep the manager alive for
    // good.
    std::weak_ptr<GuideManager> weak = mgr;
    mgr->setListeners({{MSG_CLEAN_SCRIPT, norva::Function([weak](norva::Args) -> Value {
                            if (auto self = weak.lock())
                                self->cleanScript();
                            return Value();
                        })}});
    mgr->startProcMsg();
    return mgr;
}

void GuideManager::runGuide(const std::string& key, const Value& data)
{
    if (key.empty() || do_not_show_guide_)
        return;
    // Replaced on each accepted trigger, even if no row has the key.
    curGuideScriptData = data;
    auto it = doGuide.find(key);
    if (it != doGuide.end()) {
        if (!guideScriptList)
            guideScriptList.emplace();
        for (const norva::TablePtr& row : it->second)
            guideScriptList->push_back(row->get("script"));
    }
    update();
}

void GuideManager::update()
{
    // The list is tested again each round because a started script may clean it. An id without a
    // script is logged and leaves the slot empty, so the loop goes on to the next.
    while (guideScriptList && !gCurGameData().curGuideScriptMachine) {
        if (guideScriptList->empty()) {
            guideScriptList.reset();
            return;
        }
        Value id = guideScriptList->front();
        guideScriptList->pop_front();
        startMachine(id);
    }
    if (guideScriptList && guideScriptList->empty())
        guideScriptList.reset();
}

void GuideManager::cleanScript()
{
    // Drops only the waiting ids; a machine already running is not touched.
    guideScriptList.reset();
}

void GuideManager::startMachine(const Value& scriptId)
{
    auto script = gfGetGuideScript(scriptId);
    if (!script) {
        Log::e("GuideManager: no parsed script for the id", scriptId);
        return;
    }
    auto machine = GuideScriptMachine::create(script, guideLog);
    machine->start();
}

} // namespace velkin
