#pragma once

#include "GameData.h"

#include <deque>
#include <future>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace contentgen {

// Writes every content file a description names, with its atlases, under a run-time root, and
// the animation and source table rows that bind them. The description is JSON:
//
//   { "flipbooks": [ sheet... ], "tweened": [ file... ], "skins": [ picture... ],
//     "families": [ family file... ], "gameData": folder, "patcher": true }
//
// A sheet: "file" (content path without extension), "srcID", "fps", "atlasWidth",
// "rotateEvery" (every n-th image is stored turned), "figure" (colours and "height"), "anims"
// (each "name", "action", "facing", "length" in ticks and "keys", the ticks at which a new image
// starts; a closing key at length - 1 repeats the last image), "rows".
//
// A tweened file: "file", "srcID", "format" (1 or 2), "fps", "atlasWidth", "rotateEvery",
// "texture" ([w, h]: the atlas must come out at exactly that size), "images" (name -> "draw"
// kind, "w", "h", optional "frames" (name#1..#n, the phase running through them, downwards when
// "falling"), "rotated" (stored turned), "texture" (format 2 slot) and drawing colours), "groups"
// (group -> name -> "length" and "layers", each layer a list of "keys": "tick", then "brush" (an
// image), "nested" ("file/anim" in the same folder) or "hide"; "x", "y", "scale" or "sx"/"sy",
// "rot", "rgb", "alpha", "offset", "blend", "event"; a key keeps what it does not give from the
// one before).
//
// A tweened file's "textures" name its textures ("png/name.png", or {"name", "w", "h"} for a
// texture of a fixed size) and an image's "texture" picks one; without them the textures are
// named after the file ("stem.png", "stem_2.png"). "atlas" instead
// takes the textures and the brush deck of a shared sheet of "atlases" (name -> "folder",
// "format", "textures", "images"), written once and copied row for row into every file that
// names it. "texpath" gives the source row's texture path (default: the file's folder). A key
// with "event" writes the 30th column even when the event is empty. Format 2 refuses a scale of
// 0 and a turn of more than a quarter between two keys of one brush: the reader keeps neither.
//
// "include" lists further description files (beside this one) whose lists are appended and
// whose objects are merged.
//
// "worldMap": the world map layout ("file", "chapters" and "effects" points, "background") and
// its picture cut into "columns" x "rows" JPEG tiles of "tileSize" under "tileFolder".
// "theme": a widget theme ("file", "entries" of name -> state -> key -> value; a `skinClass` or
// `...SkinClass` value names "Sprite" or "NinePatch") written in the module form that binds the
// two display classes, and read back before it is kept.
//
// Rows: "id", "name", and optionally "group", "turn", "scale".
//
// A family file (a path relative to the description) holds "records", each with a "kind" (see
// recordKinds in Generator.cpp: "sheet" is a flip-book unit or map object sheet drawn to the
// numbers it gives, "tweened" a tweened file as above) and a unique "key"; and the binding of
// the id plan: "covers" (view sets whose every planned id the family must bind), "viewMaps"
// (map -> view name -> "Name", "key/Name" or null, " turned" behind for the mirror), "units"
// (planned unit -> "record" and "views" map; a record with "views" binds the unit named by its
// key) and "fixed" (fixed animation id -> "key/Name"). Families.cpp has the rules; a record's
// source row is written whether or not a planned id names it.
//
// "gameData" names a folder (relative to the description) of the game's data set (GameData.h):
// its tables, map backgrounds and sounds are written too, and every animation id its views name
// without a content row gets a placeholder row on a demo figure.
//
// "patcher" draws the patcher's pictures under patcher/res/.
//
// A skin picture (the widgets' default theme): "file" (the PNG path under the root), "w", "h",
// "draw" (the kind, see drawSkin) and the drawing's colours and measures.
class Generator {
public:
    // `folder` is where the description lies: the data set's folder is relative to it.
    Generator(std::string root, std::string folder) : m_root(std::move(root)), m_folder(std::move(folder)) {}

    // False with the reason in error() when the description is not well formed.
    bool run(const nlohmann::ordered_json& description);
    const std::string& error() const { return m_error; }
    const std::vector<std::string>& written() const { return m_written; }
    // What the run made that a reader of the build should know: placeholders, balance figures.
    const std::vector<std::string>& report() const { return m_report; }

private:
    struct AnimRow {
        long long id, srcID;
        std::string name, group;
        bool turn;
        double scale;
        std::string origin;
    };
    struct SourceRow {
        long long id;
        std::string file, texpath, pType;
        std::string origin;
    };
    // A content file a family record wrote: what binding a planned id to it needs.
    struct Record {
        std::string key, file, pType, origin;
        long long srcID = 0;
        std::set<std::string> anims;
    };
    // Where a sheet's images lie: in points around the origin and in the texture.
    struct PlacedImage {
        int x0, y0, x1, y1;
        int ax, ay;
        bool rotated;
    };
    struct SheetLayout {
        int width = 0, height = 0;
        // Per animation in file order, per own image.
        std::vector<std::vector<PlacedImage>> images;
    };
    struct Family {
        nlohmann::ordered_json binding;
        std::string origin;
        std::map<std::string, std::string> unitRecords, unitViews;
    };
    using RecordKind = bool (Generator::*)(const nlohmann::ordered_json& record, const std::string& origin);
    static const std::map<std::string, RecordKind>& recordKinds();

    // The pictures of one or more textures and the brush deck over them.
    struct Sheet {
        int format = 2;
        std::vector<std::string> textureNames;
        std::vector<double> brushDeck;
        std::map<std::string, int> brushIndex;
    };

    bool family(const std::string& path);
    bool sheet(const nlohmann::ordered_json& record, const std::string& origin);
    bool tweenedRecord(const nlohmann::ordered_json& record, const std::string& origin);
    // The rows of every planned id the families bind; the ids they bind leave the placeholders.
    bool bindPlan(const std::vector<GameData::PlanEntry>& plan, std::set<long long>& bound);
    bool bindOne(const Family& f, const GameData::PlanEntry& e, std::set<long long>& bound);
    bool checkSources();
    bool flipbook(const nlohmann::ordered_json& sheet);
    bool drawSheet(const nlohmann::ordered_json& desc, int format, const std::string& folder, const std::string& stem,
                   const std::string& what, Sheet& out);
    bool sharedSheet(const std::string& name, const nlohmann::ordered_json& desc);
    bool tweened(const nlohmann::ordered_json& file);
    bool skin(const nlohmann::ordered_json& picture);
    bool worldMap(const nlohmann::ordered_json& desc);
    bool theme(const nlohmann::ordered_json& desc);
    // The patcher's pictures under patcher/res/.
    bool patcherPictures();
    bool rows(const nlohmann::ordered_json& entry, long long srcID, const std::string& path,
              const std::string& texpath, const std::string& pType, const std::string& origin = "content.json");
    bool gameData(const std::string& folder);
    bool synthesise(const std::string& path, const std::vector<std::string>& sox, const std::string& say);
    bool writeTables();
    bool writeText(const std::string& path, const std::string& text);
    bool writeImage(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba,
                    bool jpeg = false);
    // A PNG on a worker (a few at a time): encoding the families' textures is most of their
    // cost. flushImages waits for them all and fails when any could not be written.
    void writeImageLater(const std::string& path, int w, int h, std::vector<std::uint8_t> rgba);
    bool flushImages();
    bool fail(const std::string& why);

    std::string m_root;
    std::string m_folder;
    std::vector<std::string> m_report;
    std::string m_error;
    std::vector<std::string> m_written;
    std::vector<AnimRow> m_anims;
    std::vector<SourceRow> m_sources;
    std::map<std::string, Sheet> m_sheets;
    std::map<std::string, Record> m_records;
    std::map<std::string, SheetLayout> m_layouts;
    std::vector<Family> m_families;
    std::deque<std::future<std::string>> m_imageWrites;
    std::string m_imageError;
    // The captions of data/texts.json by key, read on the first caption picture.
    std::optional<std::map<std::string, std::string>> m_captions;
    std::string m_gameDataFolder = "data";
};

} // namespace contentgen
