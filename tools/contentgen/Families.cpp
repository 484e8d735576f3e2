// The content families: their records (each a content file with its texture and source row) and
// the binding of the data set's id plan to them. A planned id names a unit and the view it
// serves; the family that covers the unit's view set maps the unit to a record and the view to an
// animation of it, and writes the id's animation row in place of the data set's placeholder.

#include "Generator.h"

#include "Atlas.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;

// Names a plan entry in error messages and animation origins; an empty view drops out with its
// space, so id 7 of the unit "gate" reads "planned id 7 (gate)".
std::string planLabel(const GameData::PlanEntry& e)
{
    return "planned id " + std::to_string(e.anim) + " (" + e.unit + (e.view.empty() ? "" : " " + e.view) + ")";
}

} // namespace

// Each kind of family record and what writes it; a new kind of content adds a line here.
const std::map<std::string, Generator::RecordKind>& Generator::recordKinds()
{
    // Built once, at the first call. family() looks the kind up here and calls the member function
    // through its pointer, so a function added here must take the record and its origin and return
    // false on failure.
    static const std::map<std::string, RecordKind> kinds{
        {"sheet", &Generator::sheet},
        {"tweened", &Generator::tweenedRecord},
    };
    return kinds;
}

bool Generator::family(const std::string& path)
{
    const std::string full = m_folder.empty() ? path : m_folder + "/" + path;
    auto text = plat::fs::readFile(full);
    if (!text)
        return fail(path + ": cannot read the family file");
    // With exceptions off, malformed text comes back as a discarded value, which the next test
    // catches. The typed reads further down still throw when a value is missing or has the wrong
    // type.
    const Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        return fail(path + ": not a JSON object");
    Family f;
    f.origin = path;
    // Everything but the records is kept, because bindPlan and bindOne later read "covers",
    // "fixed" and "viewMaps" from this copy.
    f.binding = j;
    f.binding.erase("records");
    std::size_t i = 0;
    const Json records = j.value("records", Json::array());
    for (const Json& r : records) {
        const std::string key = r.value("key", std::string());
        const std::string origin = path + " records[" + std::to_string(i++) + "] (" + key + ")";
        if (key.empty())
            return fail(origin + ": a record needs a \"key\"");
        // m_records is shared by the families, so a key must be unique across all of them and not
        // just within its file.
        if (m_records.count(key))
            return fail(origin + ": the key " + key + " is taken by " + m_records[key].origin);
        const std::string kind = r.value("kind", std::string());
        auto it = recordKinds().find(kind);
        if (it == recordKinds().end())
            return fail(origin + ": unknown record kind \"" + kind + "\"");
        if (!(this->*(it->second))(r, origin))
            return false;
        // A record with its own "views" also serves as a unit named by its key. An entry of the
        // same name under "units" is read afterwards and replaces it.
        if (r.contains("views")) {
            f.unitRecords[key] = key;
            f.unitViews[key] = r["views"].get<std::string>();
        }
    }
    const Json units = f.binding.value("units", Json::object());
    for (const auto& [unit, u] : units.items()) {
        f.unitRecords[unit] = u.at("record").get<std::string>();
        f.unitViews[unit] = u.at("views").get<std::string>();
    }
    // Checked once both sources of units are merged. A unit may use a record of a family loaded
    // earlier, but not of one loaded later, as m_records holds only what has been read so far.
    for (const auto& [unit, record] : f.unitRecords) {
        if (!m_records.count(record))
            return fail(path + " units: " + unit + " names no record " + record);
        // bindOne fetches the view map with at(), which would throw on an unknown name, so the
        // name is proved here.
        if (!f.binding.value("viewMaps", Json::object()).contains(f.unitViews[unit]))
            return fail(path + " units: " + unit + " names no view map " + f.unitViews[unit]);
    }
    m_families.push_back(std::move(f));
    return true;
}

bool Generator::tweenedRecord(const Json& record, const std::string& origin)
{
    // tweened() must have appended the record's source row by the time it returns true, since the
    // origin is then written into the last row of m_sources.
    if (!tweened(record))
        return fail(origin + ": " + m_error);
    Record r{record.at("key").get<std::string>(), record.at("file").get<std::string>() + ".dat", "cTweened", origin,
             record.at("srcID").get<long long>(), {}};
    m_sources.back().origin = origin;
    // Names in the group "T" stand bare and the others carry their group: "run" in a group "W" is
    // stored as "W:run". bindOne compares a view's entry with exactly these strings.
    for (const auto& [group, byName] : record.at("groups").items())
        for (const auto& [name, anim] : byName.items())
            r.anims.insert(group == "T" ? name : group + ":" + name);
    m_records[r.key] = r;
    return true;
}

bool Generator::bindPlan(const std::vector<GameData::PlanEntry>& plan, std::set<long long>& bound)
{
    // Remembers which fixed ids the plan holds, so that the loop at the end can reject a family's
    // "fixed" entry that matches none of them.
    std::set<long long> fixedPlanned;
    for (const GameData::PlanEntry& e : plan) {
        if (e.set == "fixed")
            fixedPlanned.insert(e.anim);
        for (const Family& f : m_families) {
            const Json covers = f.binding.value("covers", Json::array());
            const bool covered = e.set == "fixed"
                                     ? f.binding.value("fixed", Json::object()).contains(std::to_string(e.anim))
                                     : std::find(covers.begin(), covers.end(), e.set) != covers.end();
            // The first family to bind an id keeps it, in loading order, and ids the caller passes
            // in as bound are left alone. An id whose view is null is not marked as bound, so a
            // later covering family can still take it.
            if (!covered || bound.count(e.anim))
                continue;
            if (!bindOne(f, e, bound))
                return false;
        }
    }
    for (const Family& f : m_families) {
        const Json fixed = f.binding.value("fixed", Json::object());
        for (const auto& [id, entry] : fixed.items())
            if (!fixedPlanned.count(std::atoll(id.c_str())))
                return fail(f.origin + " fixed: " + id + " is no fixed id of the plan (ids.json fixedAnims)");
    }
    return true;
}

bool Generator::bindOne(const Family& f, const GameData::PlanEntry& e, std::set<long long>& bound)
{
    const std::string label = planLabel(e);
    std::string entry, recordKey;
    if (e.set == "fixed") {
        entry = f.binding.at("fixed").at(std::to_string(e.anim)).get<std::string>();
    } else {
        auto unit = f.unitRecords.find(e.unit);
        if (unit == f.unitRecords.end())
            return fail(f.origin + ": " + label + ": no record draws the unit " + e.unit);
        recordKey = unit->second;
        const std::string& mapName = f.unitViews.at(e.unit);
        const Json& map = f.binding.at("viewMaps").at(mapName);
        if (!map.contains(e.view))
            return fail(f.origin + ": " + label + ": the view map " + mapName + " does not map the view " + e.view);
        // A null view is a known gap and not an error: it is reported and true is returned with no
        // row written, so true does not mean that the id was bound.
        if (map[e.view].is_null()) {
            m_report.push_back("later family " + std::to_string(e.anim) + " (" + e.unit + " " + e.view +
                               "): the placeholder stays");
            return true;
        }
        entry = map[e.view].get<std::string>();
    }
    // The suffix is cut off before the name is looked up. "knight/walk turned" gives turn = true,
    // the record "knight" and the animation "walk".
    const std::string turnedMark = " turned";
    const bool turn = entry.size() > turnedMark.size() &&
                      entry.compare(entry.size() - turnedMark.size(), turnedMark.size(), turnedMark) == 0;
    if (turn)
        entry.resize(entry.size() - turnedMark.size());
    std::string name = entry;
    // A record before the slash overrides the unit's own. Entries of the "fixed" set need one,
    // since no unit has filled recordKey for them.
    if (const auto slash = entry.find('/'); slash != std::string::npos) {
        recordKey = entry.substr(0, slash);
        name = entry.substr(slash + 1);
    }
    auto rec = m_records.find(recordKey);
    if (rec == m_records.end())
        return fail(f.origin + ": " + label + ": no record " + (recordKey.empty() ? "named in " + entry : recordKey));
    if (!rec->second.anims.count(name))
        return fail(f.origin + ": " + label + " plays " + name + ", which " + rec->second.file + " lacks");
    // The rows may hold ids that are not in `bound`, so they are searched as well; two rows for
    // one id would be ambiguous.
    for (const AnimRow& r : m_anims)
        if (r.id == e.anim)
            return fail(f.origin + ": " + label + " is bound already by " + r.origin);
    m_anims.push_back({e.anim, rec->second.srcID, name, "", turn, 1.0, f.origin + " (" + label + ")"});
    bound.insert(e.anim);
    m_report.push_back("content " + std::to_string(e.anim) + " (" + e.unit + (e.view.empty() ? "" : " " + e.view) +
                       "): " + rec->second.file + " " + name + (turn ? " turned" : ""));
    return true;
}

bool Generator::checkSources()
{
    // A file is loaded once, with the values of its first request: every row naming it must agree.
    std::map<std::string, const SourceRow*> first;
    // Source ids must differ even between rows of the same file. Both maps point into m_sources,
    // so the list must not change while they are in use.
    std::map<long long, const SourceRow*> ids;
    for (const SourceRow& r : m_sources) {
        if (auto [id, fresh] = ids.emplace(r.id, &r); !fresh)
            return fail(r.origin + ": the source id " + std::to_string(r.id) + " is taken by " + id->second->origin);
        auto [it, fresh] = first.emplace(r.file, &r);
        if (fresh)
            continue;
        // Each later row is compared with the first row of its file, which is enough to make them
        // all agree with one another.
        const SourceRow& o = *it->second;
        if (o.texpath != r.texpath)
            return fail(r.origin + ": " + r.file + " is given the texpath " + r.texpath + ", but " + o.origin +
                        " gives it " + o.texpath);
        if (o.pType != r.pType)
            return fail(r.origin + ": " + r.file + " is given the pType " + r.pType + ", but " + o.origin + " gives it " +
                        o.pType);
    }
    return true;
}

} // namespace contentgen
