/*
 * Looks up one item row and shows its name, picture and description in a small dialog. The id
 * comes from the arguments or, failing that, from a constant. If no row is found the layout is
 * still built, with empty texts and an empty icon name, so the dialog opens either way.
 */
#include "games/ui/window/wSkill.h"

#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "games/ui/window/HeroWindowRules.h"
#include "games/ui/window/WindowParts.h"
#include "norva/core/Table.h"
#include "norvaExt/norvaExtenders.h"

#include <cmath>

namespace velkin {

using namespace windowParts;
using norva::Value;

void wSkill::initInternal()
{
    wDialog::initInternal();
    _titlePng = "title_text_skill.png";
    _titleType = 2;
    windowW = 638;
    windowH = 326;
    bottomHeight = 1;
}

// Turns the two characters backslash and n into one real line break, so the four characters a,
// backslash, n, b become three. A backslash at the very end or before another letter is kept; the
// bound test stops the look-ahead from passing the end.
std::string wSkill::lineBreaks(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void wSkill::buildUI(const Args& args)
{
    wDialog::buildUI();
    Value itemId = args.skillId;
    if (itemId.isNil()) {
        // The menu key opens the dialog without an item: the hub's first skill slot's item.
        itemId = constValue("drop_ITEM_SK_ELE");
        norva::Log::d("wSkill: no item id; the first skill slot's item", norva::toText(itemId));
    }
    const Value row = itemId.isNil() ? Value() : gfGetData(Value(DATA_KEY_ITEM), itemId);
    const norva::TablePtr& t = row.asTable();
    if (!t)
        norva::Log::w("wSkill: no item row for", norva::toText(itemId), "; an empty picture and texts");
    // Answers nil when there is no row, so the code below can ask for fields without testing t
    // each time.
    const auto field = [&](const char* key) { return t ? t->get(key) : Value(); };
    const auto [pw, ph] = panelCenter->getSize();

    labelName = addLabel(*panelCenter, t ? heroWindows::textOf("wSkill", 33, {field("name")}) : std::string(), 24, 0,
                         0, pw, 44, "center", "center");
    labelName->setName("labelName");
    addSkinSprite(*panelCenter, "line_combined.png", "leftTop", {10, 44, pw - 20, 6});

    const double middleY = 56;
    skillIcon = cSkillIcon::create();
    panelCenter->addChild(skillIcon);
    skillIcon->setName("skillIcon");
    skillIcon->setSize(ICON_SIZE, ICON_SIZE);
    skillIcon->setPos(10, middleY);
    const Value icon = field("icon");
    skillIcon->setIcon(icon.isString() ? icon.asString() : std::string());

    const Value desc = field("desc");
    // Breaks are converted before the description is put into the text template. A nil description
    // becomes an empty string first, so no textual form of nil is shown.
    const std::string shown =
        t ? heroWindows::textOf("wSkill", 33, {Value(lineBreaks(desc.isNil() ? std::string() : norva::toText(desc)))})
          : std::string();
    // The text starts 20 right of the icon, at ICON_SIZE + 30, and is pw - ICON_SIZE - 40 wide, so
    // it ends 10 short of the panel's right side. From y 56 its height leaves 6 at the bottom.
    labelDesc = addLabel(*panelCenter, shown, 20, 10 + ICON_SIZE + 20, 56, pw - ICON_SIZE - 40, ph - 62, "left", "top");
    labelDesc->setName("labelDesc");
    openningWindow();
}

void wSkill::dispose()
{
    if (isDisposed())
        return;
    labelName.reset();
    skillIcon.reset();
    labelDesc.reset();
    wDialog::dispose();
}

} // namespace velkin
