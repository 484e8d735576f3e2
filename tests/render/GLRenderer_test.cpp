/*
 * Builds small layers of props, draws them with frame() and compares sampled pixels with colours
 * worked out by hand, which covers texturing, blending, clipping, patches, texture lists, meshes
 * and failed uploads. Coordinates are pixels from the top left with y growing downwards, and a
 * rectangle's right and bottom edges lie outside it. The counters from stats() belong to the last
 * frame drawn, so tests about uploads, deletions or batching read them straight after frame(). A
 * clear colour has to be set before the frame it is meant for; tests that set none expect black.
 */
#include "platform/Image.h"
#include "platform/Window.h"
#include "support/ActionRootScope.h"
#include "support/RenderFixture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace plat;
using namespace render_test;

namespace {

const Pixel RED{255, 0, 0, 255};
const Pixel GREEN{0, 255, 0, 255};
const Pixel BLUE{0, 0, 255, 255};
const Pixel WHITE{255, 255, 255, 255};
const Pixel BLACK{0, 0, 0, 255};

class GLRendererTest : public RenderTest {};

} // namespace

TEST_F(GLRendererTest, TexturedQuadShowsItsTexelsAndNothingAroundIt)
{
    // 2 × 2 texels stretched over 40 × 40 pixels with nearest filtering: four 20-pixel squares.
    auto tex =
        texture(2, 2, [](int x, int y) { return y == 0 ? (x == 0 ? RED : GREEN) : (x == 0 ? BLUE : WHITE); });
    // Props join a layer and the layer is passed to frame(), so one layer can be drawn again with
    // its props changed in between.
    auto layer = pixelLayer();
    layer->insertProp(quad(20, 20, 60, 60, tex));
    frame({layer});
    EXPECT_TRUE(near(at(25, 25), RED));
    EXPECT_TRUE(near(at(55, 25), GREEN));
    EXPECT_TRUE(near(at(25, 55), BLUE));
    EXPECT_TRUE(near(at(55, 55), WHITE));
    EXPECT_TRUE(near(at(19, 40), BLACK)) << "left of the quad";
    EXPECT_TRUE(near(at(40, 60), BLACK)) << "below the quad";
    // The quad covers pixels 20 to 59 on both axes: 20 is its first pixel, while 19 and 60 in the
    // neighbouring checks stay black.
    EXPECT_TRUE(near(at(20, 20), RED)) << "the top-left pixel is inside";
    EXPECT_EQ(stats().uploads, 1u);

    // Nothing changed since the last frame, so the texels have to come from the texture already on
    // the device.
    frame({layer});
    EXPECT_EQ(stats().uploads, 0u) << "a texture is uploaded once";
    EXPECT_TRUE(near(at(55, 55), WHITE));
}

TEST_F(GLRendererTest, FadedQuadsBlendTheirStraightColourOverTheBackground)
{
    // Colours are given straight; the renderer premultiplies them, and the default blend is
    // (ONE, ONE_MINUS_SRC_ALPHA).
    struct Case {
        const char* what;
        std::array<double, 4> color;
        std::array<float, 3> clear;
        Pixel want;
    };
    // Each result is colour × alpha + background × (1 - alpha). For the quarter of grey over
    // white: 0.5 × 0.25 × 255 is about 32, 255 × 0.75 is about 191, together 223.
    const Case cases[] = {
        {"half white over black", {1, 1, 1, 0.5}, {0, 0, 0}, {128, 128, 128}},
        {"half red over blue", {1, 0, 0, 0.5}, {0, 0, 1}, {128, 0, 127}},
        {"a quarter of grey over white", {0.5, 0.5, 0.5, 0.25}, {1, 1, 1}, {223, 223, 223}},
        {"fully faded", {1, 1, 1, 0}, {0, 0, 1}, {0, 0, 255}},
    };
    auto white = solid(WHITE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new layer for each case keeps the quads of earlier cases out of the frame.
        auto layer = pixelLayer();
        auto p = quad(10, 10, 50, 50, white);
        p->setColor(c.color[0], c.color[1], c.color[2], c.color[3]);
        layer->insertProp(p);
        Window::get().setClearColor(c.clear[0], c.clear[1], c.clear[2], 1);
        frame({layer});
        EXPECT_TRUE(near(at(30, 30), c.want));
    }
}

TEST_F(GLRendererTest, AddBlendSumsOverTheColourBelow)
{
    auto layer = pixelLayer();
    auto below = quad(10, 10, 60, 60, solid(RED));
    auto added = quad(30, 30, 80, 80, solid({0, 128, 0, 255}));
    // The higher priority draws this quad second, so the red is already there to be added to.
    added->setPriority(1);
    // With both factors at one the channels add up: (255, 0, 0) + (0, 128, 0) gives (255, 128, 0).
    // The default blend would let this opaque quad replace the red.
    added->setBlendMode(BlendFactor::One, BlendFactor::One);
    layer->insertProp(below);
    layer->insertProp(added);
    frame({layer});
    EXPECT_TRUE(near(at(40, 40), {255, 128, 0}));
    EXPECT_TRUE(near(at(70, 70), {0, 128, 0})) << "over the black background";
    EXPECT_TRUE(near(at(20, 20), RED));
    EXPECT_EQ(stats().batches, 2u) << "the blend splits the draws";
}

TEST_F(GLRendererTest, ScissoredPropDrawsOnlyInsideItsRectangle)
{
    auto layer = pixelLayer();
    auto clipped = quad(20, 20, 100, 100, solid(GREEN));
    auto clip = ScissorRect::create();
    // Left, top, right, bottom: pixels 30 to 69 across and 40 to 59 down pass. The checks below
    // sample just inside and just outside these edges.
    clip->setRect(30, 40, 70, 60);
    clipped->setScissorRect(clip);
    auto free = quad(110, 20, 130, 40, solid(GREEN));
    // Drawn after the clipped prop and wholly outside its rectangle, so a scissor left switched on
    // would make this quad vanish.
    free->setPriority(1);
    layer->insertProp(clipped);
    layer->insertProp(free);
    frame({layer});
    EXPECT_TRUE(near(at(30, 40), GREEN));
    EXPECT_TRUE(near(at(69, 59), GREEN));
    EXPECT_TRUE(near(at(29, 50), BLACK));
    EXPECT_TRUE(near(at(70, 50), BLACK));
    EXPECT_TRUE(near(at(50, 39), BLACK));
    EXPECT_TRUE(near(at(50, 60), BLACK));
    EXPECT_TRUE(near(at(120, 30), GREEN)) << "the scissor ends with its prop";

    // The rectangle follows its node.
    clip->setLoc(10, 0);
    // Moved by 10, the rectangle now passes x from 40 to 79: pixel 35 drops out and pixel 75 comes
    // in, although the prop itself stayed where it was.
    frame({layer});
    EXPECT_TRUE(near(at(35, 50), BLACK));
    EXPECT_TRUE(near(at(75, 50), GREEN));
}

TEST_F(GLRendererTest, StretchPatchKeepsItsCornersAtTheirPixelSize)
{
    // 3 × 3 texels: red corners, green edges, a blue centre; a third of the image in each span.
    auto tex = texture(3, 3, [](int x, int y) {
        // Counts the axes on which the texel is in the middle: 0 is a corner, 1 an edge, 2 the
        // centre.
        int edges = (x == 1) + (y == 1);
        return edges == 0 ? RED : edges == 1 ? GREEN : BLUE;
    });
    auto deck = StretchPatchDeck::create();
    const double third = 1.0 / 3.0;
    // A span holds its share of the image and whether it stretches. Here the middle one takes up
    // the extra length and the outer two keep their size.
    deck->setRows({StretchPatchDeck::Span{third, false}, {third, true}, {third, false}});
    deck->setColumns({StretchPatchDeck::Span{third, false}, {third, true}, {third, false}});
    deck->setRect(0, 0, 30, 30);
    deck->setTexture(tex);
    auto p = Prop::create();
    p->setDeck(deck);
    p->setLoc(10, 10);
    // The 30 × 30 deck becomes 120 × 60. Plain scaling would make the corners 40 × 20; the patch
    // has to keep them at 10 × 10.
    p->setScl(4, 2);
    auto layer = pixelLayer();
    layer->insertProp(p);
    frame({layer});
    // 120 × 60 pixels from (10, 10); every border stays 10 pixels wide.
    EXPECT_TRUE(near(at(12, 12), RED));
    EXPECT_TRUE(near(at(19, 19), RED));
    EXPECT_TRUE(near(at(21, 12), GREEN));
    EXPECT_TRUE(near(at(12, 21), GREEN));
    EXPECT_TRUE(near(at(21, 21), BLUE));
    // The middle column is 120 - 2 × 10 = 100 pixels wide, from x = 20 to 119, so 119 is its last
    // blue pixel and the right border begins at 120.
    EXPECT_TRUE(near(at(119, 40), BLUE));
    EXPECT_TRUE(near(at(121, 40), GREEN));
    EXPECT_TRUE(near(at(125, 40), GREEN));
    EXPECT_TRUE(near(at(125, 65), RED));
    EXPECT_TRUE(near(at(129, 69), RED));
    EXPECT_TRUE(near(at(131, 40), BLACK));
}

TEST_F(GLRendererTest, Format565DrawsOpaqueBeside8888)
{
    // The same half-transparent red: "8888" premultiplies and blends, "565" has no alpha.
    const Pixel halfRed{255, 0, 0, 128};
    auto layer = pixelLayer();
    layer->insertProp(quad(10, 10, 40, 40, solid(halfRed, FORMAT_8888)));
    layer->insertProp(quad(50, 10, 80, 40, solid(halfRed, FORMAT_565)));
    // A blue background tells the two formats apart: it shows through the blended quad and not
    // through the opaque one.
    Window::get().setClearColor(0, 0, 1, 1);
    frame({layer});
    // Alpha 128 of 255 leaves 128 of red and lets 127 of the blue through.
    EXPECT_TRUE(near(at(25, 25), {128, 0, 127}));
    EXPECT_TRUE(near(at(65, 25), {255, 0, 0}));
}

TEST_F(GLRendererTest, CapturedPngReadsBackAsTheFrame)
{
    // Red grows with x and green with y, so a mirrored, turned or channel-swapped picture would
    // not match.
    auto tex = texture(4, 4, [](int x, int y) { return Pixel{x * 60, y * 60, 200, 255}; });
    auto layer = pixelLayer();
    layer->insertProp(quad(5, 5, 105, 85, tex));
    auto faded = quad(50, 50, 150, 110, solid(WHITE));
    // The translucent quad adds blended pixels; the file must still hold alpha 255 there.
    faded->setColor(1, 1, 0, 0.5);
    faded->setPriority(1);
    layer->insertProp(faded);
    frame({layer});

    testing_support::TempDir dir;
    const std::string path = dir.file("frame.png");
    ASSERT_TRUE(Window::get().capture(path));
    auto bytes = testing_support::readFileBytes(path);
    auto img = decodeImage(bytes, "frame.png");
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, W);
    ASSERT_EQ(img->height, H);
    int differing = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Pixel want = at(x, y);
            // Rows are packed with four bytes per pixel, so pixel (2, 1) starts at byte (W + 2) ×
            // 4. The cast makes the product a size_t before it is used as an index.
            const std::uint8_t* p = &img->pixels[(static_cast<std::size_t>(y) * W + x) * 4];
            // The comparison is exact, without the tolerance of near(), because both sides hold
            // the same stored frame.
            if (p[0] != want.r || p[1] != want.g || p[2] != want.b || p[3] != 255)
                ++differing;
        }
    EXPECT_EQ(differing, 0) << "the file holds the frame, opaque";
}

TEST_F(GLRendererTest, TextureThatCannotBeUploadedDrawsAsTheEmptyImage)
{
    struct Case {
        const char* what;
        Image image;
    };
    Image oversized;
    oversized.width = 20000;
    oversized.height = 1;
    // The byte count matches the stated size, which leaves the width as the one thing wrong with
    // this image.
    oversized.pixels.assign(static_cast<std::size_t>(20000) * 4, 255);
    Image short_;
    short_.width = 8;
    short_.height = 8;
    // 8 × 8 texels at four bytes need 256 bytes; 16 are given, so an upload that trusted the size
    // would read past the end.
    short_.pixels.assign(16, 255);
    Case cases[] = {{"larger than the device takes", oversized}, {"fewer bytes than its size", short_}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A log of its own for each case, so the line checked below comes from this case's
        // texture.
        testing_support::PlatLogCapture log;
        auto bad = Texture::create();
        bad->load(c.image, FORMAT_8888);
        auto layer = pixelLayer();
        layer->insertProp(quad(10, 10, 50, 50, bad));
        auto good = quad(60, 10, 100, 50, solid(GREEN));
        layer->insertProp(good);
        Window::get().setClearColor(0, 0, 1, 1);
        frame({layer});
        EXPECT_TRUE(near(at(30, 30), BLUE)) << "nothing drawn where the bad texture is";
        EXPECT_TRUE(near(at(80, 30), GREEN)) << "the rest of the frame draws";
        EXPECT_TRUE(bad->uploadFailed());
        EXPECT_EQ(stats().uploadFailures, 1u);
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().find("empty image"), std::string::npos) << log.lines().back();

        // The failure is remembered on the texture: a second frame neither retries nor counts it,
        // and the quad stays undrawn.
        frame({layer});
        EXPECT_EQ(stats().uploadFailures, 0u) << "a failed upload is not tried every frame";
        EXPECT_TRUE(near(at(30, 30), BLUE));

        // A new image for the same object draws again.
        Image red;
        red.width = red.height = 1;
        red.pixels = {255, 0, 0, 255};
        // Loading into the same object clears the remembered failure; the quad keeps its texture
        // pointer and needs no change.
        bad->load(red, FORMAT_8888);
        frame({layer});
        EXPECT_FALSE(bad->uploadFailed());
        EXPECT_TRUE(near(at(30, 30), RED));
    }
}

TEST_F(GLRendererTest, TextureListSlotsDrawInOneBatch)
{
    // A quad-list deck whose regions name slots 1 and 2 of the prop's texture list.
    auto list = TextureList::create();
    // Slots are numbered from 1, and so are the regions, quads, pairs and lists of the deck below.
    list->reserve(3);
    list->setTexture(1, solid(RED));
    list->setTexture(2, solid(GREEN));
    list->setTexture(3, solid(BLUE));
    auto deck = QuadListDeck::create();
    deck->reserveUVRects(3);
    for (int i = 1; i <= 3; ++i) {
        deck->setUVRect(i, 0, 0, 1, 1);
        // Region i samples slot i, so a single quad list draws from three textures.
        deck->setUVSlot(i, i);
    }
    deck->reserveQuads(3);
    deck->setRect(1, 10, 10, 30, 30);
    deck->setRect(2, 40, 10, 60, 30);
    deck->setRect(3, 70, 10, 90, 30);
    deck->reservePairs(3);
    // The arguments are the pair, its region and its quad: pair 1 shows region 1 in quad 1.
    deck->setPair(1, 1, 1);
    deck->setPair(2, 2, 2);
    deck->setPair(3, 3, 3);
    deck->reserveLists(1);
    deck->setList(1, 1, 3);
    auto layer = pixelLayer();
    std::vector<std::shared_ptr<Prop>> props;
    for (int k = 0; k < 3; ++k) {
        auto p = Prop::create();
        p->setDeck(deck);
        // The texture list hangs on the prop here, and the three props share both the list and the
        // deck.
        p->setTextureList(list);
        p->setLoc(0, 30.0 * k);
        layer->insertProp(p);
        props.push_back(p);
    }
    frame({layer});
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(near(at(20, 20 + 30 * k), RED));
        EXPECT_TRUE(near(at(50, 20 + 30 * k), GREEN));
        EXPECT_TRUE(near(at(80, 20 + 30 * k), BLUE));
    }
    // Nine quads with three textures still make one batch, since the slot and not a texture change
    // selects the image.
    EXPECT_EQ(stats().batches, 1u) << "one draw for every prop on the list";

    // An empty slot draws nothing, and the others are unaffected.
    list->setTexture(2, nullptr);
    // Setting the slot to null changes the shared list, so the deck and the props need no update.
    frame({layer});
    EXPECT_TRUE(near(at(50, 20), BLACK));
    EXPECT_TRUE(near(at(80, 20), BLUE));
}

TEST_F(GLRendererTest, LongTextureListsSplitByUnitWindowInOrder)
{
    // 20 slots: more than the units bound at once. Regions alternate between slot 2 and slot 18,
    // overlapping, so the split must keep their order.
    auto list = TextureList::create();
    list->reserve(20);
    for (int i = 1; i <= 20; ++i)
        list->setTexture(i, solid(i == 18 ? GREEN : RED));
    auto deck = QuadListDeck::create();
    deck->reserveUVRects(2);
    deck->setUVRect(1, 0, 0, 1, 1);
    deck->setUVSlot(1, 2);
    deck->setUVRect(2, 0, 0, 1, 1);
    deck->setUVSlot(2, 18);
    deck->reserveQuads(3);
    deck->setRect(1, 10, 10, 50, 50);
    deck->setRect(2, 30, 30, 70, 70);
    deck->setRect(3, 50, 50, 90, 90);
    deck->reservePairs(3);
    deck->setPair(1, 1, 1);
    deck->setPair(2, 2, 2);
    // The third pair goes back to region 1, which makes the slot order 2, 18, 2.
    deck->setPair(3, 1, 3);
    deck->reserveLists(1);
    deck->setList(1, 1, 3);
    // This time the list belongs to the deck, and the prop carries none of its own.
    deck->setTextureList(list);
    auto p = Prop::create();
    p->setDeck(deck);
    auto layer = pixelLayer();
    layer->insertProp(p);
    frame({layer});
    EXPECT_TRUE(near(at(20, 20), RED));
    EXPECT_TRUE(near(at(40, 40), GREEN)) << "the second region over the first";
    EXPECT_TRUE(near(at(60, 60), RED)) << "the third over the second";
    // Joining the two draws from slot 2 would save a batch but put the third quad under the
    // second, and pixel (60, 60), which both cover, would turn green.
    EXPECT_EQ(stats().batches, 3u);
}

TEST_F(GLRendererTest, ScriptDrawingAndMeshesUseTheWhiteTexture)
{
    auto script = ScriptDeck::create();
    script->setRect(0, 0, W, H);
    script->setDrawCallback([](DrawContext& dc, int) {
        dc.setPenColor(0, 1, 0, 1);
        dc.fillRect(10, 10, 30, 30);
        dc.setPenColor(1, 0, 0, 1);
        // The width is centred on the line: at y = 20 a width of 4 covers rows 18 to 21, so 19 and
        // 21 are red and 23 is black.
        dc.setPenWidth(4);
        dc.drawLine({40, 20, 100, 20});
    });
    auto drawn = Prop::create();
    drawn->setDeck(script);
    auto mesh = MeshDeck::create();
    mesh->setPrimitive(MeshDeck::Primitive::Triangles);
    // Two triangles share the diagonal from (150, 60) to (110, 100) and fill a 40 × 40 square.
    // There is one colour for each of the six vertices.
    mesh->setVertices({110, 60, 150, 60, 110, 100, 150, 60, 150, 100, 110, 100},
                      {{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}});
    auto meshProp = Prop::create();
    meshProp->setDeck(mesh);
    // The prop's colour multiplies the vertex colours: opaque blue at alpha 0.5 over black gives
    // 128.
    meshProp->setColor(1, 1, 1, 0.5);
    auto layer = pixelLayer();
    layer->insertProp(drawn);
    layer->insertProp(meshProp);
    frame({layer});
    EXPECT_TRUE(near(at(20, 20), GREEN));
    EXPECT_TRUE(near(at(70, 19), RED));
    EXPECT_TRUE(near(at(70, 21), RED));
    EXPECT_TRUE(near(at(70, 23), BLACK)) << "a 4-pixel line";
    EXPECT_TRUE(near(at(130, 80), {0, 0, 128})) << "the mesh at half alpha";
}

TEST_F(GLRendererTest, GoneTexturesAreDeletedAtTheNextFrame)
{
    auto layer = pixelLayer();
    {
        auto p = quad(10, 10, 20, 20, solid(RED));
        layer->insertProp(p);
        frame({layer});
        EXPECT_EQ(stats().uploads, 1u);
        // The layer holds the prop too. Clearing it leaves p as the last holder, and the end of
        // the block then frees the prop together with its texture.
        layer->clear();
    }
    // The device texture outlives its Texture object until this frame, which deletes it and counts
    // the deletion.
    frame({layer});
    EXPECT_EQ(stats().deletions, 1u);
    EXPECT_TRUE(near(at(15, 15), BLACK));
}
