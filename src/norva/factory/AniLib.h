#pragma once

#include "norva/core/Value.h"
#include "platform/Curve.h"
#include "platform/Deck.h"
#include "platform/DrawList.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva {

// The blending a layer draws with; no blend means the platform's default.
struct BlendEntry {
    std::string name = "normal";
    std::optional<plat::Blend> blend;
};

// The key curves of one layer of a tweened animation: one key per frame plus a closing key.
struct FlashLayer {
    // (brush index or -1 hidden or -2 nested, nested position, matrix flag, user event key)
    std::shared_ptr<plat::AnimCurveQuat> CurveDeck;
    std::shared_ptr<plat::AnimCurveVec> CurveTrans;
    std::shared_ptr<plat::AnimCurveVec> CurveRot;
    std::shared_ptr<plat::AnimCurveVec> CurveScale;
    std::shared_ptr<plat::AnimCurveQuat> CurveRGBA;
    std::shared_ptr<plat::AnimCurveQuat> CurveORGBA;
    // (θa, θb, θc) and (θd, tx, ty): the 2D matrix as angles, so that it slides with the scale.
    std::shared_ptr<plat::AnimCurveVec> CurveMat1;
    std::shared_ptr<plat::AnimCurveVec> CurveMat2;
    // Flat pairs (nested file name, animation name); a pair's position is that of its file name.
    std::vector<std::string> NestedList;
    BlendEntry BlendCfg;

    bool hasNested() const { return !NestedList.empty(); }
    // The pair at an odd position (1, 3, 5, ...); nothing at any other position.
    std::optional<std::pair<std::string, std::string>> nestedPair(int position) const;
};

struct TweenedAnim {
    double length = 0; // seconds
    std::vector<FlashLayer> FlashLayers;
};

// The library of one tweened content file (format 1, or format 2 marked `ver` = 2): the brush
// deck shared by all its animations and players, every animation as per-layer key curves by
// layer group and name, the texture names and the user events. Its platform objects come
// through the AniHelper hooks and go back through them on dispose.
//
// Bad input never reads out of bounds: a file whose structure is broken (no table, an unknown
// `ver`, a frame rate that is not a positive number, a brush deck that is not whole records of
// numbers) is refused whole; a layer whose frames are broken (a row shorter than its format, a
// missing or non-numeric cell, start ticks out of order) shows nothing; a brush record whose
// texture slot is out of range draws nothing, and a frame naming a brush that does not exist is
// hidden; a nested reference that is malformed or leaves the content folder shows nothing. Each
// is logged.
class AniLib : public plat::Object {
public:
    static constexpr const char* DEFAULT_GROUP = "T";
    static constexpr std::size_t V1_BRUSH_RECORD = 7;
    static constexpr std::size_t V2_BRUSH_RECORD = 8;
    static constexpr std::size_t V2_ROW_COLUMNS = 29;

    // An empty library; its deck is taken through the object hook at once.
    static std::shared_ptr<AniLib> create();
    // A library loaded from a content file (read as data through the resource library), with
    // its folder (the path up to its last "/") and the texture prefix set; nothing, logged,
    // when the path leaves the working root, the file is missing or it is refused.
    static std::shared_ptr<AniLib> loadFile(const std::string& path, const std::string& texturePrefix);
    std::string className() const override { return "AniLib"; }

    void setFilePath(const std::string& folder, const std::string& texturePrefix);
    std::pair<std::string, std::string> getFilePath() const { return {m_filePath, m_texturePath}; }

    // Dispatches on `ver`: 2 is format 2, absent or 1 format 1, anything else loads nothing.
    // The texture prefix is not used (texture lists are built apart). False when nothing was
    // loaded.
    bool LoadFromData(const Value& data, const std::string& texturePrefix = "");
    void dispose();
    void reset() { m_events.clear(); }
    void setShareFlag(bool flag) { m_shareFlag = flag; }
    bool getShareFlag() const { return m_shareFlag; }

    const std::shared_ptr<plat::QuadListDeck>& getDeck() const { return m_deck; }
    double fps() const { return m_fps; }
    double step() const { return m_step; }
    const std::vector<std::string>& textureNames() const { return m_textureNames; }
    const std::map<std::string, std::map<std::string, TweenedAnim>>& getAnims() const { return m_anims; }
    const std::map<double, std::vector<std::string>>& getEvents() const { return m_events; }
    // The animation of a name in a layer group (absent: "T"); nothing when either is missing.
    const TweenedAnim* findAnim(const std::string& name, const std::string& group = DEFAULT_GROUP) const;
    // The user event names registered under a key; nothing when there are none.
    const std::vector<std::string>* eventsAt(double key) const;

    // The blending of a blend name; a name outside the table counts as "normal".
    static BlendEntry blendFor(const std::string& name);
    // The matrix angles of a row's (a, b, c, d) under its scale (sx, sy), in radians. Ratios are
    // clamped to [-1, 1], since rounding can push them past 1; a scale component of 0 gives 0
    // for the two angles it would divide.
    static std::array<double, 4> matrixAngles(double a, double b, double c, double d, double sx, double sy);
    // The linear part (a', b', c', d') from the angles and a sampled scale.
    static std::array<double, 4> matrixFromAngles(const std::array<double, 4>& angles, double sx, double sy);

private:
    void init();
    void clearContent();
    static void releaseAnims(std::map<std::string, std::map<std::string, TweenedAnim>>& anims);
    bool loadFromDataV1_(const Table& data);
    bool loadFromDataV2_(const Table& data);
    bool takeBuilt(std::map<std::string, std::map<std::string, TweenedAnim>>& built, bool ok);
    void EventsReg(const std::string& name, double startTick);

    std::shared_ptr<plat::QuadListDeck> m_deck;
    double m_fps = 15;
    double m_step = 0;
    std::size_t m_brushCount = 0;
    std::vector<std::string> m_textureNames;
    std::map<std::string, std::map<std::string, TweenedAnim>> m_anims;
    std::map<double, std::vector<std::string>> m_events;
    std::string m_filePath;
    std::string m_texturePath;
    bool m_shareFlag = false;
};

} // namespace norva
