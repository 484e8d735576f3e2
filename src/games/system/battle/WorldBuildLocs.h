#pragma once

#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <vector>

namespace norva {
class Component;
class Layer;
} // namespace norva

namespace velkin {

class AniDriver;
class Tower;
class WorldScene;

// One build location of the mission row's buildLoc list, with what the world adds.
struct BuildLoc {
    double x = 0, y = 0, z = 0;
    // The marker (animation 901253), played on layer -2 only while markers are shown.
    std::shared_ptr<AniDriver> signAnim;
    // The location's number badge, made by the scene.
    std::shared_ptr<norva::Component> buildNum;
    std::shared_ptr<Tower> unit;
};

// findBuildLoc's answer: the location's point and its 1-based number.
struct BuildLocHit {
    double x = 0, y = 0, z = 0;
    int number = 0;
};

// The world's part for the build locations and the heroes seated on them: their markers and
// number badges, the location under a point, and the moves, swaps and returns of a placement.
// What it needs of the world is its host, so it can be checked on its own.
class WorldBuildLocs {
public:
    // What the part asks of the world that owns it.
    class Host {
    public:
        // The battle layer of that index (the markers go on -2, the badges on 1).
        virtual std::shared_ptr<norva::Layer> buildLayer(int index) const = 0;
        // The scene that makes the badges and takes a hero back to the roster; nothing without one.
        virtual std::shared_ptr<WorldScene> buildScene() const = 0;
        // A hero left its location for no other: off the field and out of the combinations.
        virtual void dismissTower(const std::shared_ptr<Tower>& tower) = 0;

    protected:
        ~Host() = default;
    };

    // A point within this reach of a location (the reach included) is on it.
    static constexpr double REACH = 80;

    explicit WorldBuildLocs(Host& host) : m_host(host) {}

    // Releases the previous locations, then makes a marker and a badge for each [x, y, z] entry
    // (an entry that is not three numbers is logged and skipped).
    void create(const norva::Value& list);
    // The first location within the reach of (x, y).
    std::optional<BuildLocHit> find(double x, double y) const;
    // Seats the tower (nothing: empties) on the to location, numbers 1-based. A previous occupant
    // goes to the from location when there is one and it differs, else back to the roster and
    // off the field. A to number without a location does nothing.
    void use(std::optional<int> fromNumber, int toNumber, const std::shared_ptr<Tower>& tower, bool silent);
    void hideMarkers();
    void hideBadges();
    // Recycles the markers and disposes of the badges; no location is left.
    void clean();

    const std::vector<BuildLoc>& list() const { return m_locs; }
    // The location of a 1-based number; nothing outside the list.
    BuildLoc* at(std::optional<int> number);

private:
    void showMarker(BuildLoc& loc);
    void hideMarker(BuildLoc& loc);

    Host& m_host;
    std::vector<BuildLoc> m_locs;
    // The markers stay hidden on the field; nothing in the battle shows them yet.
    bool m_showMarkers = false;
};

} // namespace velkin
