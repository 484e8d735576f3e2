/*
 * Times map loading, map scrolling and a falling pile of boxes, each over data made in memory.
 * bigMap turns the hashed cells of gidAt into TMX text, which the loading run parses again and
 * again and the scrolling run parses once, before giving its tilesets textures from atlas. The two
 * pile runs share their box positions, sizes and step count, so their times per step can be
 * compared.
 */
#include "norva/core/Application.h"
#include "norva/physics/PhysicsWorld.h"
#include "norva/tmx/TMXMapLoader.h"
#include "norva/tmx/TMXMapView.h"
#include "norva/util/Logger.h"
#include "platform/Texture.h"
#include "support/Frames.h"
#include "tilemapdemo/TmxWriter.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <epoxy/gl.h>

// Tile maps and physics: loading a 256 × 256 map of three layers in each cell-data encoding; a
// 960 × 640 view of 32-px tiles over two tilesets scrolling every frame (GL, glFinish each frame);
// 500 boxes settling into a pile, through the wrappers and through the library directly.

namespace {

using tmxwriter::Encoding;
constexpr int SIDE = 256;

// Layer 0 fills every cell, layer 1 keeps about one in four and layer 2 one in five; the others
// get 0, the empty cell of TMX. Cell 1 of layer 0 hashes to a remainder of 10 and so to gid 11.
// Cell 0 of layer 1 would be gid 52, but 158 % 4 is 2, so it stays empty.
std::uint32_t gidAt(int layer, int i)
{
    // Two tilesets of 64 tiles: gids 1-64 and 65-128, scattered as painted maps are (a hash, so
    // that compression has no easy pattern); the upper layers are sparse.
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u + static_cast<std::uint32_t>(layer) * 40503u;
    // Mixes higher bits into the low seven, which % 128 reads. Without it the gids would repeat
    // every 128 cells.
    h ^= h >> 13;
    std::uint32_t g = h % 128 + 1;
    return layer == 0 || (h >> 8) % (3 + layer) == 0 ? g : 0;
}

std::string bigMap(Encoding e)
{
    std::string inside =
        "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"32\" tileheight=\"32\"><image source=\"a.png\"/>"
        "</tileset><tileset firstgid=\"65\" name=\"b\" tilewidth=\"32\" tileheight=\"32\">"
        "<image source=\"b.png\"/></tileset>";
    for (int l = 0; l < 3; ++l) {
        std::vector<std::uint32_t> gids(SIDE * SIDE);
        for (int i = 0; i < SIDE * SIDE; ++i)
            gids[static_cast<std::size_t>(i)] = gidAt(l, i);
        // The 256s are written out and have to follow SIDE, because the data element carries SIDE
        // * SIDE gids.
        inside += "<layer name=\"l" + std::to_string(l) + "\" width=\"256\" height=\"256\">" +
                  tmxwriter::dataElement(gids, e) + "</layer>";
    }
    return tmxwriter::mapText(SIDE, SIDE, inside);
}

void BM_LoadMap(benchmark::State& state)
{
    const auto e = static_cast<Encoding>(state.range(0));
    const std::string text = bigMap(e);
    for (auto _ : state) {
        auto map = norva::TMXMapLoader::create()->loadString(text);
        if (!map) {
            state.SkipWithError("the map did not load");
            return;
        }
        benchmark::DoNotOptimize(map->layers.back()->tiles.data());
    }
    // Counts the bytes of the encoded text. The cells are the same in all five runs but the text
    // size is not, so compare encodings by time rather than by bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
    // Indexed by the number that was cast to Encoding, so this order has to match the enum's, and
    // a new encoding needs a name here and a wider DenseRange.
    static const char* names[] = {"plain", "csv", "base64", "base64+zlib", "base64+gzip"};
    state.SetLabel(std::string(names[state.range(0)]) + ", " + std::to_string(text.size() / 1024) + " KiB");
}

std::shared_ptr<plat::Texture> atlas(int shade)
{
    plat::Image img;
    // 256 / 32 is 8 tiles a side, 64 in all, which is why the second tileset's gids begin at 65.
    img.width = img.height = 256;
    img.pixels.resize(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* p = &img.pixels[(static_cast<std::size_t>(y) * 256 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(shade);
            // Fully opaque, so premultiplying by alpha leaves the colours as they are.
            p[3] = 255;
        }
    auto t = plat::Texture::create();
    t->load(std::move(img), plat::TRUECOLOR | plat::PREMULTIPLY_ALPHA);
    return t;
}

void BM_ScrollingView(benchmark::State& state)
{
    if (!bench::openWindow("tilemap bench", 960, 640)) {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    norva::Application& app = norva::Application::get();
    app.screenWidth = app.viewWidth = 960;
    app.screenHeight = app.viewHeight = 640;
    auto map = norva::TMXMapLoader::create()->loadString(bigMap(Encoding::Base64));
    // The map text names a.png and b.png, but the tilesets get these generated pictures, set
    // before the view loads the map.
    map->tilesets[0]->texture = atlas(60);
    map->tilesets[1]->texture = atlas(200);
    // The ground layer only: a full view of cells from both tilesets.
    map->removeLayerAt(3);
    // Layer indices count from 1 here. The top layer goes first, so its removal does not shift the
    // one below it.
    map->removeLayerAt(2);
    auto view = norva::TMXMapView::create();
    view->loadMap(map);
    plat::RenderTable table;
    for (const auto& l : view->mapLayers)
        table.push_back({l->platLayerPtr(), nullptr});
    plat::renderManager::setRenderTable(table);
    int frame = 0;
    auto once = [&] {
        ++frame;
        // The map is 256 * 32 = 8192 pixels a side. Offsets below 6000 plus a 960 × 640 view reach
        // 6960 at most, so the view stays filled with cells when the camera wraps.
        view->scrollCamera(frame * 3 % 6000, frame * 2 % 6000);
        plat::Window::get().renderFrame();
        glFinish();
    };
    for (int i = 0; i < 5; ++i)
        once();
    const std::uint64_t before = bench::allocationCount();
    const std::uint64_t frames = bench::measureFrames(state, once);
    bench::reportFrames(state, frames, bench::allocationCount() - before);
    state.counters["draw_calls"] = plat::GLRenderer::get().lastFrame().batches;
    state.counters["renderers"] = static_cast<double>(view->layers[0]->tilesetRenderers.size());
    state.SetLabel(plat::Window::get().rendererInfo());
    plat::renderManager::setRenderTable({});
}

constexpr int BOXES = 500, STEPS = 300;
// Pixels to Box2D units: a 16 px box is 0.96 units wide and the floor at 600 px lies at 36. The
// wrapper run passes pixels and does not use UNITS.
constexpr double BOX_PX = 16, UNITS = 0.06;

// Rows of 25 boxes, 20 px apart, with odd rows shifted by 5 so that the columns do not stack
// evenly. Box 30 stands at x = 200 + 100 + 5 = 305 and y = 540.
double boxX(int i)
{
    return 200 + (i % 25) * 20.0 + (i / 25 % 2) * 5;
}
double boxY(int i)
{
    return 560 - (i / 25) * 20.0;
}

void BM_PileWrappers(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto world = norva::PhysicsWorld::create();
        world->addBody("static")->addEdges({0, 600, 480, 600, 960, 600});
        for (int i = 0; i < BOXES; ++i)
            world->createRect(boxX(i), boxY(i), BOX_PX, BOX_PX);
        state.ResumeTiming();
        for (int s = 0; s < STEPS; ++s)
            world->step(1.0 / 60);
        benchmark::DoNotOptimize(world->getBodies().back()->getY());
    }
    // Steps per timed second, inverted to seconds per step: five iterations make 1500 steps, and 3
    // s for them would give 0.002.
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * STEPS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_PileLibraryDirect(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Gravity is positive because y grows downwards, the floor having a larger y than the
        // boxes.
        b2World world(b2Vec2(0, 10));
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        b2Vec2 chain[3] = {{0, 600 * UNITS}, {480 * UNITS, 600 * UNITS}, {960 * UNITS, 600 * UNITS}};
        b2ChainShape floor;
        // The two extra points carry the floor's line on by 480 px at either end, to -480 and
        // 1440, so Box2D sees no corner there.
        floor.CreateChain(chain, 3, chain[0] + (chain[0] - chain[1]), chain[2] + (chain[2] - chain[1]));
        ground->CreateFixture(&floor, 0);
        for (int i = 0; i < BOXES; ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(static_cast<float>(boxX(i) * UNITS), static_cast<float>(boxY(i) * UNITS));
            b2Body* b = world.CreateBody(&def);
            b2PolygonShape box;
            const float half = static_cast<float>(BOX_PX / 2 * UNITS);
            // The box is centred on (half, half), which makes the body's position its corner, not
            // its middle.
            box.SetAsBox(half, half, b2Vec2(half, half), 0);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = 0.3f;
            // Box2D clones the shape, so the local box and fd may go at the end of the pass.
            b->CreateFixture(&fd);
        }
        state.ResumeTiming();
        for (int s = 0; s < STEPS; ++s)
            world.Step(1.0f / 60, 8, 3);
        benchmark::DoNotOptimize(world.GetBodyList()->GetPosition());
    }
    state.counters["us_per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * STEPS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_LoadMap)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollingView)->Unit(benchmark::kMillisecond)->UseRealTime();
// A fixed count, so both pile runs simulate the same 1500 steps whatever their speed.
BENCHMARK(BM_PileWrappers)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PileLibraryDirect)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    // Switched off before any benchmark runs, so debug logging does not enter the timings.
    norva::Logger::setEnabled(norva::Logger::LEVEL_DEBUG, false);
    return bench::runOffscreen(argc, argv);
}
