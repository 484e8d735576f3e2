/*
 * Shows one mail with its title, body and attachments, and sends requests to take an attachment or
 * delete the mail. buildUI keeps the record in mail, which later supplies the Index for requests
 * and for matching updates. attachmentsOf turns a record's Content into pairs, and
 * buildAttachments makes a tappable cell from each. When updateMail receives a record with the
 * same Index, the attachment row alone is rebuilt.
 */
#include "games/ui/window/wMailInfo.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/AwardLook.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <algorithm>
#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

namespace {

// The text of a mail's field; anything but a text shows as an empty line (logged).
Value textField(const TablePtr& mail, const char* key)
{
    // The conditional yields a temporary Value, since one branch is a temporary; binding it to a
    // const reference keeps it alive to the end of the function.
    const Value& v = mail ? mail->get(key) : Value();
    if (v.isString())
        return v;
    if (v.isNumber())
        return Value(norva::toText(v));
    Log::w("wMailInfo: the mail has no", key, "; an empty line is shown");
    return Value("");
}

} // namespace

void wMailInfo::initInternal()
{
    wDialog::initInternal();
    _titlePng = "t_info.png";
    bottomHeight = 5;
}

void wMailInfo::init(const norva::Params& params)
{
    wDialog::init(params);
    auto self = std::static_pointer_cast<wMailInfo>(selfWindow());
    setListeners({{MSG_UPDATE_MAIL, norva::MsgHandler::method(self, &wMailInfo::updateMail)}});
}

std::vector<wMailInfo::Attachment> wMailInfo::attachmentsOf(const TablePtr& mail, const char* who)
{
    std::vector<Attachment> out;
    if (!mail)
        return out;
    const Value& content = mail->get("Content");
    // Empty text is the normal form of a mail without attachments, so it returns without a log
    // line.
    if (content.isString() && content.asString().empty())
        return out;
    const TablePtr list = content.isTable() ? content.asTable()->table("List") : TablePtr();
    if (!list) {
        Log::w(who, ": the mail's Content is neither empty text nor a record with a List; no attachments shown");
        return out;
    }
    int index = 0;
    for (const Value& entry : list->listPart()) {
        // The index advances before anything can be skipped, so it stays the position in the
        // mail's own list: if the second of three entries is skipped, the others keep 0 and 2. The
        // request for an item sends this number, so renumbering would ask for the wrong one.
        const int itemIndex = index++;
        const TablePtr& e = entry.asTable();
        if (!e) {
            Log::w(who, ": attachment", itemIndex, "is no record, skipped");
            continue;
        }
        const Value type = e->get("Type");
        if (awardLook::isHeroAward(type)) {
            const TablePtr hero = e->table("Velkin");
            const Value dbId = hero ? hero->get("DBId") : Value();
            // One test covers both a missing Velkin record and a record without a DBId.
            if (dbId.isNil()) {
                Log::w(who, ": hero attachment", itemIndex, "has no Velkin record with a DBId, skipped");
                continue;
            }
            out.push_back({itemIndex, Table::list({type, dbId})});
        } else {
            out.push_back({itemIndex, Table::list({type, e->get("Value")})});
        }
    }
    return out;
}

void wMailInfo::buildUI(const Args& args)
{
    wDialog::buildUI();
    // A null mail does not stop the build: the texts come out empty, there are no attachments, and
    // delete answers with the tip.
    mail = args.mail.asTable();
    if (!mail)
        Log::e("wMailInfo: opened without a mail record; the dialog is empty");

    const auto [tw, th] = componentTop->getSize();
    buttonDelete = addButton(*componentTop, "ButtonDelete", componentKit::skinFile("t_delete.png"), 8, std::floor((th - DELETE_SIZE) / 2), DELETE_SIZE,
                             DELETE_SIZE);
    buttonDelete->addEventListener(norva::Component::EVENT_CLICK,
                                   onWindowClick([](wFrame& w, norva::Event&) { static_cast<wMailInfo&>(w).onClickDelete(); }));

    const auto [pw, ph] = panelCenter->getSize();
    constexpr double pad = 10, gap = 8;
    const double innerW = pw - 2 * pad;
    // y runs down the panel: title at 10, divider at 10 + 40 + 8 = 58, body at 58 + 8 + 8 = 74,
    // attachments at 74 + 100 + 8 = 182.
    double y = pad;
    labelTitle = addLabel(*panelCenter, componentKit::textWith(TEXT_TITLE, textField(mail, "Title")), 24, pad, y,
                          innerW, TITLE_H, "center", "center");
    y += TITLE_H + gap;
    spriteLine = addSkinSprite(*panelCenter, "line_mail.png", "leftTop",
                               {std::floor((pw - std::min(LINE_W, innerW)) / 2), y, std::min(LINE_W, innerW), LINE_H});
    y += LINE_H + gap;
    labelText = addLabel(*panelCenter, componentKit::textWith(TEXT_BODY, textField(mail, "Text")), 20, pad, y, innerW,
                         BODY_H, "left", "top");
    y += BODY_H + gap;
    // On a low panel the row moves up to stay inside, even over the body: with ph 280 it starts at
    // 170 instead of 182. The inner max keeps it from rising above the top padding.
    componentItem = addComponent(*panelCenter, pad, std::min(y, std::max(pad, ph - pad - ROW_H)), innerW, ROW_H);
    buildAttachments(mail);
    openningWindow();
}

void wMailInfo::clearAttachments()
{
    // Each cell is a child of its catcher, so the cells are disposed first; emptying both vectors
    // lets the next build start from nothing.
    for (auto& c : cells)
        if (c)
            c->dispose();
    cells.clear();
    for (auto& c : catchers)
        if (c)
            c->dispose();
    catchers.clear();
}

void wMailInfo::buildAttachments(const TablePtr& from)
{
    clearAttachments();
    // An update can come before buildUI has made the row's parent; there is nowhere to put cells
    // then.
    if (!componentItem)
        return;
    // The smaller ratio makes the cell fit both ways without distortion. A cell of 120 by 160
    // would get min(0.83, 0.625) = 0.625, become 75 wide and start at floor(12.5) = 12.
    const double scale = std::min(CELL / cBonus::W, CELL / cBonus::H);
    double x = 0;
    for (const Attachment& a : attachmentsOf(from)) {
        // The place takes the tap: the cell inside it, drawn scaled to fit, passes its touches on.
        auto catcher = addComponent(*componentItem, x, 0, CELL, CELL);
        catcher->setNeedClick(true);
        auto cell = cBonus::create();
        catcher->addChild(cell);
        cell->setNeedClick(false);
        cell->setData(a.pair);
        cell->setScl(scale, scale);
        cell->setPos(std::floor((CELL - cBonus::W * scale) / 2), 0);
        // Copied for the listener, because the attachment list is a temporary that ends with the
        // loop.
        const int itemIndex = a.itemIndex;
        catcher->addEventListener(norva::Component::EVENT_CLICK, onWindowClick([itemIndex](wFrame& w, norva::Event&) {
                                   auto& self = static_cast<wMailInfo&>(w);
                                   componentKit::playClickSound();
                                   reqMsgFunc_mailAction(mailAction_GET_ITEM, Value(itemIndex),
                                                         Value(Table::list({self.mail ? self.mail->get("Index") : Value()})));
                               }));
        cells.push_back(cell);
        catchers.push_back(catcher);
        x += CELL + 10;
    }
}

Value wMailInfo::updateMail(norva::Args args)
{
    if (isDisposed())
        return Value();
    const TablePtr changed = args.empty() ? TablePtr() : args[0].asTable();
    // A record without an Index cannot be matched to the mail on show, so it is refused before the
    // comparison.
    if (!changed || changed->get("Index").isNil()) {
        Log::w("wMailInfo: updateMail without a mail Index, ignored");
        return Value();
    }
    // The message may concern another mail, which must not replace this one's attachments.
    if (!mail || changed->get("Index") != mail->get("Index"))
        return Value();
    // The row follows the server's record of this mail; the record itself stays the mailbox's.
    buildAttachments(changed);
    return Value();
}

void wMailInfo::onClickDelete()
{
    // A missing manager or mail counts as not deletable, so these cases end in the same tip as a
    // refusal by the manager.
    const bool deletable = gMgrMail() && mail && gMgrMail()->checkDeleteMail(Value(mail));
    if (!deletable) {
        if (gMgrUI())
            (void)gMgrUI()->showTipMsgBox(Value(), Value(windowText("wMailInfo", TEXT_UNDELETABLE)));
        return;
    }
    // mail is not null here, since deletable required it. The window closes without waiting for an
    // answer to the request.
    reqMsgFunc_mailAction(mailAction_DEL_MAILS, Value(), Value(Table::list({mail->get("Index")})));
    closingWindow();
}

void wMailInfo::dispose()
{
    if (isDisposed())
        return;
    // Runs while the row's parent is still held, and before the base class takes the window down.
    clearAttachments();
    buttonDelete.reset();
    labelTitle.reset();
    spriteLine.reset();
    labelText.reset();
    componentItem.reset();
    wDialog::dispose();
}

} // namespace velkin
