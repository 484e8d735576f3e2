#pragma once

#include "platform/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

// Where a glyph's pixels are: a slot of the atlas's texture list (from 1) and a rectangle on
// that slot's texture. A region stays valid while its page keeps the generation it was placed
// with; evicting a page gives it a new generation, so every region on it turns invalid at once
// without the atlas knowing who holds them.
struct GlyphRegion {
    int slot = 0;
    std::uint64_t generation = 0;
    int x = 0, y = 0, w = 0, h = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A page of the glyph atlas: a texture that keeps its pixels, so glyphs added after its upload
// go to the GPU as the rows that changed.
class AtlasPage : public Texture {
public:
    std::string className() const override { return "AtlasPage"; }
    bool keepsPixels() const override { return true; }
    void reset(int size);
    void clearPixels();
    // Copies premultiplied RGBA rows (w × h) to (x, y).
    void write(int x, int y, int w, int h, const std::uint8_t* rgba);
    const std::uint8_t* pixelAt(int x, int y) const;
};

// The one glyph cache of the process: glyphs of every font and size on square pages of a fixed
// size, packed in shelves, all in one texture list so every text draws from the same list and
// texts batch together. Bitmap fonts' own page textures take slots of the same list.
//
// Pages are added on demand. Past `maxPages` the page least recently used by an earlier frame
// is emptied and reused (its glyphs are placed again when next needed); a page used in the
// current frame is never evicted, so when one frame needs more than the cap a page is added
// beyond it (logged once) and the text still draws.
class GlyphAtlas {
public:
    struct Config {
        int pageSize = 1024;
        int maxPages = 16;
    };
    static constexpr int PADDING = 1;

    static GlyphAtlas& get();
    // Empties the atlas (every region turns invalid) and takes new limits. The texture list
    // object stays the same, so decks that hold it keep working.
    void reset(Config config);
    void reset() { reset(Config{}); }
    const Config& config() const { return m_config; }

    // Copies a glyph's premultiplied RGBA pixels onto a page; false when it can never fit.
    [[nodiscard]] bool place(const std::uint8_t* rgba, int w, int h, GlyphRegion& out);
    // A texture of its own (a bitmap font's page) as a slot of the list.
    void addExternal(std::shared_ptr<Texture> texture, int texW, int texH, GlyphRegion& out);
    bool valid(const GlyphRegion& r) const
    {
        return r.slot >= 1 && static_cast<std::size_t>(r.slot) <= m_slots.size() &&
               m_slots[r.slot - 1].generation == r.generation;
    }
    // Marks the slot used by the current frame (it will not be evicted during it).
    void touch(int slot);
    // The premultiplied pixel at (x, y) of a region's page, or nothing for external slots.
    const std::uint8_t* pagePixel(const GlyphRegion& r, int x, int y) const;

    const std::shared_ptr<TextureList>& textureList() const { return m_list; }
    // Changes whenever regions are invalidated (an eviction or a reset).
    std::uint64_t epoch() const { return m_epoch; }
    std::size_t pageCount() const;
    std::size_t slotCount() const { return m_slots.size(); }
    // Page pixel changes handed to the renderer: each counts one upload of the pages it dirtied.
    std::uint64_t uploadCount() const { return m_uploads; }
    std::uint64_t evictionCount() const { return m_evictions; }
    // Glyphs copied onto pages so far (each one rasterised or cut from its strip).
    std::uint64_t placementCount() const { return m_placements; }

private:
    GlyphAtlas();
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Slot {
        std::shared_ptr<Texture> texture;
        std::shared_ptr<AtlasPage> page;
        std::uint64_t generation = 0;
        std::uint64_t lastUsed = 0;
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool placeOn(Slot& s, int w, int h, int& x, int& y);
    int newPageSlot();
    int evictableSlot() const;
    void evict(int slot);
    void noteDirty(Slot& s);
    std::uint64_t frameMark() const;

    Config m_config;
    std::vector<Slot> m_slots;
    std::shared_ptr<TextureList> m_list;
    std::uint64_t m_nextGeneration = 1;
    std::uint64_t m_epoch = 1;
    std::uint64_t m_uploads = 0;
    std::uint64_t m_evictions = 0;
    std::uint64_t m_placements = 0;
    bool m_overCapLogged = false;
};

} // namespace plat
