#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace norva {

// One process-wide service in the declared order: make() creates it (or puts a module's state
// back to its start) and fills its slot; clear() empties the slot before the object goes.
// Creating a service is not initialising it: initialisation stays with the start-up steps.
struct ServiceEntry {
    std::string name;
    const void* key = nullptr;
    std::function<std::shared_ptr<void>()> make;
    std::function<void()> clear;

    // A class reached through get(), made with make_shared (or by the factory given).
    template <class T> static ServiceEntry owned(std::string name, std::function<std::shared_ptr<T>()> factory = {});
    // A module's state without an object: reset() puts it back to its start, on creation and
    // again on destruction.
    static ServiceEntry state(std::string name, std::function<void()> reset);
};

// The one owner of the process-wide services. Layers declare their lists lowest first; a set
// creates every declared service in that order and destroys them in reverse (so GL objects go
// before the context, and the logger, which is never destroyed, outlives them all). The first
// get() makes the set; tests make a fresh one for every test through the one services fixture.
//
// A reference from get() is never held across a call that can run callbacks: a callback may
// renew the set.
class Services {
public:
    template <class T> struct Slot {
        static inline T* ptr = nullptr;
    };

    template <class T> static T& get()
    {
        if (T* p = Slot<T>::ptr)
            return *p;
        makeMissing(&Slot<T>::ptr);
        return *Slot<T>::ptr;
    }

    // Adds a layer's list once (by layer name); with a set alive, its services are made at once.
    static void declare(const std::string& layer, std::vector<ServiceEntry> entries);
    // Makes the set unless one is alive. A process calls it once its layers are declared and
    // before start-up sets any service's state: a set made later would put that state back.
    static void start();
    // Destroys the current set (if any) and makes every declared service afresh.
    static void renew();
    // Destroys the current set in reverse order; the next get() makes a new one.
    static void shutdown();
    // One service of the current set (by its name in the list) destroyed and made again in its
    // place; false when no such service is made.
    static bool renewOne(const std::string& name);
    static bool alive();
    // The names of the declared services, in creation order.
    static std::vector<std::string> declaredOrder();

private:
    static void makeMissing(const void* key);
};

// The framework's list (norva and its platform state), defined at the framework's top with the
// module wiring (norva/services.cpp); a set always starts from it.
std::vector<ServiceEntry> frameworkServices();

template <class T>
ServiceEntry ServiceEntry::owned(std::string name, std::function<std::shared_ptr<T>()> factory)
{
    ServiceEntry e;
    e.name = std::move(name);
    e.key = &Services::Slot<T>::ptr;
    e.make = [factory = std::move(factory)]() -> std::shared_ptr<void> {
        std::shared_ptr<T> made = factory ? factory() : std::make_shared<T>();
        Services::Slot<T>::ptr = made.get();
        return made;
    };
    e.clear = [] { Services::Slot<T>::ptr = nullptr; };
    return e;
}

} // namespace norva
