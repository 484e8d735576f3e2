#pragma once

#include "norva/core/Table.h"
#include "platform/Object.h"

#include <map>
#include <memory>
#include <string>

namespace velkin {

// A registry of feature switches: feature name -> status, absent meaning closed.
class mgrModelActive : public plat::Object {
public:
    static constexpr int ST_CLOSE = 0;
    static constexpr int ST_VIEW = 1;
    static constexpr int ST_OPEN = 2;
    // The status of a status name; ST_CLOSE for an unknown one.
    static int ST(const std::string& name);

    // A registry with setModel(name, ST(text)) for every (feature name, status text) of the table.
    static std::shared_ptr<mgrModelActive> create(const norva::TablePtr& table = nullptr);
    std::string className() const override { return "mgrModelActive"; }

    int getModelStatus(const norva::Value& name) const;
    // Gives the previous status; a nil or ST_CLOSE status removes the feature. Without a name:
    // the error "mgrModelActive:setModel err: name is nil" and ST_CLOSE.
    int setModel(const norva::Value& name, const norva::Value& status);
    bool needViewUi(const norva::Value& name) const { return getModelStatus(name) >= ST_VIEW; }
    bool isOpened(const norva::Value& name) const { return getModelStatus(name) >= ST_OPEN; }

    std::map<std::string, int> models;
};

} // namespace velkin
