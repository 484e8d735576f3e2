/*
 * Helpers that components call while building or refreshing themselves: they make digit labels and
 * skin sprites, play the click sound, lay out a bar's text and read numbers from loosely typed
 * values. They keep no state of their own; the skin path, the sound player and the text manager
 * are globals read at each call. A missing sound player or text manager is tolerated: no sound
 * plays, and the text functions treat it like an absent row.
 */
#include "games/ui/component/ComponentKit.h"

#include "games/globals/GameConst.h"
#include "games/manager/mgrText.h"
#include "games/manager/mgrUI.h"
#include "games/model/Sound.h"
#include "norva/gui/StyleUtil.h"
#include "norva/lang/string.h"
#include "norva/util/Logger.h"

#include <algorithm>
#include <cmath>

namespace velkin::componentKit {

bool hasDigitStrip(const norva::Component& themed)
{
    return norva::style::text(themed, "textPng").has_value();
}

std::shared_ptr<norva::TextLabelBmp> makeDigitLabel(const std::string& strip, const std::string& codes)
{
    auto label = norva::TextLabelBmp::create();
    label->setBitmapFont(strip, 1, codes, norva::Value(false), norva::Value(true));
    return label;
}

std::shared_ptr<norva::TextLabelBmp> makeDigitLabel(const norva::Component& themed)
{
    auto strip = norva::style::text(themed, "textPng");
    if (!strip)
        return nullptr;
    // A theme naming a strip but no charCodes gets the ten digits 0 to 9 as its codes.
    return makeDigitLabel(*strip, norva::style::text(themed, "charCodes").value_or("0123456789"));
}

std::string skinFile(const std::string& name)
{
    return gSkinPath + name;
}

void setSkinPicture(norva::Sprite& sprite, const std::string& name, double w, double h)
{
    sprite.setTexture(skinFile(name));
    sprite.setSize(w, h);
}

std::shared_ptr<norva::Sprite> skinSprite(const std::string& name, double w, double h, double x, double y)
{
    auto sprite = norva::Sprite::create(skinFile(name));
    sprite->setSize(w, h);
    sprite->setPos(x, y);
    return sprite;
}

void playClickSound()
{
    if (gSound())
        gSound()->playSound(norva::Value(ID_SRC_SOUND_BTN_CLICK));
}

void placeBarText(const norva::ProgressBar& bar, norva::TextLabel& text)
{
    const double w = bar.getStoredWidth(), h = bar.getStoredHeight();
    // A thin bar still gets a text box 20 high, so y turns negative and the text overhangs evenly:
    // height 12 gives y = -4, height 32 gives y = 0.
    const double th = std::max(20.0, h);
    text.setSize(w, th);
    text.setPos(0, (h - th) / 2);
}

std::optional<double> numberOf(const norva::Value& v)
{
    if (v.isNumber())
        return v.asNumber();
    if (v.isString())
        return norva::parseNumber(v.asString());
    return std::nullopt;
}

std::string textWithNumber(int textId, double n)
{
    const std::string format = gMgrText() ? gMgrText()->getText(textId) : std::string();
    if (format.empty()) {
        norva::Logger::error("text", textId, "is missing");
        return "";
    }
    // When the formatting yields nothing, the unformatted row is returned instead.
    return norva::lstring::format(format, {norva::Value(n)}).value_or(format);
}

std::string textWith(int textId, const norva::Value& arg)
{
    const std::string format = gMgrText() ? gMgrText()->getText(textId) : std::string();
    if (format.empty()) {
        norva::Logger::error("text", textId, "is missing");
        return "";
    }
    return norva::lstring::format(format, {arg}).value_or(format);
}

} // namespace velkin::componentKit
