#pragma once

#include "norva/core/Value.h"
#include "platform/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace norva {

class DisplayObject;

// A drawable class as a value: what themes name for a skin part (the nine-patch class or the
// sprite class). A widget calls it to make its own skin part; every call makes a new drawable.
class DisplayClass : public plat::Object {
public:
    using Maker = std::function<std::shared_ptr<DisplayObject>(const Params& params)>;

    DisplayClass(std::string name, Maker maker) : m_name(std::move(name)), m_maker(std::move(maker)) {}
    std::string className() const override { return "DisplayClass"; }
    std::string toString() const override { return "class: " + m_name; }

    static const std::shared_ptr<DisplayClass>& sprite();
    static const std::shared_ptr<DisplayClass>& ninePatch();
    // "Sprite" or "NinePatch"; nothing for any other name.
    static std::shared_ptr<DisplayClass> byName(std::string_view name);
    // A class value, a class name given as a text, or the data-only reader's reference to one of
    // the two classes; nothing for anything else.
    static std::shared_ptr<DisplayClass> fromValue(const Value& v);

    const std::string& name() const { return m_name; }
    std::shared_ptr<DisplayObject> create(const Params& params = nullptr) const { return m_maker(params); }

private:
    std::string m_name;
    Maker m_maker;
};

} // namespace norva
