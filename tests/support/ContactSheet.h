#pragma once

#include "norva/display/Layer.h"
#include "norva/display/Scene.h"
#include "support/GalleryRun.h"

#include <cstdint>
#include <deque>
#include <future>
#include <string>
#include <vector>

namespace testing_support {

// One cell of a contact sheet: an animation id played through a driver of the pool "cAniDriver"
// (as a unit's views take them, the row's mirror kept) and shown at one
// frame of its file's rate, in a box that holds the drawing's extent (points around the origin).
struct ContactCell {
    long long anim = 0;
    int frame = 0;
    double fps = 16;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string label;
};

// A cell on its page, with its origin in page pixels.
struct PlacedCell {
    ContactCell cell;
    int page = 0;
    int ox = 0, oy = 0;
};

// Lays the cells out in their order on 960 × 640 pages, in rows, each box its extent and a margin.
std::vector<PlacedCell> layoutContactCells(const std::vector<ContactCell>& cells, int margin = 6);

// A contact sheet run: the gallery's offscreen window and world with the data set's tables, the
// game's pools and the staged textures, and a scene of one layer on which each page's drivers
// play. Any list of animation ids makes a sheet.
class ContactSheetRun : public GalleryRunBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plays the page's cells so that each shows its frame when the page is drawn (each driver
    // starts its loop that much earlier), draws it into build/test-output/<stem>_<page + 1>.png
    // and keeps its pixels for pixel(). False, with the reason, when a cell gets no driver.
    bool renderPage(const std::vector<PlacedCell>& cells, int page, const std::string& stem, std::string& why);
    // Whether the page pixel is the clear colour.
    bool empty(int x, int y) const;
    // The layer the drivers play on.
    const std::shared_ptr<norva::Layer>& stageLayer() const { return m_stage->layer; }

private:
    class Stage : public norva::Scene {
    public:
        void onCreate(const norva::Params&) override;
        std::shared_ptr<norva::Layer> layer;
    };
    std::shared_ptr<Stage> m_stage;
    std::deque<std::future<bool>> m_writes;
    int m_failedWrites = 0;
    bool m_wasDeterministic = false;
};

} // namespace testing_support
