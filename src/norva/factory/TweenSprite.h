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

// The six curves of one layer of the older tweened library: brush index (flat), translation,
// rotation, scale, colour without alpha, and alpha.
struct TweenLayer {
    std::shared_ptr<plat::AnimCurve> CurveDeckId;
    std::shared_ptr<plat::AnimCurveVec> CurveTrans;
    std::shared_ptr<plat::AnimCurveVec> CurveRot;
    std::shared_ptr<plat::AnimCurveVec> CurveScale;
    std::shared_ptr<plat::AnimCurveVec> CurveRGB;
    std::shared_ptr<plat::AnimCurve> CurveA;
};

struct TweenAnimRecord {
    double length = 0; // seconds
    std::vector<TweenLayer> FlashLayers;
};

// The older library of the two tweened formats: no colour offsets, matrices, blends, nested
// animations or user events; its curves come straight from the pools ("cCurve", "cCurveVec")
// and it loads its own textures into its own texture list, which its deck draws with.
//
// Bad input follows the newer library's rules: a broken structure refuses the file, a broken
// layer shows nothing, a brush index that is not -1 or a brush of the deck is hidden, a brush
// naming a texture slot past the list draws nothing, a texture name that leaves the working
// root is never requested; each is logged.
class TweenSprite : public plat::Object {
public:
    static constexpr const char* DEFAULT_GROUP = "T";

    static std::shared_ptr<TweenSprite> create();
    std::string className() const override { return "TweenSprite"; }

    // Dispatches on `ver` as the newer library does. Format 1 requests its texture as the
    // texture path, "/" and the name; format 2 the path followed directly by each name, with the
    // nearest-pixel filter. False when nothing was loaded.
    bool LoadFromData(const Value& data, const std::string& texturePath,
                      const std::optional<std::string>& colorFormat = std::nullopt);
    // Both empty the deck, give every curve back and forget the animations; the deck and the
    // texture list stay with the library.
    void reset();
    void dispose() { reset(); }
    void setShareFlag(bool flag) { m_noShare = flag; }
    bool getShareFlag() const { return m_noShare; }

    const std::shared_ptr<plat::QuadListDeck>& getDeck() const { return m_deck; }
    const std::shared_ptr<plat::TextureList>& getTextureList() const { return m_textureList; }
    double fps() const { return m_fps; }
    double step() const { return m_step; }
    const std::vector<std::string>& textureNames() const { return m_textureNames; }
    const std::map<std::string, std::map<std::string, TweenAnimRecord>>& getAnims() const { return m_anims; }
    const TweenAnimRecord* findAnim(const std::string& name, const std::string& group = DEFAULT_GROUP) const;

private:
    bool loadV1(const Table& data, const std::string& texturePath, const std::optional<std::string>& format);
    bool loadV2(const Table& data, const std::string& texturePath, const std::optional<std::string>& format);
    void buildDeck(const std::vector<double>& values, std::size_t record, std::size_t textureCount);
    void releaseAnims();

    std::shared_ptr<plat::QuadListDeck> m_deck;
    std::shared_ptr<plat::TextureList> m_textureList;
    double m_fps = 15;
    double m_step = 0;
    std::vector<std::string> m_textureNames;
    std::map<std::string, std::map<std::string, TweenAnimRecord>> m_anims;
    bool m_noShare = false;
};

} // namespace norva
