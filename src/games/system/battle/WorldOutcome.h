#pragma once

#include "norva/core/Value.h"

#include <memory>
#include <optional>
#include <vector>

namespace velkin {

struct BuildLoc;
struct GameReward;
struct WorldState;
class WorldScene;

// The world's part for the end of a battle: the win and the loss as the entities and the win's
// delay report them, the loss reported once, the lost mark that refuses a resume, the relive, the
// mission end sent with the tally and its reply's awards, and the next chapter's unlock. It
// reads and writes the world's plain state; the rest it asks of its host, so it can be checked
// on its own.
class WorldOutcome {
public:
    // What the part asks of the world that owns it.
    class Host {
    public:
        virtual std::shared_ptr<WorldScene> outcomeScene() const = 0;
        // The world's machine enters that state.
        virtual void enterState(int state) = 0;
        // The endless mode's wave reached.
        virtual long long waveReached() const = 0;
        // The build locations, for the heroes that lost.
        virtual const std::vector<BuildLoc>& fieldLocs() const = 0;
        // The tower whose range is shown hides it.
        virtual void hideShownRange() = 0;

    protected:
        ~Host() = default;
    };

    WorldOutcome(WorldState& state, Host& host) : m_state(state), m_host(host) {}

    // A reported outcome on a live world: a win asks for the closing story; a loss marks the
    // battle lost, saves the endless mode's best wave, shows the loss and pauses.
    void gameOver(bool isWin);
    // The mission's life reached 0 or an end object died: the loss, once until a relive or a load.
    // True when this call reported it.
    bool takeLoss();
    void clearLossMark() { m_lossReported = false; }
    // The relive (a paid continue): the lost mark goes; false: the player gave up.
    void relive() { m_lost = false; }
    // A new load: nothing lost, nothing reported.
    void reset();
    bool lost() const { return m_lost; }
    void setReported(bool isWin) { m_reportedOutcome = isWin; }
    std::optional<bool> reported() const { return m_reportedOutcome; }

    // The mission end request with the run's tally.
    void sendEnd(const GameReward& tally) const;
    // A won mission end reply: the awards and the first awards shown, the next chapter unlocked
    // when it may be.
    void showWin(const norva::Value& result) const;
    void checkNextBigMission() const;

private:
    WorldState& m_state;
    Host& m_host;
    bool m_lost = false;
    bool m_lossReported = false;
    std::optional<bool> m_reportedOutcome;
};

} // namespace velkin
