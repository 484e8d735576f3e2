/*
 * Packs glyph images into square texture pages, row by row on shelves, and exposes the pages
 * through one texture list. A placement tries the shelves of existing pages, then a new page up to
 * the cap, then the least recently used page not touched this frame, and goes over the cap only
 * when no page can be evicted. Regions carry a 1-based slot and a generation; eviction changes the
 * generation, so a stale region can be told from a current one. Callers touch the slots they draw
 * from, which keeps those pages from eviction in that frame.
 */
#include "platform/GlyphAtlas.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstring>

namespace plat {

void AtlasPage::reset(int size)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4, 0);
    takePixels(std::move(px), size, size, TRUECOLOR | PREMULTIPLY_ALPHA);
}

void AtlasPage::clearPixels()
{
    auto& px = editablePixels();
    std::fill(px.begin(), px.end(), 0);
    markRowsChanged(0, height());
}

// Copies tightly packed RGBA rows. The caller keeps the rectangle inside the page; place does so
// through placeOn.
void AtlasPage::write(int x, int y, int w, int h, const std::uint8_t* rgba)
{
    auto& px = editablePixels();
    const int W = width();
    for (int row = 0; row < h; ++row)
        std::memcpy(&px[(static_cast<std::size_t>(y + row) * W + x) * 4],
                    rgba + static_cast<std::size_t>(row) * w * 4, static_cast<std::size_t>(w) * 4);
    markRowsChanged(y, y + h);
}

const std::uint8_t* AtlasPage::pixelAt(int x, int y) const
{
    const auto& px = pixels();
    if (x < 0 || y < 0 || x >= width() || y >= height() || px.empty())
        return nullptr;
    return &px[(static_cast<std::size_t>(y) * width() + x) * 4];
}

GlyphAtlas& GlyphAtlas::get()
{
    // Never deleted, so the atlas stays usable while other static objects are destroyed at exit.
    static GlyphAtlas* atlas = new GlyphAtlas();
    return *atlas;
}

GlyphAtlas::GlyphAtlas() : m_list(TextureList::create()) {}

void GlyphAtlas::reset(Config config)
{
    config.pageSize = std::clamp(config.pageSize, 16, 4096);
    config.maxPages = std::max(config.maxPages, 1);
    m_config = config;
    m_slots.clear();
    m_list->reserve(0);
    // The epoch moves on while m_nextGeneration keeps counting, so a reused slot number never
    // repeats an earlier generation.
    ++m_epoch;
    m_uploads = 0;
    m_evictions = 0;
    m_placements = 0;
    m_overCapLogged = false;
}

std::uint64_t GlyphAtlas::frameMark() const
{
    return Clock::frame() + 1;
}

// External textures occupy slots but have no page, so they don't count towards maxPages.
std::size_t GlyphAtlas::pageCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.page; }));
}

void GlyphAtlas::touch(int slot)
{
    if (slot >= 1 && static_cast<std::size_t>(slot) <= m_slots.size())
        m_slots[slot - 1].lastUsed = frameMark();
}

// Call this before changing the pixels: afterwards the page would already be waiting for upload
// and the new one would go uncounted.
void GlyphAtlas::noteDirty(Slot& s)
{
    // A page that the renderer has taken since its last change starts a new upload.
    if (!s.page->needsUpload())
        ++m_uploads;
}

bool GlyphAtlas::placeOn(Slot& s, int w, int h, int& x, int& y)
{
    const int size = m_config.pageSize;
    const int pw = w + 2 * PADDING, ph = h + 2 * PADDING;
    // The lowest shelf that is tall enough without wasting much and still has room.
    Shelf* best = nullptr;
    for (Shelf& shelf : s.shelves) {
        // With ph = 20, shelves 20 to 32 high qualify; a taller one would waste too much on this
        // glyph.
        if (shelf.height < ph || shelf.height > ph + ph / 2 + 2 || size - shelf.used < pw)
            continue;
        if (!best || shelf.height < best->height)
            best = &shelf;
    }
    if (!best) {
        if (size - s.nextY < ph)
            return false;
        s.shelves.push_back({s.nextY, ph, 0});
        s.nextY += ph;
        // Taken after push_back, which may move the shelves. When no shelf fits, the function has
        // returned before changing anything.
        best = &s.shelves.back();
    }
    x = best->used + PADDING;
    y = best->y + PADDING;
    best->used += pw;
    return true;
}

int GlyphAtlas::newPageSlot()
{
    Slot s;
    s.page = std::make_shared<AtlasPage>();
    s.page->reset(m_config.pageSize);
    s.page->setFilter(TextureFilter::Linear, TextureFilter::Linear);
    s.texture = s.page;
    s.generation = m_nextGeneration++;
    m_slots.push_back(std::move(s));
    const std::size_t n = m_slots.size();
    m_list->reserve(n);
    // Slot i + 1 holds m_slots[i]; every entry is set again after the list is resized.
    for (std::size_t i = 0; i < n; ++i)
        m_list->setTexture(i + 1, m_slots[i].texture);
    ++m_uploads;
    return static_cast<int>(n);
}

// Returns 0 if every page was used this frame. With mark 10 and pages in slots 1 to 3 last used at
// 10, 7 and 4, it picks slot 3.
int GlyphAtlas::evictableSlot() const
{
    const std::uint64_t now = frameMark();
    int best = 0;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        const Slot& s = m_slots[i];
        if (!s.page || s.lastUsed == now)
            continue;
        if (!best || s.lastUsed < m_slots[best - 1].lastUsed)
            best = static_cast<int>(i + 1);
    }
    return best;
}

void GlyphAtlas::evict(int slot)
{
    Slot& s = m_slots[slot - 1];
    noteDirty(s);
    // Clearing also empties the padding, which write never fills, so linear filtering doesn't pick
    // up old glyphs there.
    s.page->clearPixels();
    s.shelves.clear();
    s.nextY = 0;
    s.generation = m_nextGeneration++;
    ++m_epoch;
    ++m_evictions;
}

bool GlyphAtlas::place(const std::uint8_t* rgba, int w, int h, GlyphRegion& out)
{
    const int size = m_config.pageSize;
    // Rejects what even an empty page couldn't hold, before any page is added or evicted for it.
    if (w <= 0 || h <= 0 || w + 2 * PADDING > size || h + 2 * PADDING > size)
        return false;
    int x = 0, y = 0, slot = 0;
    for (std::size_t i = 0; i < m_slots.size() && !slot; ++i)
        if (m_slots[i].page && placeOn(m_slots[i], w, h, x, y))
            slot = static_cast<int>(i + 1);
    if (!slot) {
        if (pageCount() < static_cast<std::size_t>(m_config.maxPages)) {
            slot = newPageSlot();
        } else if (int victim = evictableSlot()) {
            evict(victim);
            slot = victim;
        } else {
            if (!m_overCapLogged) {
                logWarn("glyph atlas: one frame needs more than " + std::to_string(m_config.maxPages) +
                        " pages of " + std::to_string(size) + " x " + std::to_string(size) +
                        "; adding pages beyond the cap");
                m_overCapLogged = true;
            }
            slot = newPageSlot();
        }
        if (!placeOn(m_slots[slot - 1], w, h, x, y))
            return false;
    }
    Slot& s = m_slots[slot - 1];
    noteDirty(s);
    s.page->write(x, y, w, h, rgba);
    s.lastUsed = frameMark();
    ++m_placements;
    out.slot = slot;
    out.generation = s.generation;
    out.x = x;
    out.y = y;
    out.w = w;
    out.h = h;
    // Texture coordinates leave out the padding: on a 512 page, x = 64 and w = 32 give u0 = 0.125
    // and u1 = 0.1875.
    const float inv = 1.0f / static_cast<float>(size);
    out.u0 = static_cast<float>(x) * inv;
    out.v0 = static_cast<float>(y) * inv;
    out.u1 = static_cast<float>(x + w) * inv;
    out.v1 = static_cast<float>(y + h) * inv;
    return true;
}

// Gives a texture its own slot. Having no page, it is skipped by placement and eviction and stays
// until reset.
void GlyphAtlas::addExternal(std::shared_ptr<Texture> texture, int texW, int texH, GlyphRegion& out)
{
    Slot s;
    s.texture = std::move(texture);
    s.generation = m_nextGeneration++;
    m_slots.push_back(std::move(s));
    const std::size_t n = m_slots.size();
    m_list->reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        m_list->setTexture(i + 1, m_slots[i].texture);
    out = GlyphRegion{};
    out.slot = static_cast<int>(n);
    out.generation = m_slots.back().generation;
    out.w = std::max(texW, 1);
    out.h = std::max(texH, 1);
}

// x and y count from the page's corner, not the region's; a stale region or an external slot gives
// null.
const std::uint8_t* GlyphAtlas::pagePixel(const GlyphRegion& r, int x, int y) const
{
    if (!valid(r) || !m_slots[r.slot - 1].page)
        return nullptr;
    return m_slots[r.slot - 1].page->pixelAt(x, y);
}

} // namespace plat
