#pragma once

#include "norva/display/DisplayObject.h"
#include "norva/display/TextureDrawable.h"
#include "platform/Animator.h"
#include "platform/Deck.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// One texture cut into frames, each a quad centred on the location; the prop's index (from 1)
// picks the frame drawn. Named frame animations drive the index from a stepped curve.
class SpriteSheet : public DisplayObject, public TextureDrawable {
public:
    // A frame in texture pixels.
    struct Frame {
        double x = 0, y = 0, width = 0, height = 0;
    };

    std::string className() const override { return "SpriteSheet"; }
    static std::shared_ptr<SpriteSheet> create(const Params& params = nullptr)
    {
        return make<SpriteSheet>(params);
    }
    static std::shared_ptr<SpriteSheet> create(const std::string& texturePath);

    static const PropertyTable& properties();
    const PropertyTable& propertyTable() const override { return properties(); }

    // Frames cut in a grid, row by row from the top-left; columns and rows default to as many as
    // fit, spacing and margin to 0. Needs the texture.
    void setTiledSheets(double tileWidth, double tileHeight, std::optional<double> columns = std::nullopt,
                        std::optional<double> rows = std::nullopt, double spacing = 0, double margin = 0);
    // Frames of (texture width / columns) × (texture height / rows), all of them.
    void setTileSize(double columns, double rows);
    void setSheets(const std::vector<Frame>& frames);
    std::size_t sheetSize() const { return m_sheetSize; }

    // Key i of the curve at sec × (i − 1) holds indexes[i], stepped; the animation lasts
    // sec × (n − 1), so the last index is the closing key shown only as the loop wraps.
    void setSheetAnim(const std::string& name, const std::vector<double>& indexes, double sec,
                      plat::Timer::Mode mode = plat::Timer::Mode::Loop);
    std::shared_ptr<plat::Animator> getSheetAnim(const std::string& name) const;
    // Stops the running animation, makes the named one current (an unknown name keeps the
    // current one) and starts the current one at the speed (none: normal speed).
    void playAnim(const std::string& name, std::optional<double> speed = std::nullopt);
    void stopAnim();
    void pauseAnim();
    void resumeAnim();
    void setAnimSpeed(double speed);
    bool isCurrentAnim(const std::string& name) const;
    const std::shared_ptr<plat::Animator>& currentAnim() const { return m_currentAnim; }
    const std::shared_ptr<plat::QuadListDeck>& deck() const { return m_deck; }

    // Stops the current animation.
    void dispose() override;

protected:
    void init(const Params& params) override;
    DisplayObject& drawableObject() override { return *this; }
    void applyTexture(const std::shared_ptr<plat::Texture>& texture) override { m_deck->setTexture(texture); }
    // For sheets that build their frames and animations themselves.
    void addSheetAnimator(const std::string& name, std::shared_ptr<plat::Animator> anim)
    {
        m_animTable.insert_or_assign(name, std::move(anim));
    }
    void setSheetSize(std::size_t n) { m_sheetSize = n; }

private:
    bool needTexture(const char* operation) const;

    std::shared_ptr<plat::QuadListDeck> m_deck;
    std::map<std::string, std::shared_ptr<plat::Animator>, std::less<>> m_animTable;
    std::shared_ptr<plat::Animator> m_currentAnim;
    std::size_t m_sheetSize = 0;
};

} // namespace norva
