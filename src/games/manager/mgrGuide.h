#pragma once

#include "platform/Object.h"

#include <map>
#include <string>

namespace velkin {

// The tutorial status holder that nothing loads.
class mgrGuide : public plat::Object {
public:
    static constexpr int ST_DEFAULT = 0;
    static constexpr int ST_OPENED = 1;
    static constexpr int ST_COMPLETED = 2;
    std::string className() const override { return "mgrGuide"; }

    std::map<std::string, int> guideStatus;
};

} // namespace velkin
