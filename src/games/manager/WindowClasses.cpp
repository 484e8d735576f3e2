/*
 * Keeps two maps from window class name to entry: the registered classes, which lookups see, and
 * the offered ones, which bindWindowClasses copies across. A window is made by its entry's
 * factory, given its priority and only then handed its arguments. Those arrive either as a struct
 * whose type must match the entry's, or as a record of named fields when the entry's argument type
 * is void.
 */
#include "games/manager/WindowClasses.h"

#include "norvaExt/norvaExtenders.h"

#include <map>

namespace velkin {

namespace {

std::map<std::string, WindowClassEntry>& windowClasses()
{
    static std::map<std::string, WindowClassEntry> classes;
    return classes;
}

std::map<std::string, WindowClassEntry>& offeredWindowClasses()
{
    static std::map<std::string, WindowClassEntry> classes;
    return classes;
}

// An empty factory leaves make empty as well, so findWindowClass treats the entry as not there;
// wrapping it regardless would give a make that looks usable and throws when called.
WindowClassEntry fieldEntry(FieldWindowFactory factory)
{
    WindowClassEntry entry;
    if (factory)
        entry.make = [factory = std::move(factory)](const norva::Params& params) -> std::shared_ptr<GameWindow> {
            return factory(params);
        };
    return entry;
}

} // namespace

void registerWindowEntry(const std::string& className, WindowClassEntry entry)
{
    // Replacing happens in the existing map node, so a pointer from findWindowClass stays valid
    // and shows the new entry; only unregistering or clearing ends it.
    auto [it, added] = windowClasses().try_emplace(className);
    if (!added)
        norva::Log::w("mgrUI: window class registered again, replacing the first:", className);
    it->second = std::move(entry);
}

const WindowClassEntry* findWindowClass(const std::string& className)
{
    auto it = windowClasses().find(className);
    return it == windowClasses().end() || !it->second.make ? nullptr : &it->second;
}

std::shared_ptr<GameWindow> buildWindow(const WindowClassEntry& entry, const char* windowClass,
                                        const std::type_index& argsType, const norva::ScenePtr& scene,
                                        const void* args, norva::TablePtr (*fields)(const void*),
                                        std::optional<double> priority)
{
    // A void argument type marks an entry that takes its arguments as a record, so there is no
    // struct type to compare. For other entries this check is what makes passing args as an
    // untyped pointer sound.
    const bool byFields = entry.argsType == typeid(void);
    if (!byFields && entry.argsType != argsType) {
        norva::Log::e("mgrUI: window class registered for other arguments, not opened:", windowClass);
        return nullptr;
    }
    auto params = norva::Table::make();
    if (scene)
        params->set("scene", norva::Value(std::dynamic_pointer_cast<plat::Object>(scene)));
    std::shared_ptr<GameWindow> window = entry.make(params);
    if (!window) {
        norva::Log::e("mgrUI: window class made nothing:", windowClass);
        return nullptr;
    }
    if (priority)
        window->setPriority(*priority);
    // The cast is unchecked: it relies on every entry with a void argument type having a factory
    // that makes a FieldWindow.
    if (byFields)
        static_cast<FieldWindow&>(*window).buildUI(fields(args));
    else
        entry.build(*window, args);
    return window;
}

std::shared_ptr<GameWindow> buildWindowFromFields(const WindowClassEntry& entry, const std::string& className,
                                                  const norva::ScenePtr& scene, const norva::TablePtr& fields,
                                                  std::optional<double> priority, std::string* bad)
{
    if (entry.buildFromFields)
        return entry.buildFromFields(entry, scene, fields, priority, bad);
    // A stand-in takes whatever record it is given.
    const norva::TablePtr record = fields ? fields : norva::Table::make();
    // The record is passed by address and read back by the lambda before buildWindow returns, so
    // the local outlives its use. An entry with a struct type but no buildFromFields is refused
    // there, since void does not match its type.
    return buildWindow(
        entry, className.c_str(), typeid(void), scene, &record,
        [](const void* r) { return *static_cast<const norva::TablePtr*>(r); }, priority);
}

void registerWindowClass(const std::string& className, FieldWindowFactory factory)
{
    registerWindowEntry(className, fieldEntry(std::move(factory)));
}

void unregisterWindowClass(const std::string& className)
{
    windowClasses().erase(className);
}

// Also true for an entry with an empty make, which findWindowClass reports as missing. Such an
// entry still keeps an offered class of that name from being bound.
bool hasWindowClass(const std::string& className)
{
    return windowClasses().count(className) > 0;
}

void clearWindowClasses()
{
    windowClasses().clear();
    offeredWindowClasses().clear();
}

const std::vector<std::string>& boundWindowClasses()
{
    static const std::vector<std::string> order = {
        "wBase",      "wFrame",   "wFull",    "wDialog", "wMsgBoxBase",    "wBattleReady", "wCombined",
        "wGameAnim",  "wGameHud", "wGameLose", "wGameWin", "wMain",         "wMainHud",     "wMsgBox",
        "wMsgBoxConvert", "wMsgBoxItem", "wPush", "wReadHud", "wReward",    "wSetting",     "wWorldMap",
        "wGuide"};
    return order;
}

void offerWindowEntry(const std::string& className, WindowClassEntry entry)
{
    offeredWindowClasses()[className] = std::move(entry);
}

void offerWindowClass(const std::string& className, FieldWindowFactory factory)
{
    offerWindowEntry(className, fieldEntry(std::move(factory)));
}

std::vector<std::string> bindWindowClasses()
{
    std::vector<std::string> bound;
    auto& offered = offeredWindowClasses();
    auto bind = [&](const std::string& name) {
        auto it = offered.find(name);
        // A class registered earlier wins over an offered one. The same test keeps the second pass
        // from binding the ordered names again, and makes a repeated call return only what it
        // newly bound.
        if (it == offered.end() || !it->second.make || hasWindowClass(name))
            return;
        // The entry is copied, so the offer remains and can be bound again after the class is
        // unregistered.
        registerWindowEntry(name, it->second);
        bound.push_back(name);
    };
    for (const auto& name : boundWindowClasses())
        bind(name);
    // The rest are reached by their openers; binding them now, after the ordered ones, only
    // defines them earlier.
    for (const auto& entry : offered)
        bind(entry.first);
    return bound;
}

} // namespace velkin
