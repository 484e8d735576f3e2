#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"
#include "norva/display/TextureDrawable.h"
#include "platform/Deck.h"

#include <memory>
#include <string>

namespace norva {

// One textured quad showing the whole texture, centred on its location; its size follows the
// texture unless it was given one (see TextureDrawable).
class Sprite : public DisplayObject, public TextureDrawable, public Resizable {
public:
    std::string className() const override { return "Sprite"; }
    static std::shared_ptr<Sprite> create(const Params& params = nullptr) { return make<Sprite>(params); }
    // A path stands for {texture = path}.
    static std::shared_ptr<Sprite> create(const std::string& texturePath);

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    const std::shared_ptr<plat::QuadDeck>& deck() const { return m_deck; }

protected:
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override;
    bool hasOwnSize() const override { return true; }
    void resizeToTexture(double width, double height) override { setSize(width, height); }
    DisplayObject& resizableObject() override { return *this; }
    const plat::Texture* resizableTexture() const override { return getTexture().get(); }
    void setDeckRect(double x0, double y0, double x1, double y1) override { m_deck->setRect(x0, y0, x1, y1); }

private:
    std::shared_ptr<plat::QuadDeck> m_deck;
};

} // namespace norva
