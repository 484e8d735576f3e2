#pragma once

#include "norva/core/Value.h"
#include "platform/Curve.h"
#include "platform/Deck.h"
#include "platform/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// The sheet of one flip-book content file: per animation a quad-list deck (every region of the
// file with its texture slot, and the animation's own quads, pairs and sprite lists) and an index
// curve, plus the file's texture list. Decks, curves and the texture list come from the object
// pools ("cExDeck", "cCurveVec", "cTextureList") and go back to them on reset.
//
// Times are products of ticks and the interval 1 / fps (key k at start × interval, the length as
// length × interval), the same rounding as the player's end test, which reproduces the stated
// early end of 10- and 11-tick animations at 24 fps.
//
// Bad input never reads out of bounds: a file whose structure is broken (no `source`, a frame
// rate that is not a positive number, number lists that are not whole records of numbers, a
// geometry code other than 4 or 8, a quad count larger than its records could be) is refused
// whole; a pair naming a region or quad that does not exist, a sprite list past the pairs and a
// frame naming a sprite that does not exist show nothing; an animation without a name is skipped
// and one whose frames are out of order shows nothing; a texture name that leaves the working
// root keeps the empty texture. Each is logged.
class FlipSprite : public plat::Object {
public:
    static constexpr std::size_t UV_RECORD = 6;

    // An empty sheet (25 fps) with a texture list from its pool.
    static std::shared_ptr<FlipSprite> create();
    // A sheet loaded from a content file read as data through the resource library; nothing,
    // logged, when the path leaves the working root, the file is missing or it is refused.
    static std::shared_ptr<FlipSprite> loadFile(const std::string& path, const std::string& texturePrefix,
                                                const std::optional<std::string>& colorFormat = std::nullopt);
    std::string className() const override { return "FlipSprite"; }

    // Builds the sheet; each texture is the prefix followed directly by its name, in the colour
    // format (absent: the texture manager's default), with the linear filter. False when nothing
    // was loaded.
    bool LoadFromData(const Value& data, const std::string& texturePrefix,
                      const std::optional<std::string>& colorFormat = std::nullopt);

    // Both change every player of the file.
    void setTexture(std::size_t slot, const std::shared_ptr<plat::Texture>& texture);
    void setAvatar(const std::string& part, const std::vector<std::shared_ptr<plat::Texture>>& textures);
    void setShareFlag(bool flag) { m_noShare = flag; }
    bool getShareFlag() const { return m_noShare; }

    // All three give the decks, curves and texture list back to their pools; a reset sheet is
    // not loaded again.
    void reset();
    void dispose() { reset(); }
    void unloadAnim() { reset(); }

    // A second sheet from the same file table, with the texture prefix and colour format this
    // sheet was loaded with (so it shares the texture manager's textures).
    std::shared_ptr<FlipSprite> Clone() const;
    void CopyTo(FlipSprite& other) const;

    double getFps() const { return m_fps; }
    const Value& getFlashData() const { return m_flashData; }
    const std::shared_ptr<plat::TextureList>& getTextureList() const { return m_textureList; }
    const std::map<std::string, std::shared_ptr<plat::QuadListDeck>>& getExDecks() const { return m_decks; }
    const std::map<std::string, std::shared_ptr<plat::AnimCurveVec>>& getCurves() const { return m_curves; }
    std::shared_ptr<plat::QuadListDeck> getDeck(const std::string& name) const;
    std::shared_ptr<plat::AnimCurveVec> getCurve(const std::string& name) const;

private:
    // A content file read and checked, before anything of the sheet changes.
    struct Definition;
    void apply(const Definition& def, const Value& data, const std::string& texturePrefix,
               const std::optional<std::string>& colorFormat);
    [[nodiscard]] bool buildAnims(const Definition& def);
    void releaseAnims();

    double m_fps = 25;
    Value m_flashData;
    std::shared_ptr<plat::TextureList> m_textureList;
    std::map<std::string, std::shared_ptr<plat::QuadListDeck>> m_decks;
    std::map<std::string, std::shared_ptr<plat::AnimCurveVec>> m_curves;
    std::string m_texturePrefix;
    std::optional<std::string> m_colorFormat;
    bool m_noShare = false;
};

} // namespace norva
