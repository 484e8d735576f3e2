#pragma once

// The game's component classes by name: each class is made from one parameter table (its keys
// call the setters of the same name once the children exist), and its operations that are not
// setters ("createGold", "setUID", "dispose", ...) are reached by name through the same
// property table, so a fixture or a later window names a component and what to do with it.

#include "norva/core/Value.h"
#include "norva/gui/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkin {

using ComponentMaker = std::function<std::shared_ptr<norva::Component>(const norva::Params&)>;

// Registering a name again replaces its maker (with a warning).
void registerComponentClass(const std::string& name, ComponentMaker maker);
template <class C> ComponentMaker componentMaker()
{
    return [](const norva::Params& p) { return std::static_pointer_cast<norva::Component>(C::create(p)); };
}
template <class C> void registerComponentClass(const std::string& name)
{
    registerComponentClass(name, componentMaker<C>());
}
bool isComponentClass(std::string_view name);
// Every registered name, sorted.
std::vector<std::string> componentClassNames();

// The class made from the parameters; an unknown name logs "unknown component class: <name>"
// and makes nothing.
std::shared_ptr<norva::Component> createComponent(std::string_view name, const norva::Params& params = nullptr);

// Calls an operation of the component by its name with the arguments (spread from a list);
// an operation the class does not have logs "unknown operation <name> of <class>" and gives
// false in `found`.
norva::Value callComponentOperation(norva::Component& component, std::string_view name,
                                    const norva::Value& args, bool* found = nullptr);
bool hasComponentOperation(const norva::Component& component, std::string_view name);

} // namespace velkin
