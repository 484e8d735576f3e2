/*
 * Turns a frame table into a deck and a set of stepped animations. A load checks the path, reads
 * the table, settles the step, requests the texture, then hands the same table to loadDeck and
 * createAnim. Both number frames from 1 in list order, which ties an index in an animation to its
 * quad in the deck. The step must be settled before createAnim runs, because it goes into the
 * animations there.
 */
#include "norva/display/SpriteSheetFlipbook.h"

#include "norva/core/Table.h"
#include "norva/lang/os.h"
#include "norva/util/Logger.h"
#include "platform/FileSystem.h"

#include <cmath>
#include <map>
#include <vector>

namespace norva {

namespace {

bool finite(const Value& v)
{
    return v.isNumber() && std::isfinite(v.asNumber());
}

bool numbers(const Value& record, std::initializer_list<const char*> keys)
{
    if (!record.isTable())
        return false;
    for (const char* k : keys)
        if (!finite(record.get(k)))
            return false;
    return true;
}

// The trailing slash stays in the result, and so in the animation name: "hero/run/01" gives
// "hero/run/".
std::string folderOf(const std::string& name)
{
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The static empty list gives a file without a frames table a reference that stays valid, so the
// callers loop zero times.
const std::vector<Value>& framesOf(const Table& file)
{
    static const std::vector<Value> none;
    const Value& frames = file.get("frames");
    return frames.isTable() ? frames.asTable()->listPart() : none;
}

} // namespace

void SpriteSheetFlipbook::init(const Params& params)
{
    SpriteSheet::init(nullptr);
    m_step = DEFAULT_STEP;
    m_defaultAnimName.reset();
    copyParams(params);
}

bool SpriteSheetFlipbook::loadFromTexturePacker(const std::string& path, std::optional<double> fps)
{
    if (!plat::fs::isConfinedRelativePath(path)) {
        Logger::error("SpriteSheetFlipbook", "file refused, it leaves the working root:", path);
        return false;
    }
    auto data = os::dofileRes(path);
    if (!data || !data->isTable()) {
        Logger::error("SpriteSheetFlipbook", "cannot read the frame data as a table:", path);
        return false;
    }
    // A rate that is zero, negative or not finite is ignored and the earlier step stays; 24 gives
    // 1/24 s per frame.
    if (fps && *fps > 0 && std::isfinite(*fps))
        m_step = 1 / *fps;
    const Table& file = *data->asTable();
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const Value& texture = file.get("texture");
    const std::string texturePath = folder + (texture.isString() ? texture.asString() : std::string());
    // The joined path is what gets checked, since the name is relative to the data file's folder.
    // A refusal costs only the texture: frames and animations are still built and the load returns
    // true.
    if (!texture.isString() || texture.asString().empty() || !plat::fs::isConfinedRelativePath(texturePath))
        Logger::error("SpriteSheetFlipbook", "texture refused, it leaves the working root:", texturePath);
    else
        setTexture(texturePath);
    loadDeck(file);
    createAnim(file);
    return true;
}

void SpriteSheetFlipbook::loadDeck(const Table& file)
{
    const auto& frames = framesOf(file);
    const std::size_t n = frames.size();
    plat::QuadListDeck& d = *deck();
    d.reserveUVRects(n);
    d.reserveQuads(n);
    d.reservePairs(n);
    d.reserveLists(0);
    setSheetSize(n);
    std::size_t bad = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const Value& f = frames[i - 1];
        const Value uv = f.get("uvRect");
        const Value color = f.get("spriteColorRect");
        const Value source = f.get("spriteSourceSize");
        if (!numbers(uv, {"u0", "v0", "u1", "v1"}) || !numbers(color, {"x", "y", "width", "height"}) ||
            !numbers(source, {"width", "height"})) {
            ++bad;
            continue; // pair i stays unset and draws nothing
        }
        // Half the untrimmed size is taken off the trimmed offset: x 10 and width 40 in a frame
        // 100 wide span -40 to 0.
        const double x0 = color.get("x").asNumber() - source.get("width").asNumber() / 2;
        const double y0 = color.get("y").asNumber() - source.get("height").asNumber() / 2;
        d.setRect(i, x0, y0, x0 + color.get("width").asNumber(), y0 + color.get("height").asNumber());
        const double u0 = uv.get("u0").asNumber(), v0 = uv.get("v0").asNumber();
        const double u1 = uv.get("u1").asNumber(), v1 = uv.get("v1").asNumber();
        if (f.get("textureRotated").asBool(false))
            d.setUVQuad(i, {u1, v0, u1, v1, u0, v1, u0, v0});
        else
            d.setUVRect(i, u0, v0, u1, v1);
        d.setPair(i, i, i);
    }
    if (bad > 0)
        Logger::error("SpriteSheetFlipbook",
                      "frames with missing fields draw nothing:", static_cast<double>(bad));
}

void SpriteSheetFlipbook::createAnim(const Table& file)
{
    const auto& frames = framesOf(file);
    // The map sorts its keys, so this list keeps the folders as first met: run/1, idle/1, run/2
    // give run/ with frames 1 and 3, idle/ with 2, and run/ as the default.
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> groups;
    for (std::size_t i = 1; i <= frames.size(); ++i) {
        const Value& name = frames[i - 1].get("name");
        const std::string folder = name.isString() ? folderOf(name.asString()) : std::string();
        auto [it, fresh] = groups.try_emplace(folder);
        if (fresh)
            order.push_back(folder);
        it->second.push_back(static_cast<double>(i));
    }
    for (const std::string& folder : order) {
        setSheetAnim(folder, groups[folder], m_step);
        // A second load keeps the default of the first; only init clears it.
        if (!m_defaultAnimName)
            m_defaultAnimName = folder;
    }
}

void SpriteSheetFlipbook::playAnim(const std::optional<std::string>& name, std::optional<double> speed)
{
    const std::optional<std::string> chosen = name ? name : m_defaultAnimName;
    // The call must be qualified: a plain playAnim would find this overload again and recurse.
    SpriteSheet::playAnim(chosen.value_or(std::string()), speed);
}

} // namespace norva
