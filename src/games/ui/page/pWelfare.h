#pragma once

#include "games/ui/page/WelfareRules.h"
#include "games/ui/page/pBase.h"
#include "norva/gui/ListPanel.h"
#include "norva/gui/Panel.h"
#include "norva/gui/ext/ButtonEx.h"
#include "norvaExt/component/EditBox.h"

#include <memory>

namespace velkin {

// The daily sign-in: fifteen day cells (three rows of five to a page, flipped sideways), the
// award strip of the day shown and the sign button. Each start and each "updateSignList" runs
// the day rule over the base info at the calendar clock (days of UTC+8); a tapped day shows its
// award in the strip. The button sends only while today is unsigned; the server decides.
class pSignIn : public pBase {
public:
    static constexpr int BLANK_DAYS = 15;
    static constexpr double BONUS_GAP = 8;

    std::string className() const override { return "pSignIn"; }
    static std::shared_ptr<pSignIn> create(const norva::Params& params = nullptr) { return make<pSignIn>(params); }

    void onCreate() override;
    void onStart() override;
    void dispose() override;
    norva::Value updateSignList(norva::Args = {});
    // The award strip: the static award's first five entries; empty for an id without a row.
    void setBouns(const norva::Value& awardId);
    void clickSign(const norva::TablePtr& day);
    void onClickReceive();

    bool isSign = false;
    std::shared_ptr<norva::ListPanel> listItem;
    std::shared_ptr<norva::Component> componentBonus;
    std::shared_ptr<norva::ButtonEx> buttonReceive;

protected:
    void init(const norva::Params& params) override;
};

// The gift-code page: the code typed into the box is kept as typed and shown through text 55;
// redeem sends it cleaned and trimmed to the platform and turns box and button off until the
// platform's one "useCDKeyOver" per answer.
class pCDKey : public pBase {
public:
    std::string className() const override { return "pCDKey"; }
    static std::shared_ptr<pCDKey> create(const norva::Params& params = nullptr) { return make<pCDKey>(params); }

    void onCreate() override;
    void dispose() override;
    void onGetClick();
    norva::Value onUseOver(norva::Args = {});
    const welfare::GiftCodeEntry& entry() const { return m_entry; }

    std::shared_ptr<norva::EditBox> cdkeyBox;
    std::shared_ptr<norva::ButtonEx> getBtn;

protected:
    void init(const norva::Params& params) override;

private:
    welfare::GiftCodeEntry m_entry;
};

// The achievement page: eleven placeholder rows on every start. No window lists it.
class pAchievement : public pBase {
public:
    static constexpr int ROWS = 11;
    std::string className() const override { return "pAchievement"; }
    static std::shared_ptr<pAchievement> create(const norva::Params& params = nullptr)
    {
        return make<pAchievement>(params);
    }
    void onCreate() override;
    void onStart() override;
    void dispose() override;

    std::shared_ptr<norva::ListPanel> listItem;
};

} // namespace velkin
