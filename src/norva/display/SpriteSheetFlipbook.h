#pragma once

#include "norva/display/SpriteSheet.h"

#include <optional>
#include <string>

namespace norva {

// A sprite sheet loaded from the frame data a texture packing tool writes for one texture: frame i
// is quad i, a trimmed image placed so that its untrimmed frame is centred on the origin, and the
// frames whose names share a folder form one animation named by that folder ("" for frames
// without one). The default animation is the first group in frame order.
//
// Texture corners follow the platform's rectangle order: a plain frame maps its region straight
// onto its rectangle, a rotated one (stored a quarter turn clockwise) turns it back. Frames with
// missing or non-numeric fields draw nothing and keep their number; each is logged.
class SpriteSheetFlipbook : public SpriteSheet {
public:
    static constexpr double DEFAULT_STEP = 1.0 / 12;

    std::string className() const override { return "SpriteSheetFlipbook"; }
    static std::shared_ptr<SpriteSheetFlipbook> create(const Params& params = nullptr)
    {
        return make<SpriteSheetFlipbook>(params);
    }

    // Reads the frame data file (a data file, path without its extension), requests the texture
    // of its folder and `texture`, builds the frames and the animations. A frame rate, when
    // given, sets the step to 1 / fps. False (logged) when the file cannot be read.
    bool loadFromTexturePacker(const std::string& path, std::optional<double> fps = std::nullopt);
    void loadDeck(const Table& file);
    void createAnim(const Table& file);
    // No name plays the default animation.
    void playAnim(const std::optional<std::string>& name = std::nullopt,
                  std::optional<double> speed = std::nullopt);

    double getStep() const { return m_step; }
    const std::optional<std::string>& getDefaultAnimName() const { return m_defaultAnimName; }

protected:
    void init(const Params& params) override;

private:
    double m_step = DEFAULT_STEP;
    std::optional<std::string> m_defaultAnimName;
};

} // namespace norva
