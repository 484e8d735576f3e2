#pragma once

#include "games/ui/component/cBonus.h"
#include "games/ui/window/wDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace velkin {

// One mail: its title, a divider, its body and a row of its attachments, with a delete button
// in the top strip. A tap on an attachment asks the server for it; the row changes only when
// "updateMail" brings this mail back. Delete asks only for a mail that may go (read, nothing
// attached), else the tip box says why.
class wMailInfo : public wDialog {
public:
    static constexpr double DELETE_SIZE = 60;
    static constexpr double TITLE_H = 40;
    static constexpr double LINE_W = 580;
    static constexpr double LINE_H = 8;
    static constexpr double BODY_H = 100;
    static constexpr double ROW_H = 100;
    static constexpr double CELL = 100;
    static constexpr int TEXT_TITLE = 25;
    static constexpr int TEXT_BODY = 26;
    static constexpr int TEXT_UNDELETABLE = 118;

    using Args = wMailInfoArgs;
    std::string className() const override { return "wMailInfo"; }
    static std::shared_ptr<wMailInfo> create(const norva::Params& params = nullptr)
    {
        return make<wMailInfo>(params);
    }

    void buildUI(const Args& args);
    norva::Value updateMail(norva::Args args = {});
    void onClickDelete();
    void dispose() override;

    // An attachment as the reward cell takes it, with its place in the mail's list (from 0).
    struct Attachment {
        int itemIndex = 0;
        norva::TablePtr pair;
    };
    // The cells a mail's Content gives: {Type, Value} per item, {Type, DBId of Velkin} per hero;
    // a hero without Velkin or DBId is skipped; a Content that is neither empty text nor a
    // record with a List gives none (logged with `who`).
    static std::vector<Attachment> attachmentsOf(const norva::TablePtr& mail, const char* who = "wMailInfo");

    norva::TablePtr mail;
    std::shared_ptr<norva::ButtonEx> buttonDelete;
    std::shared_ptr<norva::TextLabel> labelTitle;
    std::shared_ptr<norva::Sprite> spriteLine;
    std::shared_ptr<norva::TextLabel> labelText;
    std::shared_ptr<norva::Component> componentItem;
    std::vector<std::shared_ptr<cBonus>> cells;
    // The cells' places, which take their taps.
    std::vector<std::shared_ptr<norva::Component>> catchers;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void buildAttachments(const norva::TablePtr& from);
    void clearAttachments();
};

} // namespace velkin
