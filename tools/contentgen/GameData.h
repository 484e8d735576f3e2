#pragma once

#include "Tables.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace contentgen {

// The game's data set, expanded from the description files of one folder (constants, texts,
// world, heroes, economy, stories, sounds, hub, ids; see each file's "about"): every data table
// of the game, the map backgrounds, the sound sources to synthesise, the placeholder animation
// rows and a report with the balance estimate. Nothing is written here; the generator writes it.
class GameData {
public:
    struct Picture {
        std::string path;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    struct SoundSource {
        std::string path;            // under the run-time root
        std::vector<std::string> sox; // the arguments after "synth", or empty
        std::string say;             // a Mandarin text for the speech synthesiser, or empty
        std::vector<std::int16_t> music; // the rendered samples of a composition, or empty
    };
    // One planned animation id: the unit it draws and the view it serves ("" for a fixed id the
    // code names), from the id plan of ids.json. `set` is the unit's view set ("fixed" for a fixed id).
    struct PlanEntry {
        long long anim = 0;
        std::string set, view, unit, kind;
    };
    struct Placeholder {
        long long id = 0, srcID = 0;
        std::string name, group;
        bool turn = false;
        std::string unit;
    };

    // False with the reason in error() (file, entry and why) when a description file is missing,
    // not JSON, or names an unknown or duplicate id. `contentAnims` are the animation ids that
    // content rows bind already; they get no placeholder.
    [[nodiscard]] bool build(const std::string& folder, const std::set<long long>& contentAnims);
    const std::string& error() const { return m_error; }
    // Draws the pictures (map backgrounds, icons) of a data set that built: apart, so that a
    // broken description or a missing tool fails before the slow part.
    void draw();

    const std::vector<DataTable>& tables() const { return m_tables; }
    const std::vector<Picture>& pictures() const { return m_pictures; }
    const std::vector<SoundSource>& sounds() const { return m_sounds; }
    const std::vector<Placeholder>& placeholders() const { return m_placeholders; }
    const std::vector<PlanEntry>& plan() const { return m_plan; }
    const std::vector<std::string>& report() const { return m_report; }

private:
    using Json = nlohmann::ordered_json;

    bool load(const std::string& folder);
    bool constants();
    bool texts();
    bool heroes();
    bool world();
    bool economy();
    bool stories();
    bool soundSources();
    bool hub();
    bool views(const std::set<long long>& contentAnims);
    bool guide();
    bool balance();
    bool checkReferences();
    void drawBackgrounds();
    void drawIcons();
    // A picture a row names (a skill, item or combination icon, a story head), drawn later.
    std::string icon(const std::string& path);
    std::string cellIcon(const std::string& path);

    DataTable& table(const std::string& file, std::vector<std::string> fields, std::vector<std::string> types,
                     bool unique = true);
    DataTable* find(const std::string& file);
    bool add(const std::string& file, long long id, std::vector<std::string> cells, const std::string& origin,
             const std::string& key = std::string());
    bool fail(const std::string& why);
    // The value of a constant name of the constant tables, or nothing.
    const Json* constant(const std::string& name) const;
    // An item type given by its constant name, as the number the constant tables give it.
    bool itemType(const Json& name, long long& out, const std::string& origin);
    void view(long long viewID, const std::string& set, long long anim, const std::string& kind,
              const std::string& unit);

    std::map<std::string, Json> m_files;
    std::vector<DataTable> m_tables;
    std::vector<Picture> m_pictures;
    std::vector<SoundSource> m_sounds;
    std::vector<Placeholder> m_placeholders;
    std::vector<PlanEntry> m_plan;
    std::vector<std::string> m_report;
    std::string m_error;

    struct ViewUse {
        long long view, anim;
        std::string set, kind, unit;
    };
    std::vector<ViewUse> m_views;
    // A map background to draw: the layout's roads, bases, start and end in the chapter's colours.
    struct Background {
        std::string path;
        const Json* layout;
        std::string ground, road;
    };
    std::vector<Background> m_backgrounds;
    std::vector<std::string> m_icons;
    std::vector<std::string> m_cellIcons;
    std::set<long long> m_viewIDs;
    std::set<long long> m_soundSets;
};

} // namespace contentgen
