// The mail list and the mail detail on the window harness over an injected mailbox: the count,
// the unread filter, delete-all, the read action of a tap, the attachments and their take
// action, the detail's delete rule, and what bad mail records show. Frames are kept in
// build/test-output (mail_*.png).

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/manager/mgrMail.h"
#include "games/manager/mgrUI.h"
#include "games/protocol/GameProtocol.h"
#include "games/ui/component/cMailItem.h"
#include "games/ui/window/wMail.h"
#include "games/ui/window/wMailInfo.h"
#include "games/ui/window/wMsgBox.h"
#include "norva/core/Json.h"
#include "norva/util/MsgManager.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

using namespace velkin;
using norva::Table;
using norva::TablePtr;
using norva::Value;

namespace {

// Values of an attachment's Type. The hand-written JSON in the bad-record test spells out 1 and 5
// as literals, so a change here has to be made there too.
constexpr int GOLD = 1, DIAMOND = 2, HERO = 5;
constexpr double HERO_ID = 1114001;

// A plain attachment is only a Type and an amount; it needs no Velkin record, unlike a hero.
TablePtr attachment(int type, double value)
{
    return Table::record({{"Type", type}, {"Value", value}});
}

// A hero is kept as an attachment only if its Velkin record has a DBId, as the bad-record cases
// below show. Value is the amount the cell prints.
TablePtr heroAttachment()
{
    return Table::record({{"Type", HERO}, {"Value", 1}, {"Velkin", Value(Table::record({{"DBId", HERO_ID}}))}});
}

// A mail record as the mailbox holds it; attachments in a Content record's List, or "".
TablePtr mail(int index, int status, std::vector<TablePtr> items = {})
{
    Value content("");
    if (!items.empty()) {
        auto list = Table::make();
        for (auto& i : items)
            list->push(Value(i));
        content = Value(Table::record({{"List", Value(list)}}));
    }
    // Index is text, "m" and the number, so mail(7) appears in a request as "m7". The detail
    // window matches updates by this Index, so mails in one box need different numbers.
    return Table::record({{"Index", "m" + std::to_string(index)},
                          {"Title", "邮件" + std::to_string(index)},
                          {"Text", "第" + std::to_string(index) + "封邮件的正文"},
                          {"Status", status},
                          {"CreateTime", "20260101 12:30"},
                          {"Content", content}});
}

// Each test builds records, hands them to the mailbox or straight to a detail window, taps the
// real widgets and then reads the requests that went out. The server's part is played by sending
// the update messages by hand.
class MailWindows : public testing_support::UiHarness {
protected:
    void SetUp() override
    {
        // The base class goes first because the mail manager is looked up right after it. A failed
        // assertion in SetUp keeps the test body from running, so the bodies use gMgrMail()
        // unchecked.
        UiHarness::SetUp();
        ASSERT_TRUE(gMgrMail());
    }
    // Swaps in a new box table but keeps the given records themselves, so tests can compare them
    // by pointer. It sends no update message, so call it before openList; a list already open
    // would still show the old box.
    void fill(const std::vector<TablePtr>& mails)
    {
        auto box = Table::make();
        for (const auto& m : mails)
            box->push(Value(m));
        gMgrMail()->mailList = box;
    }
    std::shared_ptr<wMail> openList()
    {
        auto w = std::dynamic_pointer_cast<wMail>(open(wMailArgs{}));
        // The window gets 40 frames to finish opening before a test taps or measures it.
        frames(40);
        return w;
    }
    // The mail does not have to be in the mailbox: the window works on the record passed in, and
    // that same pointer stays in its mail field.
    std::shared_ptr<wMailInfo> openInfo(const TablePtr& m)
    {
        auto w = std::dynamic_pointer_cast<wMailInfo>(open(wMailInfoArgs{Value(m)}));
        frames(40);
        return w;
    }
    // The rows the list shows now, top to bottom.
    static std::vector<std::shared_ptr<cMailItem>> rows(const wMail& w)
    {
        // The list can have more items than cells in view, so this may return fewer rows than
        // getItemCount(). Slots without a cell, hidden cells and cells without a record are
        // skipped.
        std::vector<std::shared_ptr<cMailItem>> out;
        for (const auto& slot : w.listMail->getItems())
            if (auto item = std::dynamic_pointer_cast<cMailItem>(slot->ui); item && item->getVisible() && item->data)
                out.push_back(item);
        return out;
    }
    // Requests add up from tap to tap, so tests call clearPosts() just before the tap they want to
    // count.
    std::vector<battlekit::RequestTap::Request> mailActions() const
    {
        std::vector<battlekit::RequestTap::Request> out;
        for (const auto& r : requests())
            if (r.cmd == CMD_MAIL_ACTION)
                out.push_back(r);
        return out;
    }
    // Comparing the JSON text checks order, length and the text type of the indexes at once.
    // Request data that is no table gives an empty Value here, so the comparison fails instead of
    // dereferencing null.
    static std::string listJson(const battlekit::RequestTap::Request& r)
    {
        return norva::toJson(r.data.asTable() ? r.data.asTable()->get("List") : Value()).value_or("");
    }
    // Disposed windows are passed over, since the manager's list may still hold one.
    template <class W> std::vector<std::shared_ptr<W>> openOf() const
    {
        std::vector<std::shared_ptr<W>> out;
        for (const auto& w : gMgrUI()->openWindows())
            if (auto t = std::dynamic_pointer_cast<W>(w); t && !t->isDisposed())
                out.push_back(t);
        return out;
    }
};

} // namespace

TEST_F(MailWindows, TheCountReadsEveryMailAgainstTwentyAndTheFilterKeepsTheUnread)
{
    // rowsShown counts the items in the list, not the cells in view. count is the whole label,
    // where 25 mails read "25/20": the number is not capped at the limit.
    struct Case {
        int mails;
        int unread;
        bool filter;
        std::size_t rowsShown;
        const char* count;
    };
    // The count reads the whole box whatever the filter; the list holds the mails it shows.
    const Case cases[] = {{0, 0, false, 0, "0/20"}, {0, 0, true, 0, "0/20"}, {25, 3, true, 3, "25/20"},
                          {25, 3, false, 25, "25/20"}, {4, 0, true, 0, "4/20"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mails) + " mails, " + std::to_string(c.unread) + " unread");
        std::vector<TablePtr> box;
        // Spreads the unread mails through the box so the filter has to skip read ones in between.
        // With 25 mails and 3 unread, i = 1, 9 and 17 match, as i / 8 gives 0, 1 and 2; with 0
        // unread none does.
        for (int i = 0; i < c.mails; ++i)
            box.push_back(mail(i, i % 8 == 1 && i / 8 < c.unread ? MAIL_STATUS_DEFAULT : MAIL_STATUS_OPENED));
        fill(box);
        auto w = openList();
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->filterUnread) << "the filter is off at start";
        // The filter is switched by a tap, so the check box's own handler has to refill the list.
        if (c.filter) {
            tapCentre(*w->checkUnread);
            frames(3);
            EXPECT_TRUE(w->filterUnread);
        }
        EXPECT_EQ(w->labelNumber->getText(), c.count);
        EXPECT_EQ(w->listMail->getItemCount(), int(c.rowsShown));
        // Only a lower bound: 25 items must fill at least ROWS cells, 3 items at least 3. The next
        // check gives the upper bound, so spare cells beyond the view are allowed.
        EXPECT_EQ(rows(*w).size() >= std::min<std::size_t>(c.rowsShown, wMail::ROWS), true);
        EXPECT_LE(rows(*w).size(), c.rowsShown);
        // Asks the filter rule directly, so a wrong rule can be told from a wrongly filled list.
        EXPECT_EQ(wMail::shownMails(gMgrMail()->mailList, c.filter)->length(),
                  c.filter ? std::size_t(c.unread) : std::size_t(c.mails));
        for (const auto& r : rows(*w)) {
            if (c.filter) {
                EXPECT_EQ(r->data->get("Status"), Value(MAIL_STATUS_DEFAULT));
            }
        }
        // The old window must be gone before the next case opens its own on a new box.
        w->dispose();
        frames(2);
    }
}

TEST_F(MailWindows, SixMailsFillTheListOnTheLeftWithDeleteAllOnTheRight)
{
    std::vector<TablePtr> box;
    // Mails 0 and 1 are unread, 3 is read with gold attached, and 2, 4 and 5 are read and empty,
    // so the captured frame shows all three kinds of row.
    for (int i = 0; i < 6; ++i)
        box.push_back(mail(i, i < 2 ? MAIL_STATUS_DEFAULT : MAIL_STATUS_OPENED, i == 3 ? std::vector{attachment(GOLD, 100)}
                                                                                         : std::vector<TablePtr>{}));
    fill(box);
    auto w = openList();
    ASSERT_TRUE(w);
    capture("mail_list_six.png");
    EXPECT_EQ(w->labelNumber->getText(), "6/20");
    EXPECT_EQ(w->listMail->getItemCount(), 6);
    // Fatal on purpose: the pitch check below indexes rows 0 and 1.
    ASSERT_GE(rows(*w).size(), 5u) << "five rows in view";
    // The list takes the left 85 % of the middle; delete-all is centred in the rest.
    const auto [lx, ly] = w->panelList->modelToWorld(0, 0);
    // The right edge is the panel's own width turned into world coordinates. The ratio after it
    // divides a world distance by an unscaled width, so it holds only while the window is drawn at
    // scale 1.
    const auto [rx, ry] = w->panelList->modelToWorld(w->panelList->getStoredWidth(), 0);
    EXPECT_NEAR((rx - lx) / w->componentCenter->getStoredWidth(), 0.85, 0.01);
    const auto [dx, dy] = w->buttonDeleteAll->modelToWorld(0, 0);
    EXPECT_GT(dx, rx);
    EXPECT_EQ(w->buttonDeleteAll->getStoredWidth(), 120);
    // Row pitch: 78 high cells 5 apart.
    const auto rs = rows(*w);
    EXPECT_DOUBLE_EQ(rs[1]->modelToWorld(0, 0).second - rs[0]->modelToWorld(0, 0).second, 83);
    // The count plate's digits sit on the bottom strip, left of the filter.
    EXPECT_LT(w->panelNumber->modelToWorld(0, 0).first, w->checkUnread->modelToWorld(0, 0).first);
    EXPECT_TRUE(logLinesWith("can't load").empty());
}

TEST_F(MailWindows, DeleteAllSendsOneRequestWithTheDeletableIndexesAndNothingWithoutAny)
{
    // Read without attachments goes; unread, or with an attachment, stays.
    std::vector<TablePtr> none = {mail(1, MAIL_STATUS_DEFAULT), mail(2, MAIL_STATUS_OPENED, {attachment(GOLD, 5)})};
    // Each mail fails one half of the rule: m1 has no attachment but is unread, m2 is read but
    // holds gold.
    fill(none);
    auto w = openList();
    clearPosts();
    tapCentre(*w->buttonDeleteAll);
    frames(3);
    EXPECT_TRUE(mailActions().empty()) << "nothing deletable, nothing sent";
    w->dispose();

    std::vector<TablePtr> ten;
    for (int i = 0; i < 10; ++i) {
        const bool deletable = i % 3 == 0; // 0, 3, 6, 9
        // The six that must stay all hold diamonds; 1, 5 and 7 are unread as well, while 2, 4 and
        // 8 are read, so there the attachment alone has to keep them.
        ten.push_back(deletable ? mail(i, MAIL_STATUS_OPENED)
                                : mail(i, i % 2 ? MAIL_STATUS_DEFAULT : MAIL_STATUS_OPENED, {attachment(DIAMOND, 2)}));
    }
    fill(ten);
    w = openList();
    clearPosts();
    tapCentre(*w->buttonDeleteAll);
    frames(3);
    ASSERT_EQ(mailActions().size(), 1u);
    EXPECT_EQ(mailActions()[0].data.asTable()->get("Action"), Value(mailAction_DEL_MAILS));
    // One request carries all the indexes, in mailbox order.
    EXPECT_EQ(listJson(mailActions()[0]), R"(["m0","m3","m6","m9"])");
    EXPECT_EQ(gMgrMail()->mailList->length(), 10u) << "the window never changes the mailbox";
}

TEST_F(MailWindows, ATapSendsTheReadActionAlsoForAnOpenedMailAndOpensTheDetail)
{
    fill({mail(1, MAIL_STATUS_OPENED), mail(2, MAIL_STATUS_DEFAULT)});
    auto w = openList();
    clearPosts();
    // Row 0 is m1, the mail already opened, so this is the case where the read action changes
    // nothing and is sent all the same.
    tapCentre(*rows(*w)[0]);
    frames(40);
    ASSERT_EQ(mailActions().size(), 1u);
    EXPECT_EQ(mailActions()[0].data.asTable()->get("Action"), Value(mailAction_MAIL_SET_READ));
    EXPECT_EQ(listJson(mailActions()[0]), R"(["m1"])");
    auto infos = openOf<wMailInfo>();
    ASSERT_EQ(infos.size(), 1u);
    // A pointer comparison. Table positions count from 1, so at(1) is m1, while rows and infos are
    // vectors and count from 0.
    EXPECT_EQ(infos[0]->mail, gMgrMail()->mailList->at(1).asTable()) << "the detail shows the mailbox's own record";
    EXPECT_NE(infos[0]->labelTitle->getText().find("邮件1"), std::string::npos);

    // "updateMailList" refills from the box as it is now.
    gMgrMail()->mailList->push(Value(mail(3, MAIL_STATUS_DEFAULT)));
    // The push alone tells the window nothing; the message does. No frame runs before the label is
    // read, so the refill has to happen inside sendMsg.
    norva::MsgManager::get().sendMsg(MSG_UPDATE_MAIL_LIST);
    EXPECT_EQ(w->labelNumber->getText(), "3/20");
}

TEST_F(MailWindows, AttachmentsAreCellsInOrderAndATapAsksForItsPositionFromZero)
{
    auto m = mail(7, MAIL_STATUS_OPENED, {attachment(GOLD, 100), heroAttachment(), attachment(DIAMOND, 20)});
    fill({m});
    auto w = openInfo(m);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->cells.size(), 3u);
    capture("mail_info_three.png");
    EXPECT_LT(w->cells[0]->modelToWorld(0, 0).first, w->cells[1]->modelToWorld(0, 0).first);
    EXPECT_EQ(w->cells[1]->labelCount->getText(), "1") << "a hero shows the amount 1";
    clearPosts();
    // catchers run parallel to cells, so entry 1 is the hero in the middle.
    tapCentre(*w->catchers[1]);
    frames(12);
    ASSERT_EQ(mailActions().size(), 1u);
    const auto data = mailActions()[0].data.asTable();
    EXPECT_EQ(data->get("Action"), Value(mailAction_GET_ITEM));
    // Gold is 0, the hero 1, diamonds 2. Counting from one would send 2 and ask for the diamonds.
    EXPECT_EQ(data->get("ItemIndex"), Value(1));
    EXPECT_EQ(listJson(mailActions()[0]), R"(["m7"])");
    EXPECT_EQ(w->cells.size(), 3u) << "the cell stays until the server's mail comes back";
    tapCentre(*w->catchers[1]);
    frames(12);
    EXPECT_EQ(mailActions().size(), 2u) << "and can be tapped again";

    // Another mail's update leaves the row; this mail's rebuilds it from the server's record.
    const auto before = w->cells[0];
    // The Index is m8 while the window shows m7. Finding the same cell object afterwards proves
    // the row was not rebuilt, which the count alone could not.
    norva::MsgManager::get().sendMsg(MSG_UPDATE_MAIL, Value(mail(8, MAIL_STATUS_OPENED)));
    EXPECT_EQ(w->cells.size(), 3u);
    EXPECT_EQ(w->cells[0], before);
    // Without an Index the update cannot be matched to a mail, so it is ignored and logged.
    norva::MsgManager::get().sendMsg(MSG_UPDATE_MAIL, Value(Table::record({{"Title", "no index"}})));
    EXPECT_EQ(w->cells[0], before);
    EXPECT_FALSE(logLinesWith("updateMail without a mail Index").empty());
    // The same Index, m7, now without the hero: the row goes from three cells to two.
    norva::MsgManager::get().sendMsg(MSG_UPDATE_MAIL,
                                     Value(mail(7, MAIL_STATUS_OPENED, {attachment(GOLD, 100), attachment(DIAMOND, 20)})));
    EXPECT_EQ(w->cells.size(), 2u);
    // Compares pointers: the row has changed, yet mail is still the record given to openInfo, not
    // the one in the message.
    EXPECT_EQ(w->mail, m) << "the window keeps the mailbox's record";
}

TEST_F(MailWindows, DeleteGoesOnlyForAReadMailWithoutAttachmentsElseTheTipBoxSaysWhy)
{
    struct Case {
        const char* what;
        TablePtr mail;
        bool sent;
    };
    // The first three each break one condition. Status 7 checks that a value other than the two
    // status constants is refused, not taken as read.
    const Case cases[] = {
        {"unread", mail(1, MAIL_STATUS_DEFAULT), false},
        {"with an attachment", mail(2, MAIL_STATUS_OPENED, {attachment(GOLD, 1)}), false},
        {"an unknown status", mail(3, 7), false},
        {"read, nothing attached", mail(4, MAIL_STATUS_OPENED), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = openInfo(c.mail);
        ASSERT_TRUE(w);
        clearPosts();
        // Tapped twice in every case: a mail that may go must send only one request, and a refused
        // mail must send none however often it is tried.
        tapCentre(*w->buttonDelete);
        tapCentre(*w->buttonDelete);
        frames(3);
        const auto boxes = openOf<wMsgBox>();
        if (c.sent) {
            ASSERT_EQ(mailActions().size(), 1u) << "a second tap while closing sends nothing";
            EXPECT_EQ(mailActions()[0].data.asTable()->get("Action"), Value(mailAction_DEL_MAILS));
            EXPECT_TRUE(boxes.empty());
            frames(40);
            EXPECT_TRUE(w->isDisposed());
        } else {
            EXPECT_TRUE(mailActions().empty());
            // The number of boxes is left open, since the second tap may or may not raise another.
            ASSERT_FALSE(boxes.empty());
            // The box says that unread mails or mails with attachments cannot be deleted; the
            // unknown status gets this same text.
            EXPECT_NE(windowTrees().find("未读或带附件的邮件不能删除"), std::string::npos);
            frames(40);
            EXPECT_FALSE(w->isDisposed()) << "the detail stays open";
            if (std::string(c.what) == "unread")
                capture("mail_info_undeletable.png");
            // Closes every tip box the two taps raised, so none is left over the next case's
            // window or found by its openOf.
            for (auto& b : boxes)
                b->dispose();
            w->dispose();
        }
        frames(2);
    }
}

TEST_F(MailWindows, BadMailRecordsShowWhatThereIsAndLogOnce)
{
    struct Case {
        const char* what;
        const char* json;
        // Positions in the mail's List, from zero, of the entries that survive; empty when none
        // does.
        std::vector<int> itemIndexes;
        const char* logged;
    };
    // An unknown Type such as 99 still gets a cell, while a hero without a DBId is dropped. The
    // gold behind such a hero keeps position 1 and does not move up to 0, as a take request names
    // the place in the List.
    const Case cases[] = {
        {"no Title or Text", R"({"Index":"a","Status":1,"Content":""})", {}, "the mail has no Title"},
        {"Content a number", R"({"Index":"a","Status":1,"Title":"t","Text":"x","Content":5})", {},
         "neither empty text nor a record with a List"},
        {"Content a record without List", R"({"Index":"a","Content":{"Items":[]}})", {},
         "neither empty text nor a record with a List"},
        {"an unknown Type", R"({"Index":"a","Content":{"List":[{"Type":99,"Value":3}]}})", {0}, nullptr},
        {"a hero without DBId", R"({"Index":"a","Content":{"List":[{"Type":5,"Velkin":{}},{"Type":1,"Value":9}]}})",
         {1}, "has no Velkin record with a DBId"},
        {"a hero without Velkin", R"({"Index":"a","Content":{"List":[{"Type":5,"Value":1}]}})", {},
         "has no Velkin record with a DBId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TablePtr m = norva::parseJson(c.json).value().asTable();
        // Cleared for each case, or a line logged by an earlier one could satisfy the check: three
        // cases expect the same hero or Content text as a neighbour.
        log.clear();
        std::vector<int> got;
        // Reads the attachments without a window first; the cell count below then shows that the
        // window follows the same result.
        for (const auto& a : wMailInfo::attachmentsOf(m))
            got.push_back(a.itemIndex);
        EXPECT_EQ(got, c.itemIndexes);
        auto w = openInfo(m);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->cells.size(), c.itemIndexes.size());
        // A null logged means only that no line is expected by name; the log is not required to be
        // empty.
        if (c.logged) {
            EXPECT_FALSE(logLinesWith(c.logged).empty());
        }
        w->dispose();
        frames(2);
    }
    // A mailbox entry that is no record is left out of the list with a line.
    gMgrMail()->mailList = Table::list({Value("junk"), Value(mail(1, MAIL_STATUS_OPENED))});
    auto w = openList();
    // The junk entry gets no row but still counts in the label, which reads the length of the
    // whole box: one row, yet "2/20".
    EXPECT_EQ(rows(*w).size(), 1u);
    EXPECT_EQ(w->labelNumber->getText(), "2/20");
    EXPECT_FALSE(logLinesWith("a mailbox entry that is no record").empty());
}
