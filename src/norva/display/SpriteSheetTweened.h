#pragma once

#include "norva/display/SpriteSheet.h"
#include "norva/event/Event.h"
#include "platform/Animator.h"
#include "platform/Curve.h"
#include "platform/Deck.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva {

// A sprite sheet that plays the animations of a format 1 tweened file as one display object: one
// plain layer sheet per layer, linked to this sheet's colour, transform and visibility, moved and
// tinted at the key frames of a stepped timeline (one key per tick, value = the tick).
//
// Each animation drives its own layer sheets, and playing one hides the layer sheets of the
// others, so nothing another animation left behind stays on screen. The hit tests walk
// `curProps`, which nothing fills, so they answer false. `setVisible` (every layer sheet's flag,
// the sheet's own left alone) and `isBusy` come with the framework extension step: an object
// made before the step keeps the plain behaviour (its own flag; never busy).
class SpriteSheetTweened : public SpriteSheet {
public:
    // One key of a layer: brush index (or -1), start and length in ticks, its mode, the frame's
    // transform (x, y, rotation, sx, sy, alpha, red, green, blue) and the next frame's.
    struct KeyRecord {
        double id = -1;
        double start = 0;
        double length = 0;
        plat::KeyMode mode = plat::Ease::Flat;
        std::optional<std::array<double, 9>> transform;
        std::optional<std::array<double, 9>> transformNext;
        std::size_t layerId = 0;
    };
    struct Animation {
        std::string name;
        std::shared_ptr<plat::Animator> anim;
        std::map<long long, std::vector<KeyRecord>> keys;
        std::map<std::size_t, KeyRecord> lastKey;
        std::vector<std::shared_ptr<SpriteSheet>> sprites;
        long long lastFired = -1;
    };
    // Returns true to stop the event.
    using TouchHandler = std::function<bool(Event&)>;
    using AnimCallback = std::function<void(SpriteSheetTweened& sheet, const std::string& animName)>;
    static constexpr long long MAX_TICKS = 1000000;

    std::string className() const override { return "SpriteSheetTweened"; }
    static std::shared_ptr<SpriteSheetTweened> create(const Params& params = nullptr)
    {
        return make<SpriteSheetTweened>(params);
    }

    // Reads the file as data, builds its deck and loads it; false (logged) when it cannot.
    bool loadFromFlash(const std::string& path);
    // The file's deck with the texture of the file's folder and its `texture`; the file is read
    // when no table is given. Nothing (logged) for a broken brush deck.
    std::shared_ptr<plat::QuadListDeck> createDeck(const std::string& path, const Value& file = Value());
    // The path up to and including its last "/"; "" without one.
    static std::string getFileDir(const std::string& path);
    // One quad per brush record of 7, centred, without the half-point offsets; nothing (logged)
    // when the records are not whole.
    static std::shared_ptr<plat::QuadListDeck> getDeckFromFlashData(const Table& file);
    bool loadFromData(const Value& file, const std::shared_ptr<plat::QuadListDeck>& deck);

    // The mode (default: loop) on the named animation, then the sheet's play.
    void playAnim(const std::string& name, std::optional<plat::Timer::Mode> mode = std::nullopt,
                  std::optional<double> speed = std::nullopt);
    void setCompleteListener(AnimCallback callback) { m_onComplete = std::move(callback); }
    void setStopListener(AnimCallback callback) { m_onStop = std::move(callback); }
    // Forgets the current animation's last key records.
    void resetAnim();
    void setLayer(const std::shared_ptr<Layer>& layer) override;
    void setVisible(bool visible) override;
    bool isBusy() const;
    // "touchDown", "touchMove" or "touchUp".
    void setTouchEventHandler(const std::string& type, TouchHandler handler);
    bool hitTestScreen(double x, double y, double z = 0) const override;
    bool hitTestWorld(double x, double y, double z = 0) const override;
    void dispose() override;

    double getStep() const { return m_step; }
    const std::vector<std::shared_ptr<SpriteSheet>>& getSprites() const { return m_sprites; }
    const Animation* getAnimation(const std::string& name) const;
    const std::vector<std::shared_ptr<DisplayObject>>& getCurProps() const { return m_curProps; }

    // The extension step's part for this class; objects made afterwards take it.
    static void extend();
    static bool isExtended();
    static void resetExtensionState();

protected:
    void init(const Params& params) override;

private:
    void getAnimFromData(const Table& record, const std::shared_ptr<plat::QuadListDeck>& deck);
    void onKey(Animation& a, double value);
    void frameStep(Animation& a, long long tick);
    void addEventListeners();
    void onTouch(const std::string& type, Event& e);
    Animation* currentAnimation();
    const Animation* currentAnimation() const;

    std::vector<std::shared_ptr<SpriteSheet>> m_sprites;
    double m_step = 0;
    AnimCallback m_onComplete;
    AnimCallback m_onStop;
    std::vector<std::shared_ptr<DisplayObject>> m_curProps;
    std::map<std::string, TouchHandler> m_eventCallback;
    std::map<std::string, Animation> m_anims;
    std::size_t m_listenedSprites = 0;
    bool m_extended = false;
};

} // namespace norva
