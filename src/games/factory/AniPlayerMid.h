#pragma once

#include "norva/core/Value.h"
#include "norva/display/DisplayObject.h"
#include "norva/factory/AniLib.h"
#include "norva/factory/AniPlayer.h"
#include "norva/factory/FlipPlayer.h"
#include "norva/factory/FlipSprite.h"
#include "norva/factory/PlayerEvents.h"
#include "platform/Texture.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace velkin {

// The game player: hides which of the two player kinds plays a content file, a flip-book player
// for "cFlipBook" files and a tweened layer player for "cTweened" files. The file's shared content
// object (sheet or library) comes from the pool context "sPlayerSprite" and goes back to it on
// dispose. A game player of any other type has no inner player: every operation does nothing.
class AniPlayerMid : public plat::Object {
public:
    static constexpr const char* EVENT_COMPLETE = norva::EVENT_COMPLETE;
    static constexpr const char* TYPE_FLIP_BOOK = "cFlipBook";
    static constexpr const char* TYPE_TWEENED = "cTweened";

    std::string className() const override { return "AniPlayerMid"; }

    // Makes the inner player for the type.
    void create(const std::string& type);
    // Binds the file's shared sheet or library (and, for a tweened player, the texture list of
    // the library's texture names under the prefix); false when the file gives nothing.
    bool load(const std::string& path, const std::string& texturePrefix, const std::string& type);
    // Forwarded; a missing animation logs "no such anim:" with the name (and the group).
    bool setAnim(const std::string& name, const std::optional<std::string>& group = std::nullopt);
    // For a flip-book the game's loop mode becomes the timer's loop mode.
    void setMode(plat::Timer::Mode mode);
    void start();
    void stop();
    void setLoc(double x, double y, double z = 0);
    void setRot(double x, double y, double z = 0);
    void setScl(double x, double y, double z = 1);
    void setColor(double r, double g, double b, double a);
    void setPriority(std::optional<double> priority);
    void setLayer(const std::shared_ptr<norva::Layer>& layer);
    void setParent(const std::shared_ptr<norva::DisplayObject>& parent);
    std::pair<double, double> getSize() const;
    void setListener(const std::string& key, norva::PlayerListener callback);
    void setSprite(const std::shared_ptr<norva::FlipSprite>& sheet);
    std::shared_ptr<norva::FlipSprite> getSprite() const;
    void setLib(const std::shared_ptr<norva::AniLib>& lib);
    std::shared_ptr<norva::AniLib> getAniLib() const;
    std::shared_ptr<plat::TextureList> getTextureList() const;
    bool isBusy() const;
    void reset();
    // Stops the inner player, gives the content object back, disposes the inner player.
    void dispose();

    const std::shared_ptr<norva::DisplayObject>& player() const { return m_player; }
    const std::string& type() const { return m_type; }
    std::shared_ptr<norva::FlipPlayer> flipPlayer() const;
    std::shared_ptr<norva::AniPlayer> aniPlayer() const;

protected:
    std::shared_ptr<norva::DisplayObject> m_player;
    std::string m_type;
    norva::ObjectPtr m_content;
};

} // namespace velkin
