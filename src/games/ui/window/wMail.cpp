/*
 * Lists the mailbox in rows, with an unread filter, a count plate and a delete-all button.
 * Whatever the trigger, the list is filled by refreshList, which reads the mail manager's mailbox
 * afresh, applies filterUnread through shownMails and hands the result to the list panel. Taps and
 * delete-all only send requests or call the manager; the rows follow once the update message
 * reaches updateMailList. The widgets exist only between buildUI and dispose, so refreshList
 * checks for the list and the label.
 */
#include "games/ui/window/wMail.h"

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrUI.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/ComponentKit.h"
#include "games/ui/component/cMailItem.h"
#include "games/ui/window/WindowParts.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Table;
using norva::TablePtr;
using norva::Value;
namespace Log = norva::Log;

void wMail::initInternal()
{
    wFull::initInternal();
    _titlePng = "t_mail.png";
    bottomHeight = 80;
}

void wMail::init(const norva::Params& params)
{
    wFull::init(params);
    auto self = std::static_pointer_cast<wMail>(selfWindow());
    setListeners({{MSG_UPDATE_MAIL_LIST, norva::MsgHandler::method(self, &wMail::updateMailList)}});
}

TablePtr wMail::shownMails(const TablePtr& mailbox, bool unreadOnly)
{
    auto shown = Table::make();
    if (!mailbox)
        return shown;
    for (const Value& mail : mailbox->listPart()) {
        const TablePtr& m = mail.asTable();
        if (!m) {
            Log::w("wMail: a mailbox entry that is no record, not shown:", norva::toText(mail));
            continue;
        }
        // Leaving the loop here affects only the rows; the count plate is worked out from the
        // mailbox itself.
        if (unreadOnly && m->get("Status") != Value(MAIL_STATUS_DEFAULT))
            continue;
        shown->push(mail);
    }
    return shown;
}

std::string wMail::countText(std::size_t mails)
{
    // CAPACITY is a double, and std::to_string would print it with decimals; the cast gives "7/20"
    // for seven mails instead of "7/20.000000".
    return std::to_string(mails) + "/" + std::to_string(static_cast<int>(CAPACITY));
}

void wMail::buildUI(const Args&)
{
    wFull::buildUI();
    const auto [bw, bh] = componentBottom->getSize();

    // The count plate on the left of the bottom strip, the filter on the right.
    constexpr double plateW = PANEL_NUMBER_W, plateH = PANEL_NUMBER_H;
    panelNumber = addPanel(*componentBottom, "PanelNumber4", 24, std::floor((bh - plateH) / 2), plateW, plateH);
    labelNumber = componentKit::makeDigitLabel(NUM2_PNG, NUM2_CODES);
    labelNumber->setSize(plateW, plateH);
    labelNumber->setAlign("center", "center");
    panelNumber->addChild(labelNumber);

    constexpr double captionW = 150, captionH = 36;
    // Measured from the right edge: a margin of 24, the caption of 150 and a gap of 8 put the
    // box's right side at bw - 182.
    const double boxX = bw - 24 - captionW - 8 - norva::CheckBox::BOX_WIDTH;
    checkUnread = norva::CheckBox::create(Table::record({{"themeName", "checkBoxRead"}}));
    componentBottom->addChild(checkUnread);
    place(*checkUnread, boxX, std::floor((bh - norva::CheckBox::BOX_HEIGHT) / 2), norva::CheckBox::BOX_WIDTH,
          norva::CheckBox::BOX_HEIGHT);
    // Set before the listener is attached, so this first state causes no click sound and no
    // refill; it matches filterUnread, which starts false.
    checkUnread->setChecked(false);
    checkUnread->addEventListener(norva::CheckBox::EVENT_CHECK_CHANGED, onWindowClick([](wFrame& w, norva::Event&) {
                                      auto& self = static_cast<wMail&>(w);
                                      componentKit::playClickSound();
                                      // refreshList looks at the flag and not at the box, so the
                                      // flag has to be set first.
                                      self.filterUnread = self.checkUnread->isChecked();
                                      self.refreshList();
                                  }));
    spriteUnread = componentKit::skinSprite("t_unreadMail.png", captionW, captionH,
                                            boxX + norva::CheckBox::BOX_WIDTH + 8, std::floor((bh - captionH) / 2));
    componentBottom->addChild(spriteUnread);

    // The list on the left share of the middle, delete-all centred in the rest.
    const auto [cw, ch] = componentCenter->getSize();
    // With a middle 1000 wide the list takes 850, and 150 remain for the delete-all button.
    const double listW = std::floor(cw * LIST_SHARE);
    panelList = addPanel(*componentCenter, "PanelInner1", 0, 0, listW, ch);
    // Five rows and four gaps: 5 * 78 + 4 * 5 = 410.
    const double listH = ROWS * CELL_H + (ROWS - 1) * CELL_GAP;
    auto holder = addComponent(*panelList, std::floor((listW - CELL_W) / 2), std::floor((ch - listH) / 2), CELL_W,
                               listH);
    // Five rows in view: the rest of the list is scrolled into this window.
    holder->setClip(0.0, 0.0, CELL_W, listH);
    // The window owns the list and the list is given this creator, so a shared pointer here could
    // keep the window alive through its own list.
    std::weak_ptr<wMail> weak = std::static_pointer_cast<wMail>(selfWindow());
    const Value creator(norva::makeFunction([weak](norva::Args) -> Value {
        auto item = cMailItem::create();
        item->setSize(cMailItem::W, cMailItem::H);
        // The listener belongs to the item itself; capturing a shared pointer would make the item
        // own itself, and the raw pointer is used only from the item's own click.
        auto raw = item.get();
        item->addEventListener(norva::Component::EVENT_CLICK, norva::EventCallback([weak, raw](norva::Event&) {
                                   auto self = weak.lock();
                                   // A tap may arrive when the window is gone, disposed or on its
                                   // way out; it is then dropped, so no request is sent and no
                                   // second window opens.
                                   if (!self || self->isDisposed() || self->isClosing())
                                       return;
                                   // The data is read at the moment of the tap, because a recycled
                                   // row may show another mail than the one it was first filled
                                   // with.
                                   self->onMailTapped(raw->data ? Value(raw->data) : Value());
                               }));
        return Value(std::static_pointer_cast<norva::DisplayObject>(item));
    }));
    // Expects the row first and its mail record second; an object that is no cMailItem is left
    // alone.
    const Value setter(norva::makeFunction([](norva::Args a) -> Value {
        auto item = std::dynamic_pointer_cast<cMailItem>(a[0].asObject());
        if (item)
            item->setMailInfo(a[1].asTable());
        return Value();
    }));
    listMail = norva::ListPanel::create(
        Table::record({{"parent", Value(std::static_pointer_cast<norva::DisplayObject>(holder))},
                       {"itemMode", Value(Table::list({1, ROWS, "vertical"}))},
                       {"itemConfig", Value(Table::list({CELL_W, CELL_H, 0, CELL_GAP}))},
                       {"itemCallback", Value(Table::list({creator, setter}))},
                       {"bounceEnabled", false}}));
    listMail->setSize(CELL_W, listH);

    // The button is centred in the strip right of the list: if 150 remain, it starts 15 past the
    // list's edge.
    const double restW = cw - listW;
    buttonDeleteAll = addButton(*componentCenter, "ButtonDeleteAll", componentKit::skinFile("t_deleteAll.png"), listW + std::floor((restW - DELETE_ALL) / 2),
                                std::floor((ch - DELETE_ALL) / 2), DELETE_ALL, DELETE_ALL);
    buttonDeleteAll->addEventListener(norva::Component::EVENT_CLICK, onWindowClick([](wFrame&, norva::Event&) {
                                          componentKit::playClickSound();
                                          if (!gMgrMail()) {
                                              Log::e("wMail: no mail manager; nothing is deleted");
                                              return;
                                          }
                                          gMgrMail()->deleteAll();
                                      }));

    // Filled before the window opens, so the rows and the count are already there when it appears.
    refreshList();
    openningWindow();
}

void wMail::refreshList()
{
    // Without a manager the mailbox is null, which shownMails turns into an empty list and the
    // plate into "0/20".
    const TablePtr mailbox = gMgrMail() ? gMgrMail()->mailList : TablePtr();
    if (!gMgrMail())
        Log::e("wMail: no mail manager; the list is empty");
    if (listMail)
        listMail->setDatas(shownMails(mailbox, filterUnread));
    // The count ignores the filter: with 12 mails, 3 of them unread, the filtered list has three
    // rows and the plate still reads "12/20".
    if (labelNumber)
        labelNumber->setText(Value(countText(mailbox ? mailbox->length() : 0)));
}

Value wMail::updateMailList(norva::Args)
{
    // A message that comes after dispose must not refill a closed window.
    if (!isDisposed())
        refreshList();
    return Value();
}

void wMail::onMailTapped(const Value& mail)
{
    componentKit::playClickSound();
    const TablePtr& m = mail.asTable();
    if (!m) {
        Log::w("wMail: a tapped row without a mail");
        return;
    }
    // The mark-as-read request goes out on every tap, whatever the mail's Status. It takes a list
    // of indexes, here with one entry, and the row is not changed at this point.
    reqMsgFunc_mailAction(mailAction_MAIL_SET_READ, Value(), Value(Table::list({m->get("Index")})));
    if (gMgrUI())
        (void)gMgrUI()->showMailInfo(getScene(), mail);
}

void wMail::dispose()
{
    if (isDisposed())
        return;
    panelNumber.reset();
    labelNumber.reset();
    checkUnread.reset();
    spriteUnread.reset();
    panelList.reset();
    listMail.reset();
    buttonDeleteAll.reset();
    wFull::dispose();
}

} // namespace velkin
