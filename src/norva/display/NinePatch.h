#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/Resizable.h"
#include "norva/display/TextureDrawable.h"
#include "platform/Animator.h"
#include "platform/Deck.h"
#include "platform/Ease.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace norva {

// An image stretched to any size with fixed borders: three rows and three columns, the middle
// ones stretching (a thin band of 0.01 by default) while the others keep their pixel size. The
// size is held by the prop's scale over a deck of the texture's own size; the bounds are the
// size. Its texture always loads at once.
class NinePatch : public DisplayObject, public TextureDrawable, public Resizable {
public:
    std::string className() const override { return "NinePatch"; }
    static std::shared_ptr<NinePatch> create(const Params& params = nullptr)
    {
        return make<NinePatch>(params);
    }
    static std::shared_ptr<NinePatch> create(const std::string& texturePath);

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    bool canLoadTextureAsync() const override { return false; }
    // Ignored while there is no texture; the top-left corner stays where it was.
    void setSize(std::optional<double> width, std::optional<double> height) override;
    std::optional<plat::Bounds> getBounds() const override;
    void setStretchColumns(double left, double middle, double right);
    void setStretchRows(double top, double middle, double bottom);
    // The nine-patch's own scale: setSize multiplies it in, and the prop's scale is this scale
    // times the stretching. A new call replaces the factors.
    void setScl(double x, double y, double z = 1) override;
    std::array<double, 3> getScl() const override { return m_scl; }
    // A timed change of the prop's scale to its current scale times (sx, sy, sz).
    std::shared_ptr<plat::Action> seekScl(double sx, double sy, double sz, double seconds,
                                          std::optional<plat::Ease> ease = std::nullopt) override;

    const std::shared_ptr<plat::StretchPatchDeck>& deck() const { return m_deck; }

protected:
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override;
    bool hasOwnSize() const override { return true; }
    void resizeToTexture(double width, double height) override { setSize(width, height); }
    DisplayObject& resizableObject() override { return *this; }

private:
    void applyScale();

    std::shared_ptr<plat::StretchPatchDeck> m_deck;
    double m_width = 0;
    double m_height = 0;
    std::array<double, 3> m_scl{1, 1, 1};
};

} // namespace norva
