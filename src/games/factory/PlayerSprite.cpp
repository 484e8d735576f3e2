/*
 * Builds the pool definition for shared animation content: the creator picks a flip-book sheet or
 * a tweened library from the request's arguments, and the destroyer finds out which it was and
 * disposes it.
 */
#include "games/factory/PlayerSprite.h"

#include "norva/factory/AniLib.h"
#include "norva/factory/FlipSprite.h"

namespace velkin {

norva::PoolContextDef playerSpriteContext()
{
    norva::PoolContextDef def;
    def.shared = true;
    def.creator = [](const norva::Value& subKey, norva::Args args) -> norva::ObjectPtr {
        // A sub-key or prefix that is not a string becomes an empty string, and the load is still
        // attempted.
        const std::string path = subKey.isString() ? subKey.asString() : std::string();
        const std::string prefix = !args.empty() && args[0].isString() ? args[0].asString() : std::string();
        // With fewer than two arguments this is false, so a tweened library is the default; the
        // format is then ignored.
        const bool flipBook = args.size() > 1 && args[1] == norva::Value("cFlipBook");
        std::optional<std::string> format;
        if (args.size() > 2 && args[2].isString())
            format = args[2].asString();
        if (flipBook)
            return norva::FlipSprite::loadFile(path, prefix, format);
        return norva::AniLib::loadFile(path, prefix);
    };
    def.destroyer = [](const norva::ObjectPtr& o) {
        // The pool hands back only a base pointer, so the casts recover the concrete type.
        if (auto sheet = std::dynamic_pointer_cast<norva::FlipSprite>(o))
            sheet->dispose();
        else if (auto lib = std::dynamic_pointer_cast<norva::AniLib>(o))
            lib->dispose();
    };
    return def;
}

} // namespace velkin
