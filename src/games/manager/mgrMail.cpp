/*
 * Keeps the mailbox and reports its changes. receiveMails swaps the whole list, updateMailList
 * edits it mail by mail and sets updateMailFlag, and procRenderMsg turns that flag into one
 * message however many updates came before. deleteAll leaves the list as it is and sends the
 * chosen Index values through mailSeams, so that seam has to be filled first.
 */
#include "games/manager/mgrMail.h"

#include "games/globals/GameConst.h"
#include "norva/util/MsgManager.h"
#include "norvaExt/norvaExtenders.h"

namespace velkin {

namespace Log = norva::Log;
using norva::Table;
using norva::TablePtr;
using norva::Value;

MailSeams& mailSeams()
{
    static MailSeams s;
    return s;
}

std::shared_ptr<mgrMail>& gMgrMail()
{
    static std::shared_ptr<mgrMail> m;
    return m;
}

void mgrMail::receiveMails(const Value& reply)
{
    const TablePtr list = reply.isTable() ? reply.asTable()->table("List") : nullptr;
    if (!list) {
        Log::w("mgrMail:receiveMails: the reply has no mail list; the mailbox is empty");
        mailList = Table::make();
        return;
    }
    mailList = list;
}

void mgrMail::updateMailList(const Value& changes)
{
    const TablePtr& list = changes.asTable();
    if (!list) {
        Log::e("mgrMail:updateMailList: the changes are not a list");
        return;
    }
    for (const Value& change : list->listPart()) {
        const TablePtr& c = change.asTable();
        if (!c)
            continue;
        const Value& index = c->get("Index");
        // Positions are 1-based and removeAt shifts the later mails down, so the loop stops at the
        // first match rather than going on with a stale position.
        for (std::size_t i = 1; i <= mailList->length(); ++i) {
            const TablePtr& mail = mailList->at(i).asTable();
            if (!mail || mail->get("Index") != index)
                continue;
            if (c->get("Status") == Value(MAIL_STATUS_DELETED))
                mailList->removeAt(i);
            else
                c->forEach([&](const Value& k, const Value& v) { mail->set(k, v); });
            break;
        }
    }
    updateMailFlag = true;
}

bool mgrMail::checkDeleteMail(const Value& mail) const
{
    const TablePtr& m = mail.asTable();
    if (!m || m->get("Status") != Value(MAIL_STATUS_OPENED))
        return false;
    // An empty string, a table without a filled List, or nil counts as nothing attached; a
    // non-empty string or a number keeps the mail.
    const Value& content = m->get("Content");
    if (content.isString())
        return content.asString().empty();
    if (const TablePtr& c = content.asTable()) {
        const TablePtr items = c->table("List");
        return !items || items->empty();
    }
    return content.isNil();
}

void mgrMail::deleteAll()
{
    auto indexes = Table::make();
    for (const Value& mail : mailList->listPart())
        if (checkDeleteMail(mail))
            indexes->push(mail.asTable()->get("Index"));
    if (indexes->empty())
        return;
    if (!mailSeams().reqMailAction) {
        Log::e("mgrMail:deleteAll: no mail request function");
        return;
    }
    mailSeams().reqMailAction(mailAction_DEL_MAILS, Value(), indexes);
}

void mgrMail::procRenderMsg()
{
    if (!updateMailFlag)
        return;
    // Cleared before posting, so a change marked by a listener during the post stays set for the
    // next call.
    updateMailFlag = false;
    norva::MsgManager::get().postMsg(MSG_UPDATE_MAIL_LIST);
}

} // namespace velkin
