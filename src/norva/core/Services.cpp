#include "norva/core/Services.h"

#include "platform/Log.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace norva {

namespace {

struct Layer {
    std::string name;
    std::vector<ServiceEntry> entries;
};

struct Made {
    const ServiceEntry* entry;
    std::shared_ptr<void> object;
};

struct Registry {
    std::vector<std::unique_ptr<Layer>> layers;
    std::vector<Made> made;
    bool alive = false;
    bool destroying = false;
};

// Never destroyed: services that go at exit may still reach the registry.
Registry& registry()
{
    static Registry* r = new Registry();
    return *r;
}

void declareFramework()
{
    Registry& r = registry();
    if (r.layers.empty())
        r.layers.push_back(std::make_unique<Layer>(Layer{"framework", frameworkServices()}));
}

void make(const ServiceEntry& e)
{
    registry().made.push_back({&e, nullptr});
    // Made after its place is taken: a constructor that reaches another service finds it.
    std::shared_ptr<void> object = e.make ? e.make() : nullptr;
    for (auto it = registry().made.rbegin(); it != registry().made.rend(); ++it)
        if (it->entry == &e) {
            it->object = std::move(object);
            break;
        }
}

bool isMade(const ServiceEntry& e)
{
    const auto& m = registry().made;
    return std::any_of(m.begin(), m.end(), [&](const Made& x) { return x.entry == &e; });
}

void makeAll()
{
    Registry& r = registry();
    r.alive = true;
    for (const auto& layer : r.layers)
        for (const ServiceEntry& e : layer->entries)
            if (!isMade(e))
                make(e);
}

} // namespace

ServiceEntry ServiceEntry::state(std::string name, std::function<void()> reset)
{
    ServiceEntry e;
    e.name = std::move(name);
    e.make = [reset]() -> std::shared_ptr<void> {
        reset();
        return nullptr;
    };
    e.clear = std::move(reset);
    return e;
}

void Services::declare(const std::string& layer, std::vector<ServiceEntry> entries)
{
    declareFramework();
    Registry& r = registry();
    for (const auto& l : r.layers)
        if (l->name == layer)
            return;
    r.layers.push_back(std::make_unique<Layer>(Layer{layer, std::move(entries)}));
    if (r.alive)
        for (const ServiceEntry& e : r.layers.back()->entries)
            make(e);
}

void Services::shutdown()
{
    Registry& r = registry();
    if (r.destroying)
        return;
    r.destroying = true;
    // One at a time from the end: a destructor that reaches a service already gone makes it
    // again, and that one goes next.
    while (!r.made.empty()) {
        Made last = std::move(r.made.back());
        r.made.pop_back();
        if (last.entry->clear)
            last.entry->clear();
        last.object.reset();
    }
    r.alive = false;
    r.destroying = false;
}

void Services::start()
{
    declareFramework();
    Registry& r = registry();
    if (!r.alive && !r.destroying)
        makeAll();
}

void Services::renew()
{
    shutdown();
    declareFramework();
    makeAll();
}

bool Services::renewOne(const std::string& name)
{
    Registry& r = registry();
    auto it = std::find_if(r.made.begin(), r.made.end(), [&](const Made& m) { return m.entry->name == name; });
    if (it == r.made.end())
        return false;
    const ServiceEntry* e = it->entry;
    const auto place = static_cast<std::size_t>(it - r.made.begin());
    std::shared_ptr<void> old = std::move(it->object);
    r.made.erase(it);
    if (e->clear)
        e->clear();
    // As at shutdown: a destructor that reaches the service going makes it again, and that one
    // is kept; otherwise it is made here.
    old.reset();
    if (!isMade(*e))
        make(*e);
    // Back to its place in the order, so the set still goes in reverse.
    auto again = std::find_if(r.made.begin(), r.made.end(), [&](const Made& m) { return m.entry == e; });
    Made moved = std::move(*again);
    r.made.erase(again);
    r.made.insert(r.made.begin() + static_cast<std::ptrdiff_t>(std::min(place, r.made.size())), std::move(moved));
    return true;
}

bool Services::alive()
{
    return registry().alive;
}

std::vector<std::string> Services::declaredOrder()
{
    declareFramework();
    std::vector<std::string> out;
    for (const auto& layer : registry().layers)
        for (const ServiceEntry& e : layer->entries)
            out.push_back(e.name);
    return out;
}

void Services::makeMissing(const void* key)
{
    declareFramework();
    Registry& r = registry();
    if (!r.alive && !r.destroying)
        makeAll();
    for (const auto& layer : r.layers)
        for (const ServiceEntry& e : layer->entries)
            if (e.key == key) {
                if (!isMade(e))
                    make(e);
                return;
            }
    plat::logError("Services: a service was asked for that no layer declares");
    std::abort();
}

} // namespace norva
