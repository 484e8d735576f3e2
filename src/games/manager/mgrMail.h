#pragma once

#include "games/manager/Manager.h"
#include "norva/core/Table.h"

#include <functional>
#include <memory>

namespace velkin {

// The client's request for a mail action (action, item index, mail indexes), filled by the
// messaging module; without it deleteAll sends nothing, with an error.
struct MailSeams {
    std::function<void(int action, const norva::Value& itemIndex, const norva::TablePtr& indexes)> reqMailAction;
};
MailSeams& mailSeams();

// The mailbox as the game server last reported it.
class mgrMail : public Manager {
public:
    static std::shared_ptr<mgrMail> create() { return std::make_shared<mgrMail>(); }
    std::string className() const override { return "mgrMail"; }

    // The reply's List becomes the mailbox (no refresh is marked).
    void receiveMails(const norva::Value& reply);
    // Applies each change by Index: Status MAIL_STATUS_DELETED removes the mail, any other change
    // copies its fields onto it; unknown mails are ignored. Marks a refresh.
    void updateMailList(const norva::Value& changes);
    // Read and without attachments.
    bool checkDeleteMail(const norva::Value& mail) const;
    // One delete request for every mail checkDeleteMail accepts; nothing when none does.
    void deleteAll();

    void procRenderMsg() override;

    norva::TablePtr mailList = norva::Table::make();
    bool updateMailFlag = false;
};

std::shared_ptr<mgrMail>& gMgrMail();

} // namespace velkin
