// The shop, reward, mail and sign-in cells on the real boot's data and skin: prices, the
// purchase and its one client check, the hero goods cell's figure, the award cells by type, the
// sign-in days, the mail rows, the offer cell's post, and a sheet of them drawn.

#include "games/globals/GameConst.h"
#include "games/globals/GameMessages.h"
#include "games/globals/TowerItem.h"
#include "games/globals/UserData.h"
#include "games/globals/_GVar.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrTower.h"
#include "games/system/netmsg/MessageFuncs.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentClasses.h"
#include "games/ui/component/HeroFigure.h"
#include "games/ui/component/cAchievement.h"
#include "games/ui/component/cBonus.h"
#include "games/ui/component/cMailItem.h"
#include "games/ui/component/cMallItemCommon.h"
#include "games/ui/component/cMallItemPack.h"
#include "games/ui/component/cMallItemTower.h"
#include "games/ui/component/cRewardItem.h"
#include "games/ui/component/cShopItem.h"
#include "games/ui/component/cSignIn.h"
#include "games/ui/component/cWinBonus.h"
#include "norva/lang/string.h"
#include "support/UiHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velkin;
using norva::Table;
using norva::Value;

namespace {

// Two different hero ids let the award cases below swap one hero's figure directly for another's.
// The first also fills the made-up roster.
constexpr double HERO_A = 1051001;
constexpr double HERO_B = 1082001;

class ShopRewardCells : public testing_support::UiHarness {
protected:
    // These lookups read the loaded data set at the moment of the call, so a test that wants to
    // alter a row works on a copy of it.
    static norva::TablePtr storeRow(double id) { return gfGetStoreData(Value(id)).asTable(); }
    static norva::TablePtr heroRow(double id) { return gfGetTower(Value(id)).asTable(); }
    static std::string picture(const norva::Sprite& s) { return cellPicture::of(s); }
    static std::size_t stars(const norva::Group& row) { return row.getNumChildren(); }
    // Counts the purchases among all the requests recorded so far. A caller takes the count before
    // and after an action and compares the two.
    std::size_t buyRequests() const
    {
        std::size_t n = 0;
        for (const auto& r : requests())
            n += r.cmd == CMD_BUY_ITEM;
        return n;
    }
    // Replaces the live roster with the given number of heroes, all of one DBId and with Index
    // texts "1", "2" and so on. Without a bagMax the field is set to nil, which stands for a bag
    // size that is not known yet. The base info must already exist, as it is written through
    // directly.
    void setRoster(std::size_t heroes, std::optional<double> bagMax)
    {
        gMgrTower()->towerList.clear();
        for (std::size_t i = 0; i < heroes; ++i)
            gMgrTower()->towerList.push_back(TowerItem::create(Value(Table::record(
                {{"DBId", Value(HERO_A)}, {"Index", Value(std::to_string(i + 1))}}))));
        gfGetBaseInfo()->set("bagMax", bagMax ? Value(*bagMax) : Value());
    }
};

TEST_F(ShopRewardCells, PricesShowTheirCurrencyAndFormat)
{
    struct Case {
        double priceType;
        Value price;
        const char* text;
        const char* icon;
    };
    // Price type 3 shows two decimals whether the price is a number (6 gives "6.00") or a text
    // ("12.5" gives "12.50"). Types 1 and 2 show the plain number. Type 9 has no currency picture,
    // so the icon falls back to the empty frame while the price still shows.
    const Case cases[] = {{3, Value(6), "6.00", "t_money_sign.png"},
                          {1, Value(1500), "1500", "ico_gold.png"},
                          {2, Value(120), "120", "ico_diamond.png"},
                          {3, Value("12.5"), "12.50", "t_money_sign.png"},
                          {9, Value(5), "5", "frm_empty.png"}};
    // One cell is bound to every case in turn, so a price or icon left over from the previous row
    // would fail the next one.
    auto cell = placeAs<cMallItemCommon>("cMallItemCommon", nullptr, 0, 0);
    for (const Case& c : cases) {
        auto row = Table::record({{"StoreID", Value(1)}, {"PriceType", Value(c.priceType)}, {"Price", c.price},
                                  {"ItemID", Value(10021)}, {"Desc", Value("x")}, {"Count", Value(3)}, {"Page", Value(1)}});
        cell->setData(row);
        EXPECT_EQ(cell->labelMoney->getText(), c.text);
        EXPECT_EQ(picture(*cell->spriteBuyIcon), c.icon);
    }
    // A placeholder record without Price is ignored.
    auto kept = cell->data;
    cell->setData(Table::record({{"StoreID", Value(77)}}));
    // The kept record is the one from the last case, with price type 9; the record with StoreID 77
    // must not take its place.
    EXPECT_EQ(cell->data, kept);
}

TEST_F(ShopRewardCells, APurchaseAsksTheServerUnlessTheHeroBagIsFull)
{
    // The cells stand at places of their own because the purchase is driven by a tap at the
    // button's centre, which has to land on the intended cell.
    auto heroCell = placeAs<cMallItemTower>("cMallItemTower", nullptr, 0, 0);
    auto commonCell = placeAs<cMallItemCommon>("cMallItemCommon", nullptr, 0, 140);
    ASSERT_TRUE(storeRow(101) && storeRow(301)) << "the store has a hero row and a common row";
    // Page 2 is what the cases below call the hero page. If row 101 moved to another page, the
    // full bag case would no longer exercise the check.
    ASSERT_EQ(storeRow(101)->get("Page"), Value(2));
    struct Case {
        const char* what;
        bool bind;
        bool heroPage;
        std::size_t heroes;
        std::optional<double> bagMax;
        bool sends;
        bool tips;
    };
    // The check compares the number of heroes with bagMax: 20 of 20 stops the purchase with a tip,
    // 19 of 20 lets it through. It applies to the hero page alone, and an unknown bag size does
    // not block, so the request goes out and the server decides. A cell with no row does nothing
    // when tapped, not even a tip.
    const Case cases[] = {
        {"before any binding", false, true, 0, 20, false, false},
        {"full bag, hero page", true, true, 20, 20, false, true},
        {"room, hero page", true, true, 19, 20, true, false},
        {"full bag, another page", true, false, 20, 20, true, false},
        {"no bag size yet", true, true, 20, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto cell = c.heroPage ? std::static_pointer_cast<cMallItem>(heroCell) : std::static_pointer_cast<cMallItem>(commonCell);
        // A newly placed cell stands for the unbound state, so this case does not depend on
        // whether the shared hero cell was bound earlier.
        if (!c.bind)
            cell = placeAs<cMallItemTower>("cMallItemTower", nullptr, 500, 0);
        else
            cell->setData(storeRow(c.heroPage ? 101 : 301));
        // The roster is set after the binding. In the full bag case the cell was bound while the
        // roster was empty, so the tip appears only if the heroes are counted later than the
        // binding.
        setRoster(c.heroes, c.bagMax);
        frames(2);
        // Bus posts are cleared and purchases are counted as a difference, so that a case sees
        // what its own tap caused and nothing from the cases before it.
        clearPosts();
        const std::size_t before = buyRequests();
        tapCentre(*cell->buttonBuy);
        frames(8);
        EXPECT_EQ(buyRequests() - before, c.sends ? 1u : 0u);
        // The bag tip is the cell's own; the server's answers bring tips of their own.
        const Value bagFull(gMgrText()->getText(cMallItem::TEXT_BAG_FULL));
        // The tip is recognised by its message id together with its text as first argument, so
        // another tip posted in the same frames does not count.
        bool tipped = false;
        for (const auto& p : busPosts())
            tipped = tipped || (p.msgId == MSG_ADD_TIP && !p.args.empty() && p.args[0] == bagFull);
        EXPECT_EQ(tipped, c.tips);
        if (c.sends) {
            EXPECT_EQ(requests().back().data.asTable()->get("StoreID"), cell->data->get("StoreID"));
        }
    }
    // The roster belongs to the shared manager, so the heroes made up here are removed again.
    gMgrTower()->towerList.clear();
}

TEST_F(ShopRewardCells, AHeroGoodsCellShowsItsHeroAndNothingOfAnotherRow)
{
    // The count of held figures is taken before the cell exists, and the later checks are relative
    // to it, so figures held elsewhere do not matter.
    const std::size_t base = heroFigure::held();
    auto cell = placeAs<cMallItemTower>("cMallItemTower", nullptr, 0, 0);
    cell->setData(storeRow(104));
    ASSERT_TRUE(cell->player);
    // This extra reference keeps the first figure alive, so that its state can still be examined
    // after the cell has let go of it.
    auto first = cell->player;
    // The store row names its hero through ItemID, and the number of stars expected on the cell
    // comes from that hero's own row.
    const auto row = heroRow(storeRow(104)->get("ItemID").asNumber());
    ASSERT_TRUE(row);
    EXPECT_EQ(stars(*cell->componentStar), static_cast<std::size_t>(row->get("star").asNumber()));
    EXPECT_EQ(cell->player->getRealPlayer()->getScl()[0], cMallItemTower::FIGURE_SCALE);
    EXPECT_FALSE(cell->player->player()->isBusy()) << "still on its first frame";
    EXPECT_EQ(cell->labelName->getText(), "<black>" + storeRow(104)->string("Desc") + "</>");
    cell->setData(storeRow(101));
    // Rebinding has to give the old figure back as well as take a new one. The total therefore
    // stays at base + 1; base + 2 would mean the first figure was leaked.
    EXPECT_FALSE(heroFigure::isHeld(first.get()));
    EXPECT_EQ(first->getRealPlayer()->getScl()[0], 1) << "given back at scale 1";
    EXPECT_EQ(heroFigure::held(), base + 1);

    // ItemID 42 has no hero row. The parts taken from the store row, name and price, must still
    // show, while the figure, stars and picture that depend on the hero must be emptied rather
    // than keep those of row 101.
    auto missing = Table::record({{"StoreID", Value(900)}, {"Page", Value(2)}, {"PriceType", Value(2)}, {"Price", Value(5)},
                                  {"ItemID", Value(42)}, {"Desc", Value("无此英雄")}});
    cell->setData(missing);
    EXPECT_FALSE(cell->player);
    EXPECT_EQ(heroFigure::held(), base);
    EXPECT_EQ(stars(*cell->componentStar), 0u);
    EXPECT_EQ(picture(*cell->spritePro), "frm_empty.png");
    EXPECT_EQ(cell->labelName->getText(), "<black>无此英雄</>");
    EXPECT_EQ(cell->labelMoney->getText(), "5");
    // The cell holds no figure at this point, so disposing it must leave the count at base and not
    // lower it by a second return.
    cell->dispose();
    EXPECT_EQ(heroFigure::held(), base);
}

TEST_F(ShopRewardCells, APackDescriptionBreaksAtEveryBackslashN)
{
    // In the source "\\n" is two characters, a backslash and an n, which is how the data spells a
    // line break. Each such pair becomes one real newline.
    EXPECT_EQ(cMallItemPack::breakLines("a\\nb\\nc"), "a\nb\nc");
    // A backslash at the very end has no character after it, so it is kept, and the scan must not
    // read past the end of the text.
    EXPECT_EQ(cMallItemPack::breakLines("a\\"), "a\\");
    // The input is backslash, backslash, n. The first backslash is not followed by an n and stays;
    // the second pairs with the n. The result is one backslash and a newline.
    EXPECT_EQ(cMallItemPack::breakLines("\\\\n"), "\\\n");
    auto cell = placeAs<cMallItemPack>("cMallItemPack", nullptr, 0, 0);
    // The row is copied before its Desc is replaced, so that the change stays out of the store's
    // own data.
    auto row = storeRow(201)->copy();
    row->set("Desc", Value("新手礼包\\n金币x1000"));
    cell->setData(row);
    EXPECT_EQ(cell->labelDesc->getText(), "<blue20>新手礼包\n金币x1000</>");
}

TEST_F(ShopRewardCells, AWinAwardFollowsItsTypeAndGivesItsFigureBackOnEveryBinding)
{
    const std::size_t base = heroFigure::held();
    auto cell = placeAs<cWinBonus>("cWinBonus", nullptr, 0, 0);
    struct Case {
        const char* type;
        Value iconId;
        double count;
        const char* icon;
        const char* countText;
        bool figure;
    };
    // For the gold and diamond types the picture follows iconId and not the type: 1 is gold, 2
    // diamond, 3 life, so a gold award with iconId 2 shows the diamond. A hero award shows "1"
    // whatever its count says, here 9. The order matters too: hero after hero tests the swap, and
    // the diamond award after them tests the release.
    const Case cases[] = {
        {ITEM_TYPE_GOLD, Value(2), 50, "ico_diamond.png", "50", false},
        {ITEM_TYPE_VELKIN, Value(HERO_A), 9, "frm_empty.png", "1", true},
        {ITEM_TYPE_VELKIN, Value(HERO_B), 9, "frm_empty.png", "1", true},
        {ITEM_TYPE_DIAMOND, Value(3), 5, "ico_life.png", "5", false},
        {ITEM_TYPE_GOLD, Value(1), 100, "ico_gold.png", "100", false},
    };
    for (const Case& c : cases) {
        cell->setData(Table::record({{"type", Value(c.type)}, {"iconId", c.iconId}, {"count", Value(c.count)}}));
        EXPECT_EQ(picture(*cell->spriteIcon), c.icon) << c.type;
        EXPECT_EQ(cell->labelCount->getText(), c.countText);
        EXPECT_EQ(bool(cell->player), c.figure);
        // Between the two hero cases the count must stay at base + 1, and it must drop back to
        // base as soon as an award without a hero is bound.
        EXPECT_EQ(heroFigure::held(), base + (c.figure ? 1 : 0));
    }
    // The iconId of a skill award arrives here as the text "10021" and must still find the item
    // row whose key is the number 10021.
    cell->setData(Table::record({{"type", Value(ITEM_TYPE_SKILL)}, {"iconId", Value("10021")}, {"count", Value(4)}}));
    EXPECT_EQ(picture(*cell->spriteIcon), gfGetData(Value(DATA_KEY_ITEM), Value(10021)).asTable()->string("icon"));
    EXPECT_EQ(cell->labelCount->getText(), "4");
    // An unknown type or icon kind changes nothing.
    cell->setData(Table::record({{"type", Value("Q")}, {"iconId", Value(1)}, {"count", Value(8)}}));
    cell->setData(Table::record({{"type", Value(ITEM_TYPE_GOLD)}, {"iconId", Value(7)}, {"count", Value(8)}}));
    // Both refused records carry a count of 8, so the remaining "4" is that of the skill award
    // bound before them.
    EXPECT_EQ(cell->labelCount->getText(), "4");
    // A hero is bound once more so that the cell holds a figure when it is disposed; the count
    // afterwards shows that disposal gives it back.
    cell->setData(Table::record({{"type", Value(ITEM_TYPE_VELKIN)}, {"iconId", Value(HERO_A)}}));
    cell->dispose();
    EXPECT_EQ(heroFigure::held(), base);
}

TEST_F(ShopRewardCells, AnAwardCellSetsItsWholeLookOnEveryBinding)
{
    const std::size_t base = heroFigure::held();
    auto cell = placeAs<cBonus>("cBonus", nullptr, 0, 0);
    const double heroType = constNumber("drop_ITEM_VELKIN", 5);
    // The award is a list read by position. With the hero type first, the second entry is the
    // hero's id and the count shown is 1. Otherwise the first entry is the item id and the second
    // its count, so {10021, 3} shows item 10021 three times.
    cell->setData(Table::list({heroType, HERO_A}));
    ASSERT_TRUE(cell->player);
    EXPECT_EQ(cell->labelCount->getText(), "1");
    EXPECT_EQ(cell->labelName->getText(), "<white>" + heroRow(HERO_A)->string("name") + "</>");
    cell->setData(Table::list({10021, 3}));
    EXPECT_FALSE(cell->player) << "no hero beside the item";
    EXPECT_EQ(heroFigure::held(), base);
    EXPECT_EQ(cell->labelCount->getText(), "3");
    EXPECT_NE(picture(*cell->spriteIcon), "frm_empty.png");
    // The hero type with an id that has no hero row. Name and count must be blanked as well,
    // otherwise the "3" of the item bound before would remain beside an empty picture.
    cell->setData(Table::list({heroType, 424242}));
    EXPECT_FALSE(cell->player);
    EXPECT_EQ(picture(*cell->spriteIcon), "frm_empty.png") << "a missing hero leaves an empty cell";
    EXPECT_EQ(cell->labelName->getText(), "");
    EXPECT_EQ(cell->labelCount->getText(), "");
}

TEST_F(ShopRewardCells, SignInDaysShowTheirMarkTickNumberAndAward)
{
    const std::size_t base = heroFigure::held();
    // A static award whose first entry is a hero, and one whose first is an item.
    Value heroAward, itemAward;
    const Value awards = gfGetData(Value(DATA_KEY_STATIC_AWARD));
    ASSERT_TRUE(awards.isTable());
    // The award ids are searched for in the data instead of being written down here. Lists count
    // from 1, so at(1) is the first entry, and its own first value is either the hero type or an
    // item id.
    awards.asTable()->forEach([&](const Value& id, const Value& row) {
        const auto datas = row.isTable() ? row.asTable()->table("Datas") : nullptr;
        const auto first = datas ? datas->at(1).asTable() : nullptr;
        if (!first)
            return;
        // The hero type is tested before the item lookup, so an award that starts with a hero is
        // not taken for an item. The isNil test keeps the first id found of each kind.
        if (first->at(1).asNumber() == constNumber("drop_ITEM_VELKIN", 5))
            heroAward = heroAward.isNil() ? id : heroAward;
        else if (gfGetData(Value(DATA_KEY_ITEM), first->at(1)).isTable())
            itemAward = itemAward.isNil() ? id : itemAward;
    });
    ASSERT_FALSE(itemAward.isNil());
    auto day = placeAs<cSignIn>("cSignIn", nullptr, 0, 0);
    struct Case {
        bool cur, sign;
        Value itemId;
        const char* bg;
        const char* tick;
        bool figure;
    };
    // The background follows cur and the tick follows sign, independently of each other. A nil
    // itemId means the record has no award field, and 987654 is an id without an award; both must
    // leave picture and figure empty.
    std::vector<Case> cases = {{true, true, itemAward, "ico_signin2.png", "ico_signin_tick.png", false},
                               {false, false, Value(), "ico_signin1.png", "frm_empty.png", false},
                               {false, true, Value(987654), "ico_signin1.png", "ico_signin_tick.png", false}};
    // The hero case runs only if the data has such an award. It goes in at index 1, between the
    // item day and the day without an award, so that the figure must first replace an icon and
    // then be given back.
    if (!heroAward.isNil())
        cases.insert(cases.begin() + 1, {false, false, heroAward, "ico_signin1.png", "frm_empty.png", true});
    for (const Case& c : cases) {
        auto rec = Table::record({{"cur", Value(c.cur)}, {"sign", Value(c.sign)}, {"times", Value(4)}});
        if (!c.itemId.isNil())
            rec->set("itemId", c.itemId);
        day->setData(rec);
        EXPECT_EQ(day->data, rec);
        EXPECT_EQ(picture(*day->spriteBg), c.bg);
        EXPECT_EQ(picture(*day->spriteTick), c.tick);
        EXPECT_EQ(day->labelNumber->getText(), "4");
        EXPECT_EQ(bool(day->player), c.figure);
        if (c.figure) {
            EXPECT_DOUBLE_EQ(day->player->getRealPlayer()->getScl()[0], cSignIn::FIGURE_SCALE);
        }
        // A picture is expected for the item award alone: a hero day shows its figure instead, and
        // the other days show neither.
        const bool icon = c.itemId == itemAward;
        EXPECT_EQ(picture(*day->spriteIcon) != "frm_empty.png", icon) << "no award beside another";
        EXPECT_EQ(heroFigure::held(), base + (c.figure ? 1 : 0));
    }
    // Every day of the data set's sign-in shows its award: gold and diamonds have item rows too.
    const std::size_t logged = logLinesWith("cSignIn").size();
    // Walks the award ids upward from 3001 and stops at the first id that has no award. The
    // records leave out cur and sign, which the cell must accept.
    for (double award = 3001; gfGetStaticAward(Value(award)).isTable(); ++award) {
        day->setData(Table::record({{"times", Value(1)}, {"itemId", Value(award)}}));
        EXPECT_TRUE(day->player || picture(*day->spriteIcon) != "frm_empty.png") << award;
    }
    // Binding those awards must not have added a log line naming the cell, so the count taken
    // before the loop still holds.
    EXPECT_EQ(logLinesWith("cSignIn").size(), logged);
    // The page's empty first records.
    day->setData(Table::make());
    EXPECT_EQ(picture(*day->spriteBg), "ico_signin1.png");
    // The day bound just before showed "1", so the blank text proves that an empty record clears
    // the number instead of being skipped.
    EXPECT_EQ(day->labelNumber->getText(), "");
}

TEST_F(ShopRewardCells, MailRowsShowStatusDateTimeTitleAndAttachment)
{
    auto row = placeAs<cMailItem>("cMailItem", nullptr, 0, 0);
    // Expected labels are built from the game's own text templates by id, so the test fixes the
    // date or time put into them and not the wording around it.
    const auto formatted = [](int id, const char* arg) { return norva::lstring::format(gMgrText()->getText(id), {Value(arg)}).value_or(""); };
    EXPECT_EQ(picture(*row->spriteStatus), "ico_read.png") << "the placeholder";
    EXPECT_EQ(picture(*row->spriteAttachment), "ico_attachment.png");
    EXPECT_EQ(row->labelDate->getText(), formatted(cMailItem::TEXT_DATE, "2014-04-03"));
    EXPECT_EQ(row->labelTime->getText(), formatted(cMailItem::TEXT_TIME, "11:33"));
    struct Case {
        Value created;
        const char* date;
        const char* time;
        double status;
        Value content;
        const char* status_pic;
        const char* attachment;
    };
    // Builds a mail's Content with n entries in its List. The attachment picture depends on
    // whether the list has entries: two show it, while an empty list, an empty text or no Content
    // at all do not.
    auto withList = [](int n) {
        auto list = Table::make();
        for (int i = 0; i < n; ++i)
            list->push(Value(Table::list({1, 2})));
        return Value(Table::record({{"List", Value(list)}}));
    };
    // "20240115 08:30:00" is split into the date "20240115" and the time "08:30", without the
    // seconds. Shorter values give what they have: "20240115 08" leaves the time "08", "2024"
    // leaves none. A number is read as its text, so 42 becomes the date "42", and a missing
    // CreateTime leaves both blank.
    const Case cases[] = {
        {Value("20240115 08:30:00"), "20240115", "08:30", MAIL_STATUS_DEFAULT, withList(2), "ico_unread.png",
         "ico_attachment.png"},
        {Value("20240115 08"), "20240115", "08", MAIL_STATUS_OPENED, withList(0), "ico_read.png", "frm_empty.png"},
        {Value("2024"), "2024", "", MAIL_STATUS_OPENED, Value(), "ico_read.png", "frm_empty.png"},
        {Value(42), "42", "", MAIL_STATUS_DEFAULT, Value(""), "ico_unread.png", "frm_empty.png"},
        {Value(), "", "", MAIL_STATUS_DEFAULT, Value(), "ico_unread.png", "frm_empty.png"},
    };
    for (const Case& c : cases) {
        // The title holds an unclosed tag and an unclosed bracket, so every binding here also has
        // to cope with markup that does not pair up.
        auto mail = Table::record({{"Title", Value("<red>公告[")}, {"Status", Value(c.status)}});
        if (!c.created.isNil())
            mail->set("CreateTime", c.created);
        if (!c.content.isNil())
            mail->set("Content", c.content);
        row->setMailInfo(mail);
        EXPECT_EQ(row->data, mail);
        EXPECT_EQ(row->labelDate->getText(), formatted(cMailItem::TEXT_DATE, c.date));
        EXPECT_EQ(row->labelTime->getText(), formatted(cMailItem::TEXT_TIME, c.time));
        EXPECT_EQ(picture(*row->spriteStatus), c.status_pic);
        EXPECT_EQ(picture(*row->spriteAttachment), c.attachment);
    }
}

TEST_F(ShopRewardCells, AnOfferCellPostsItselfOnceAndTurnsItsButtonOff)
{
    auto cell = placeAs<cRewardItem>("cRewardItem", nullptr, 100, 100);
    cell->setData(Table::record({{"price", Value(8)}, {"icon", Value("games/r/new/diamond2.png")}, {"storeId", Value(1006)},
                                 {"count", Value(88)}}));
    // The text shown and the number kept are passed separately: the label reads "88+10" while
    // count becomes the total, 98, replacing the 88 from the record.
    cell->setCount(Value("88+10"), Value(98));
    EXPECT_EQ(cell->storeId, 1006);
    EXPECT_EQ(cell->count, 98);
    EXPECT_EQ(cell->labelPrice->getText(), "8");
    EXPECT_EQ(cell->labelCount->getText(), "88+10");
    frames(2);
    clearPosts();
    // The taps follow each other directly, so the first one has to turn the button off itself;
    // waiting for an answer to its post would let the second through.
    tapCentre(*cell->buttonBuy);
    tapCentre(*cell->buttonBuy);
    frames(3);
    ASSERT_EQ(busIds(), (std::vector<std::string>{MSG_TIME_REWARD_BUY})) << "a double tap opens one payment";
    const auto& post = busPosts()[0];
    // Handlers read the arguments by position: the event first, the cell second. The cell can also
    // be reached through the event, as the data of its source.
    EXPECT_EQ(post.args.at(1).asObjectOf<cRewardItem>(), cell);
    auto event = post.args.at(0).asObjectOf<norva::Event>();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->field("source").asTable()->get("data").asObjectOf<cRewardItem>(), cell);
    EXPECT_FALSE(cell->buttonBuy->isEnabled());
    // The cell does not turn its button back on by itself; that is done from outside through
    // setBuyEnabled. The posts were not cleared in between, so the next tap brings the total to
    // two.
    cell->setBuyEnabled(true);
    frames(2);
    tapCentre(*cell->buttonBuy);
    frames(3);
    EXPECT_EQ(busIds().size(), 2u);
}

TEST_F(ShopRewardCells, ASheetOfCellsInTheirMainStates)
{
    // The positions keep the cells apart on one sheet, and the pixel checks further down rely on
    // the two sign-in cells standing at (630, 150) and (780, 150).
    auto common = placeAs<cMallItemCommon>("cMallItemCommon", nullptr, 0, 0);
    common->setData(storeRow(302));
    auto heroCell = placeAs<cMallItemTower>("cMallItemTower", nullptr, 0, 135);
    heroCell->setData(storeRow(104));
    auto pack = placeAs<cMallItemPack>("cMallItemPack", nullptr, 0, 270);
    pack->setData(storeRow(201));
    auto real = placeAs<cMallItemCommon>("cMallItemCommon", nullptr, 0, 405);
    real->setData(storeRow(305));
    auto offer = placeAs<cRewardItem>("cRewardItem", nullptr, 390, 0);
    offer->setData(Table::record({{"price", Value(2)}, {"icon", Value("games/r/new/diamond1.png")}, {"storeId", Value(1005)}}));
    offer->setCount(Value("20+5"), Value(25));
    auto win = placeAs<cWinBonus>("cWinBonus", nullptr, 630, 0);
    win->setData(Table::record({{"type", Value(ITEM_TYPE_GOLD)}, {"iconId", Value(1)}, {"count", Value(300)}}));
    auto winHero = placeAs<cWinBonus>("cWinBonus", nullptr, 745, 0);
    winHero->setData(Table::record({{"type", Value(ITEM_TYPE_VELKIN)}, {"iconId", Value(HERO_B)}, {"count", Value(1)}}));
    auto bonus = placeAs<cBonus>("cBonus", nullptr, 850, 0);
    bonus->setData(Table::list({10021, 3}));
    auto today = placeAs<cSignIn>("cSignIn", nullptr, 630, 150);
    today->setData(Table::record({{"cur", Value(true)}, {"sign", Value(true)}, {"times", Value(2)}}));
    auto later = placeAs<cSignIn>("cSignIn", nullptr, 780, 150);
    later->setData(Table::record({{"cur", Value(false)}, {"sign", Value(false)}, {"times", Value(3)}}));
    auto mail = placeAs<cMailItem>("cMailItem", nullptr, 390, 320);
    mail->setMailInfo(Table::record({{"CreateTime", Value("20240115 08:30:00")}, {"Title", Value("欢迎")},
                                     {"Status", Value(MAIL_STATUS_DEFAULT)}}));
    auto ach = placeAs<cAchievement>("cAchievement", nullptr, 140, 500);
    // The achievement is bound to nil and must still draw a complete cell, which the star colours
    // below depend on.
    ach->setData(Value());
    frames(3);
    capture("components_shop_cells.png");
    // The day the marker is on is framed red, the later one brown.
    const auto marked = pixel(630 + 2, 150 + 42), plain = pixel(780 + 1, 150 + 42);
    // The samples lie just inside the left edges of the two sign-in cells. The checks use margins
    // between channels instead of exact colours, so small differences in drawing do not break
    // them.
    EXPECT_GT(marked.r, marked.g + 60);
    EXPECT_LT(plain.r, 140);
    // The achievement's third star is greyed.
    EXPECT_EQ(ach->spriteStars[2]->getColor()[0], 0.5);
    EXPECT_EQ(ach->spriteStars[0]->getColor()[0], 1);

    // The base cell is used by itself here, without one of the page variants, and must still show
    // the price of its row.
    auto bare = placeAs<cMallItem>("cMallItem", nullptr, 10, 10);
    bare->setData(storeRow(23));
    EXPECT_EQ(bare->labelMoney->getText(), "10");
    auto shop = placeAs<cShopItem>("cShopItem", nullptr, 700, 200);
    const Value rows = gfGetDiamondShop();
    ASSERT_TRUE(rows.isTable());
    // Rows of the diamond shop count from 1, so this is the second one. Its price of 30 shows as
    // "30.00", with two decimals.
    shop->setData(rows.asTable()->get(Value(2)).asTable());
    EXPECT_EQ(shop->labelMoney->getText(), "30.00");
    EXPECT_EQ(picture(*shop->spriteIcon), "games/r/new/diamond2.png");
    frames(2);
    capture("components_diamond_shop.png");
}

} // namespace
