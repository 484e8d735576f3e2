#pragma once

// The registry of window classes by name. A registration is typed: a class `W` with
// `using Args = <class>Args` and `void buildUI(const Args&)` is bound to `Args::windowClass`,
// so the openers, which open by argument struct, cannot hand a class arguments it does not
// take. Tests may register a stand-in by name: it is built from the fields of whatever struct
// its opener fills (`FieldWindow`).

#include "games/manager/WindowArgs.h"
#include "norva/core/Table.h"
#include "norva/display/Scene.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace velkin {

// What an opener needs of any window besides building it: a draw priority, and for the battle
// HUD the hide and the later slide-in.
class GameWindow {
public:
    virtual ~GameWindow() = default;
    virtual void setPriority(double priority) = 0;
    virtual void hide() {}
    virtual void setInAnim() {}
};

// A window built from its arguments' fields by name: the tests' stand-ins.
class FieldWindow : public GameWindow {
public:
    virtual void buildUI(const norva::TablePtr& fields) = 0;
};
using FieldWindowFactory = std::function<std::shared_ptr<FieldWindow>(const norva::Params& params)>;

struct WindowClassEntry {
    // The argument struct the class is built from; void for a class built from fields.
    std::type_index argsType = typeid(void);
    std::function<std::shared_ptr<GameWindow>(const norva::Params& params)> make;
    // Builds a window `make` made from a pointer to an `argsType`.
    void (*build)(GameWindow& window, const void* args) = nullptr;
    // Test tooling (the UI fixtures): the argument struct filled from a record by field name,
    // then the window built from it as buildWindow does; nothing, with the offending key in
    // *bad, for a key that names no field. Unset for a class built from fields.
    std::shared_ptr<GameWindow> (*buildFromFields)(const WindowClassEntry& entry, const norva::ScenePtr& scene,
                                                   const norva::TablePtr& fields, std::optional<double> priority,
                                                   std::string* bad) = nullptr;
};

template <class W> WindowClassEntry windowClassEntry(std::function<std::shared_ptr<W>(const norva::Params&)> make)
{
    using Args = typename W::Args;
    static_assert(std::is_base_of_v<GameWindow, W>, "a window class is a GameWindow");
    WindowClassEntry entry;
    entry.argsType = typeid(Args);
    entry.make = [make = std::move(make)](const norva::Params& params) -> std::shared_ptr<GameWindow> {
        return make(params);
    };
    entry.build = [](GameWindow& window, const void* args) {
        static_cast<W&>(window).buildUI(*static_cast<const Args*>(args));
    };
    entry.buildFromFields = [](const WindowClassEntry& e, const norva::ScenePtr& scene, const norva::TablePtr& fields,
                               std::optional<double> priority, std::string* bad) -> std::shared_ptr<GameWindow> {
        Args args;
        if (!windowArgsFromFields(args, fields, bad))
            return nullptr;
        return buildWindow(e, scene, args, priority);
    };
    return entry;
}

// Registering a name twice replaces the first registration with a warning naming it.
void registerWindowEntry(const std::string& className, WindowClassEntry entry);
const WindowClassEntry* findWindowClass(const std::string& className);

// The fields of an argument struct given by address, for the seam line and the stand-ins.
template <class A> norva::TablePtr windowFieldsOf(const void* args)
{
    return windowFields(*static_cast<const A*>(args));
}

// What every opener does with a registered class: makes the window with {scene}, sets the
// priority when one is given, then builds it from the arguments (a stand-in from their fields).
// Nothing, with one logged line, when the class is registered for other arguments or makes
// nothing.
std::shared_ptr<GameWindow> buildWindow(const WindowClassEntry& entry, const char* windowClass,
                                        const std::type_index& argsType, const norva::ScenePtr& scene,
                                        const void* args, norva::TablePtr (*fields)(const void*),
                                        std::optional<double> priority);
template <class A>
std::shared_ptr<GameWindow> buildWindow(const WindowClassEntry& entry, const norva::ScenePtr& scene, const A& args,
                                        std::optional<double> priority = std::nullopt)
{
    return buildWindow(entry, A::windowClass, typeid(A), scene, &args, &windowFieldsOf<A>, priority);
}

// Test tooling (the UI fixtures): a registered class built from a record of its arguments by
// field name (a stand-in from the record itself); nothing, with the key in *bad, for a key that
// names no field of its struct or holds a value of another type.
std::shared_ptr<GameWindow> buildWindowFromFields(const WindowClassEntry& entry, const std::string& className,
                                                  const norva::ScenePtr& scene, const norva::TablePtr& fields,
                                                  std::optional<double> priority, std::string* bad = nullptr);

// `make` answers a shared_ptr<W>; the class is W::Args::windowClass.
template <class Make> void registerWindowClass(Make make)
{
    using W = typename std::invoke_result_t<Make, const norva::Params&>::element_type;
    registerWindowEntry(W::Args::windowClass,
                        windowClassEntry<W>(std::function<std::shared_ptr<W>(const norva::Params&)>(std::move(make))));
}
template <class W> void registerWindowClass()
{
    registerWindowClass([](const norva::Params& params) { return W::create(params); });
}
// A stand-in by name, built from the fields of its opener's struct.
void registerWindowClass(const std::string& className, FieldWindowFactory factory);
void unregisterWindowClass(const std::string& className);
bool hasWindowClass(const std::string& className);
void clearWindowClasses();

// The classes the bootstrap binds first, in its binding order. The window modules offer their
// classes from their wiring; the bootstrap's module step binds them.
const std::vector<std::string>& boundWindowClasses();
void offerWindowEntry(const std::string& className, WindowClassEntry entry);
template <class W> void offerWindowClass()
{
    offerWindowEntry(W::Args::windowClass, windowClassEntry<W>([](const norva::Params& p) { return W::create(p); }));
}
void offerWindowClass(const std::string& className, FieldWindowFactory factory);
// Registers every offered class not registered yet: those of the binding order in that order,
// then the others; answers the names registered, in order.
std::vector<std::string> bindWindowClasses();

} // namespace velkin
