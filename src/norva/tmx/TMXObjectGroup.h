#pragma once

#include "norva/tmx/TMXObject.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace norva {

class TMXMap;

// An object group of a map: its objects in document order, none twice.
class TMXObjectGroup : public plat::Object, public TMXAttributes {
public:
    static constexpr const char* TYPE = "objectgroup";
    std::string className() const override { return "TMXObjectGroup"; }
    static std::shared_ptr<TMXObjectGroup> create(const std::shared_ptr<TMXMap>& map);

    // Appends the object unless present (false when present).
    bool addObject(const std::shared_ptr<TMXObject>& object);
    // Its former position (from 1), 0 when absent.
    std::size_t removeObject(const std::shared_ptr<TMXObject>& object);

    std::string type = TYPE;
    Value name = "";
    int width = 0, height = 0;
    std::weak_ptr<TMXMap> tmxMap;
    std::vector<std::shared_ptr<TMXObject>> objects;
};

} // namespace norva
