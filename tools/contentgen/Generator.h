#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace contentgen {

// Writes every content file a description names, with its atlases, under a run-time root, and
// the animation and source table rows that bind them. The description is JSON:
//
//   { "flipbooks": [ sheet... ], "tweened": [ file... ], "skins": [ picture... ] }
//
// A sheet: "file" (content path without extension), "srcID", "fps", "atlasWidth",
// "rotateEvery" (every n-th image is stored turned), "figure" (colours and "height"), "anims"
// (each "name", "action", "facing", "length" in ticks and "keys", the ticks at which a new image
// starts; a closing key at length - 1 repeats the last image), "rows".
//
// A tweened file: "file", "srcID", "format" (1 or 2), "fps", "atlasWidth", "rotateEvery",
// "images" (name -> "draw" kind, "w", "h", optional "frames" (name#1..#n, the phase running
// through them), "texture" (format 2 slot) and drawing colours), "groups" (group -> name ->
// "length" and "layers", each layer a list of "keys": "tick", then "brush" (an image), "nested"
// ("file/anim" in the same folder) or "hide"; "x", "y", "scale" or "sx"/"sy", "rot", "rgb",
// "alpha", "offset", "blend", "event"; a key keeps what it does not give from the one before).
//
// Rows: "id", "name", and optionally "group", "turn", "scale".
//
// "gameData" names a folder (relative to the description) of the game's data set (GameData.h):
// its tables, map backgrounds and sounds are written too, and every animation id its views name
// without a content row gets a placeholder row on a demo figure.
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
    };
    struct SourceRow {
        long long id;
        std::string file, texpath, pType;
    };

    bool flipbook(const nlohmann::ordered_json& sheet);
    bool tweened(const nlohmann::ordered_json& file);
    bool skin(const nlohmann::ordered_json& picture);
    // The patcher's pictures under patcher/res/.
    bool patcherPictures();
    bool rows(const nlohmann::ordered_json& entry, long long srcID, const std::string& path,
              const std::string& texpath, const std::string& pType);
    bool gameData(const std::string& folder);
    bool synthesise(const std::string& path, const std::vector<std::string>& sox, const std::string& say);
    bool writeTables();
    bool writeText(const std::string& path, const std::string& text);
    bool writeImage(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba,
                    bool jpeg = false);
    bool fail(const std::string& why);

    std::string m_root;
    std::string m_folder;
    std::vector<std::string> m_report;
    std::string m_error;
    std::vector<std::string> m_written;
    std::vector<AnimRow> m_anims;
    std::vector<SourceRow> m_sources;
};

} // namespace contentgen
