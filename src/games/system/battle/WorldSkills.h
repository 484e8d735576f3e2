#pragma once

#include "norva/core/Value.h"

#include <array>
#include <map>
#include <string>
#include <utility>

namespace velkin {

// What the world asks of a skill button (the skill-click data's `btn`): to show itself selected
// or not.
class SkillButton {
public:
    virtual ~SkillButton() = default;
    virtual void setSelected(bool flag) = 0;
};

// The world's part for the four user skills and the endless mode's bean offer: the skill item
// counts, the button chosen, the second click that buys, the purchases sent and what their
// successes give. What it needs of the world is its host, so it can be checked on its own.
class WorldSkills {
public:
    // What the part asks of the world that owns it.
    class Host {
    public:
        virtual bool endlessMode() const = 0;
        // Skill clicks wait while the count-down runs.
        virtual bool countingDown() const = 0;
        virtual double worldClock() const = 0;
        // The tally's beans, the endless mode's currency.
        virtual double& beans() = 0;
        virtual void toast(double x, double y, const std::string& text) = 0;
        // The player cannot pay: the conversion offer.
        virtual void offerConversion(const norva::Value& offer) = 0;

    protected:
        ~Host() = default;
    };

    // A user skill by its button: the skill item id's constant, the level mode's store row and,
    // for the first three, the bullet fired at the touch.
    struct UserSkill {
        const char* name;
        const char* kind;
        long long storeId;
        long long bulletId;
    };

    // The store row of the endless mode's bean offer (grants nothing itself: the beans come with
    // the purchase's success).
    static constexpr int ID_STORE_BIANBIAN = 1020;
    // The user skills' button names, in the order of the "setSkill" counts.
    static constexpr std::array<const char*, 4> SKILL_NAMES{"skill1", "skill2", "skill3", "skill4"};

    // The skill of a button name; nothing for another name.
    static const UserSkill* find(const std::string& name);
    // A click record's button name, and its button shown selected or not.
    static std::string nameOf(const norva::Value& data);
    static void showSelected(const norva::Value& data, bool flag);

    explicit WorldSkills(Host& host) : m_host(host) {}

    norva::Value getSkillIdByName(const std::string& name) const;
    // The count of a skill item id (0 without one).
    double skillCount(const norva::Value& skillId) const;
    void getSkillPoints();
    void refreshSkills();
    void updateSkillCount();
    norva::Value onSkillClick(norva::Args args);
    norva::Value rewardSkill(norva::Args args);
    norva::Value buyBianBian(norva::Args args);
    // A successful store purchase (the store id): the toast of a skill the battle bought, the
    // beans of the bean offer. Ids the battle did not buy are logged and ignored.
    norva::Value onPaySuccess(norva::Args args);
    bool checkSelectable(const std::string& name) const;
    void checkBuy(const std::string& name);
    bool buySkill(const std::string& name);
    void buySkillCostBianBian(const std::string& name);
    // Whether the player's base info pays the offer ({PriceType, Price}); else the conversion
    // offer to open.
    std::pair<bool, norva::Value> checkMoneyEnough(const norva::Value& offer) const;

    // Skill item id → count.
    std::map<long long, double>& counts() { return m_skills; }
    const std::map<long long, double>& counts() const { return m_skills; }
    // The chosen button's click record (nil: none).
    const norva::Value& selected() const { return m_selectSkillData; }
    void clearSelection();

private:
    void sendPurchase(long long storeId);

    Host& m_host;
    std::map<long long, double> m_skills;
    norva::Value m_selectSkillData;
    int m_selectCount = 0;
    double m_selectTime = 0;
    // Store id → purchases sent and not yet answered with a success.
    std::map<long long, int> m_pendingBuys;
};

} // namespace velkin
