/*
 * Shows a pack's picture beside its description, which setData wraps in a style tag after turning
 * escaped breaks into real ones.
 */
#include "games/ui/component/cMallItemPack.h"

#include "games/ui/component/CellPicture.h"
#include "games/ui/component/ComponentKit.h"

namespace velkin {

using norva::Value;

void cMallItemPack::createChildren()
{
    cMallItem::createChildren();
    spritePack = cellPicture::sprite("ico_mall_item_pack.png", 104, 124, 6, (H - 124) / 2);
    addChild(spritePack);
    labelDesc = norva::TextLabel::create();
    labelDesc->setSize(130, H - 16);
    labelDesc->setPos(116, 8);
    labelDesc->setAlign("left", "top");
    addChild(labelDesc);
}

// The four characters a, backslash, n, b come out as three. A backslash before another character,
// or at the end of the text, is copied as it is, and the output never outgrows the reserved size.
std::string cMallItemPack::breakLines(const std::string& desc)
{
    std::string out;
    out.reserve(desc.size());
    for (std::size_t i = 0; i < desc.size(); ++i) {
        if (desc[i] == '\\' && i + 1 < desc.size() && desc[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += desc[i];
        }
    }
    return out;
}

void cMallItemPack::setData(const norva::TablePtr& record)
{
    if (!hasPrice(record))
        return;
    cMallItem::setData(record);
    // A missing Desc becomes empty text, so toText isn't given a nil.
    const Value desc = record->get("Desc");
    labelDesc->setText(Value("<blue20>" + breakLines(desc.isNil() ? std::string() : norva::toText(desc)) + "</>"));
}

void cMallItemPack::dispose()
{
    if (isDisposed())
        return;
    spritePack.reset();
    labelDesc.reset();
    cMallItem::dispose();
}

} // namespace velkin
