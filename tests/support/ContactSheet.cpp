#include "support/GamePools.h"
#include "support/ContactSheet.h"

#include "games/data/GamePoolConfig.h"
#include "games/factory/AniDriver.h"
#include "games/factory/AnimationWiring.h"
#include "games/globals/GameConst.h"
#include "games/globals/_GVar.h"
#include "norva/core/Table.h"
#include "norva/display/Animation.h"
#include "norva/factory/AniHelper.h"
#include "norva/globals/NamedValues.h"
#include "norva/manager/PoolManager.h"
#include "norva/manager/ResourceManager.h"
#include "norva/manager/ShaderManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "platform/Window.h"
#include "support/Services.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace testing_support {

std::vector<PlacedCell> layoutContactCells(const std::vector<ContactCell>& cells, int margin)
{
    std::vector<PlacedCell> out;
    int page = 0, x = 0, y = 0, row = 0;
    for (const ContactCell& c : cells) {
        const int w = c.x1 - c.x0 + 2 * margin, h = c.y1 - c.y0 + 2 * margin;
        if (x + w > GalleryRunBase::W) {
            x = 0;
            y += row;
            row = 0;
        }
        if (y + h > GalleryRunBase::H) {
            ++page;
            x = y = row = 0;
        }
        out.push_back({c, page, x + margin - c.x0, y + margin - c.y0});
        x += w;
        row = std::max(row, h);
    }
    return out;
}

void ContactSheetRun::Stage::onCreate(const norva::Params&)
{
    auto self = std::static_pointer_cast<norva::Scene>(shared_from_this());
    layer = norva::Layer::create(norva::Table::record({{"scene", norva::Value(self)}}));
}

void ContactSheetRun::SetUp()
{
    setUpWorld();
    if (HasFatalFailure())
        return;
    norva::Animation::installDispose();
    // Tweened textures decode in the background: each frame waits for the jobs of the one before.
    m_wasDeterministic = plat::mainQueue::deterministic();
    plat::mainQueue::setDeterministic(true);
    testing_support::renewService("ResourceManager");
    testing_support::renewService("ShaderManager");
    norva::NamedValues::clear();
    testing_support::installGamePools();
    testing_support::loadTexturesFromFiles();
    velkin::gfInitAllDataTable();
    m_stage = norva::Scene::make<Stage>();
    openScene("contact", m_stage);
}

void ContactSheetRun::TearDown()
{
    for (auto& w : m_writes)
        if (!w.get())
            ++m_failedWrites;
    m_writes.clear();
    EXPECT_EQ(m_failedWrites, 0) << "contact sheet pages not written";
    m_stage.reset();
    testing_support::releaseGamePools();
    norva::NamedValues::clear();
    testing_support::renewService("ResourceManager");
    tearDownWorld();
    plat::mainQueue::setDeterministic(m_wasDeterministic);
}

bool ContactSheetRun::renderPage(const std::vector<PlacedCell>& cells, int page, const std::string& stem,
                                 std::string& why)
{
    // Frames of the 60 Hz loop before the capture at which each cell starts: the middle of its frame.
    struct Start {
        const PlacedCell* cell;
        int lead;
    };
    std::vector<Start> starts;
    int longest = 0;
    for (const PlacedCell& p : cells)
        if (p.page == page) {
            const int lead = int(std::lround((p.cell.frame + 0.5) / p.cell.fps * 60));
            starts.push_back({&p, lead});
            longest = std::max(longest, lead);
        }
    std::vector<std::shared_ptr<velkin::AniDriver>> drivers;
    bool ok = true;
    // Warm-up: every cell's file and textures loaded before the page plays; the drivers keep
    // them while they wait in their pool.
    for (const Start& s : starts)
        if (auto d = norva::PoolManager::get().getExAs<velkin::AniDriver>("cAniDriver",
                                                                          norva::Value(double(s.cell->cell.anim))))
            drivers.push_back(d);
    frames(2);
    for (auto& d : drivers)
        norva::PoolManager::get().put(d);
    drivers.clear();
    for (int t = longest; t >= 0; --t) {
        for (const Start& s : starts)
            if (s.lead == t) {
                // As a unit's view handler takes them: the row's scale and mirror stay (the
                // portrait getter, gfGetAniDriverByAnimID, sets the scale back to 1).
                auto d = norva::PoolManager::get().getExAs<velkin::AniDriver>(
                    "cAniDriver", norva::Value(double(s.cell->cell.anim)));
                if (!d || !d->player()) {
                    why = "no driver for " + std::to_string(s.cell->cell.anim) + " (" + s.cell->cell.label + ")";
                    ok = false;
                    continue;
                }
                d->setLayer(m_stage->layer);
                d->setLoc(s.cell->ox, s.cell->oy);
                d->play(velkin::ANIM_MODE_LOOP);
                drivers.push_back(d);
            }
        if (t > 0)
            frames(1);
    }
    plat::Window::get().requestCapture();
    plat::Window::get().renderFrame();
    if (!plat::Window::get().readPixels(m_pixels)) {
        why = "no capture of page " + std::to_string(page + 1);
        ok = false;
    } else {
        // The page's picture is written on the side while the next page plays.
        const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
        std::filesystem::create_directories(out);
        plat::Image image;
        image.width = W;
        image.height = H;
        image.pixels = m_pixels;
        for (std::size_t i = 3; i < image.pixels.size(); i += 4)
            image.pixels[i] = 255;
        const std::string path = (out / (stem + "_" + std::to_string(page + 1) + ".png")).string();
        // A few pictures at a time: the machine is shared with the build.
        while (m_writes.size() >= 3) {
            if (!m_writes.front().get())
                ++m_failedWrites;
            m_writes.pop_front();
        }
        m_writes.push_back(std::async(std::launch::async, [image = std::move(image), path] {
            return plat::writePng(image, path);
        }));
    }
    // Off the layer now: the pool's own resetter runs only when the pool next updates.
    for (auto& d : drivers) {
        d->stop();
        d->reset();
        norva::PoolManager::get().put(d);
    }
    return ok;
}

bool ContactSheetRun::empty(int x, int y) const
{
    const Pixel p = pixel(x, y);
    return p.r == 0 && p.g == 0 && p.b == 0;
}

} // namespace testing_support
