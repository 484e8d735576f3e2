/*
 * Feeds two named display object factories to a callback, one with a reset step that clears the
 * texture of a recycled object.
 */
#include "norva/display/DisplayPools.h"

#include "norva/display/Sprite.h"

namespace norva {

void registerDisplayPoolContexts(const std::function<void(const DisplayPoolContext&)>& define)
{
    if (!define)
        return;
    define({"cSprite", [] { return ObjectPtr(Sprite::create()); }, nullptr});
    define({"cDispObj", [] { return ObjectPtr(DisplayObject::create()); },
            [](const ObjectPtr& o) {
                // An object of another type, or one without a prop, is left untouched.
                if (auto d = std::dynamic_pointer_cast<DisplayObject>(o); d && d->prop())
                    d->prop()->setTexture(nullptr);
            }});
}

} // namespace norva
