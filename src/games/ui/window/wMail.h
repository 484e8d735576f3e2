#pragma once

#include "games/ui/window/wFull.h"
#include "norva/display/TextLabelBmp.h"
#include "norva/gui/ListPanel.h"
#include "norvaExt/component/CheckBox.h"

#include <memory>
#include <string>

namespace velkin {

// The mailbox as a list: the count plate and the unread filter along the bottom, the mails in a
// recycling list on the left, delete-all on the right. The window reads the mailbox of gMgrMail
// and asks the server for every change; it never changes the mailbox itself, and refills on
// "updateMailList".
class wMail : public wFull {
public:
    static constexpr double CAPACITY = 20;
    static constexpr double CELL_W = 710;
    static constexpr double CELL_H = 78;
    static constexpr double CELL_GAP = 5;
    static constexpr int ROWS = 5;
    static constexpr double LIST_SHARE = 0.85;
    static constexpr double DELETE_ALL = 120;

    using Args = wMailArgs;
    std::string className() const override { return "wMail"; }
    static std::shared_ptr<wMail> create(const norva::Params& params = nullptr) { return make<wMail>(params); }

    void buildUI(const Args&);
    // Gives the list the mailbox's mails in order (only the unread ones with the filter on) and
    // sets the count of every mail against the capacity.
    void refreshList();
    norva::Value updateMailList(norva::Args = {});
    void dispose() override;

    // The mails the list shows: the table entries of the mailbox, with the filter only those
    // whose Status is unread (any other Status counts as read).
    static norva::TablePtr shownMails(const norva::TablePtr& mailbox, bool unreadOnly);
    // "%d/%d" of the mails in the box and the capacity.
    static std::string countText(std::size_t mails);

    bool filterUnread = false;
    std::shared_ptr<norva::Panel> panelNumber;
    std::shared_ptr<norva::TextLabelBmp> labelNumber;
    std::shared_ptr<norva::CheckBox> checkUnread;
    std::shared_ptr<norva::Sprite> spriteUnread;
    std::shared_ptr<norva::Panel> panelList;
    std::shared_ptr<norva::ListPanel> listMail;
    std::shared_ptr<norva::ButtonEx> buttonDeleteAll;

protected:
    void initInternal() override;
    void init(const norva::Params& params) override;

private:
    void onMailTapped(const norva::Value& mail);
};

} // namespace velkin
