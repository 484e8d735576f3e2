#pragma once

#include "games/model/FSMObject.h"
#include "platform/Object.h"

namespace velkin {

// The base of the game managers: a state machine with the one state ST_NORMAL, current from the
// start without an enter step, whose execute step procRenderMsg runs once per global tick. The
// managers turn their change flags into at most one bus message per tick there.
class Manager : public plat::Object, public FSMObject {
public:
    Manager();
    std::string className() const override { return "Manager"; }

    virtual void procRenderMsg() {}
};

} // namespace velkin
