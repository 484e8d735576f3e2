#pragma once

#include "games/manager/Manager.h"

#include <memory>

namespace velkin {

// The timing of a wait-for-server indicator. Its request and reply hooks are empty, so the
// indicator never shows; after a connection error the step posts "closeConnNetWindow" once.
class mgrNet : public Manager {
public:
    // Tick counts, fixed when the module loads from GLOBAL_FPS: a constant row read later does
    // not move them.
    static const int SHOW_DELAY_TICKS;
    static const int MIN_SHOW_TICKS;
    static const int GIVE_UP_TICKS;

    static std::shared_ptr<mgrNet> create() { return std::make_shared<mgrNet>(); }
    std::string className() const override { return "mgrNet"; }

    void reqConnNet() {}
    void rspConnNet() {}
    // After a connection error.
    void clean();

    void procRenderMsg() override;

    int connNetCount = 0;
    bool closeFlag = false;
    bool waitServer = false;
    int waitCount = 0;
    bool isShowWindow = false;
    int windowWaitCount = 0;
};

std::shared_ptr<mgrNet>& gMgrNet();

} // namespace velkin
