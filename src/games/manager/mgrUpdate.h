#pragma once

#include "games/manager/Manager.h"

#include <memory>
#include <string>

namespace velkin {

// The progress of a resource update, handed to the update window through "refreshUpdate".
class mgrUpdate : public Manager {
public:
    static std::shared_ptr<mgrUpdate> create() { return std::make_shared<mgrUpdate>(); }
    std::string className() const override { return "mgrUpdate"; }

    void refreshUpdate(double currentCount, double totalCount, const std::string& text);
    void procRenderMsg() override;

    double current = 0;
    double total = 0;
    std::string info;
    bool refreshFlag = false;
};

std::shared_ptr<mgrUpdate>& gMgrUpdate();

} // namespace velkin
