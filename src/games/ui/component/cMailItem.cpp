/*
 * Lays out a mail row once in createChildren and refills it from a mail table in setMailInfo. Each
 * refill writes all five parts, so a row used for another mail keeps nothing of the one before.
 * The refill uses the labels and sprites directly, so it needs createChildren to have run and
 * dispose not yet.
 */
#include "games/ui/component/cMailItem.h"

#include "games/globals/GameConst.h"
#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"
#include "norva/util/PropertyUtil.h"

namespace velkin {

using norva::Value;

namespace {
constexpr double STATUS_W = 78, DATE_W = 150, TIME_W = 100, TITLE_W = 310, ATTACH_W = 60;
const char* const PLACEHOLDER_GREETING = "欢迎来到守护之地";
} // namespace

const norva::PropertyTable& cMailItem::properties()
{
    static const norva::PropertyTable table = [] {
        norva::PropertyTable t(&ButtonEx::properties());
        using C = cMailItem;
        t.on<C>("setMailInfo", [](C& c, const norva::SetterArgs& a) { c.setMailInfo(a.table(0)); })
            .on<C>("dispose", [](C& c, const norva::SetterArgs&) { c.dispose(); });
        return t;
    }();
    return table;
}

void cMailItem::initInternal()
{
    ButtonEx::initInternal();
    setThemeName("RadioMailItem");
}

void cMailItem::createChildren()
{
    ButtonEx::createChildren();
    setSize(W, H);
    double x = 0;
    spriteStatus = cellPicture::sprite("ico_read.png", STATUS_W, 74, x, (H - 74) / 2);
    addChild(spriteStatus);
    x += STATUS_W;
    // Each call places a label at x and then moves x on by its width, so the order of the calls is
    // the order of the columns: date at 78, time at 228, title at 328. The attachment follows at
    // 638 and ends at 698, the row's full width.
    const auto label = [&](double w) {
        auto l = norva::TextLabel::create();
        l->setSize(w, 60);
        l->setPos(x, (H - 60) / 2);
        l->setAlign("center", "center");
        addChild(l);
        x += w;
        return l;
    };
    labelDate = label(DATE_W);
    labelTime = label(TIME_W);
    labelTitle = label(TITLE_W);
    spriteAttachment = cellPicture::sprite("ico_attachment.png", ATTACH_W, 60, x, (H - 60) / 2);
    addChild(spriteAttachment);
    // Sample texts, shown until the first setMailInfo.
    labelDate->setText(Value(componentKit::textWith(TEXT_DATE, Value("2014-04-03"))));
    labelTime->setText(Value(componentKit::textWith(TEXT_TIME, Value("11:33"))));
    labelTitle->setText(Value(componentKit::textWith(TEXT_TITLE, Value(PLACEHOLDER_GREETING))));
}

// Positions count bytes of the string. A number is turned into text first, and any other type
// gives an empty result.
std::string cMailItem::slice(const Value& text, std::size_t first, std::size_t count)
{
    std::string s;
    if (text.isString())
        s = text.asString();
    else if (text.isNumber())
        s = norva::toText(text);
    // Catches 0, where first - 1 would wrap round, and a start past the end, where substr would
    // throw. A count that is too long is simply cut by substr.
    if (first == 0 || first > s.size())
        return "";
    return s.substr(first - 1, count);
}

void cMailItem::setMailInfo(const norva::TablePtr& mail)
{
    // Without a mail the row keeps what it shows.
    if (!mail)
        return;
    data = mail;
    const Value created = mail->get("CreateTime");
    // From "ABCDEFGH 12:34" the date takes the first 8 characters and the time takes 5 from the
    // tenth on, "12:34"; the ninth, the separator, is skipped.
    labelDate->setText(Value(componentKit::textWith(TEXT_DATE, Value(slice(created, 1, 8)))));
    labelTime->setText(Value(componentKit::textWith(TEXT_TIME, Value(slice(created, 10, 5)))));
    const Value title = mail->get("Title");
    labelTitle->setText(
        Value(componentKit::textWith(TEXT_TITLE, Value(title.isNil() ? std::string() : norva::toText(title)))));
    // Every status other than the opened one shows as unread.
    const bool opened = componentKit::numberOf(mail->get("Status")) == double(MAIL_STATUS_OPENED);
    cellPicture::set(*spriteStatus, opened ? "ico_read.png" : "ico_unread.png", STATUS_W, 74);
    const norva::TablePtr content = mail->get("Content").asTable();
    const norva::TablePtr list = content ? content->table("List") : nullptr;
    // A missing List counts the same as an empty one: no attachment mark.
    const bool attached = list && list->length() > 0;
    // The mark is swapped for an empty frame, not hidden, so the next mail only has to set the
    // picture again.
    cellPicture::set(*spriteAttachment, attached ? "ico_attachment.png" : "frm_empty.png", ATTACH_W, 60);
}

void cMailItem::dispose()
{
    if (isDisposed())
        return;
    spriteStatus.reset();
    labelDate.reset();
    labelTime.reset();
    labelTitle.reset();
    spriteAttachment.reset();
    data.reset();
    ButtonEx::dispose();
}

} // namespace velkin
