/*
 * Builds shader programs through ShaderManager, ShaderFactory and bare Shader objects, draws small
 * quads with them and reads pixels back to see which uniforms and textures reached the draw. Tests
 * with float offsets share offsetUniforms and offsetConfig, which feed the default AniPlayer
 * sources. Most expectations pair a pixel colour with the frame's batch or deletion count, so a
 * change in batching fails even when the picture stays right. A shader has to be built and set on
 * its prop before the frame call whose pixels are checked.
 */
#include "norva/factory/AniPlayer.h"
#include "norva/factory/ShaderFactory.h"
#include "norva/manager/ShaderManager.h"
#include "platform/Window.h"
#include "support/LogCapture.h"
#include "support/RenderFixture.h"
#include "support/Services.h"

#include <gtest/gtest.h>
#include <map>

using namespace plat;
using namespace render_test;
using norva::AniPlayer;
using norva::ShaderFactory;
using norva::ShaderManager;
using norva::Table;
using norva::Value;

namespace {

// The place in this list is the slot number a prop uses later: oR is slot 1, oG 2, oB 3 and oA 4.
// Reordering the pairs would make setShaderAttr(1, ...) change another channel.
norva::TablePtr offsetUniforms(double r, double g, double b, double a)
{
    return Table::list(
        {Table::list({"oR", r}), Table::list({"oG", g}), Table::list({"oB", b}), Table::list({"oA", a})});
}

norva::TablePtr offsetConfig()
{
    // Declares all four floats as zero, so a quad drawn with this config alone keeps its texture's
    // colour until setUniforms or a prop slot changes a value.
    return Table::record({{"v", AniPlayer::DEFAULT_VERTEX},
                          {"f", AniPlayer::DEFAULT_FRAGMENT},
                          {"u", offsetUniforms(0, 0, 0, 0)}});
}

class ShadersTest : public RenderTest {};

} // namespace

TEST_F(ShadersTest, BuiltInsBuildOnceAndDraw)
{
    ShaderManager& sm = ShaderManager::get();
    auto simple = sm.getShader("simpleColor");
    ASSERT_TRUE(simple);
    // The second request has to return the same object, not an equal one built anew.
    EXPECT_EQ(sm.getShader("simpleColor"), simple);
    auto grey = sm.getShader("grey");
    ASSERT_TRUE(grey);

    auto mesh = MeshDeck::create();
    mesh->setVertices({10, 10, 50, 10, 50, 50, 10, 50},
                      {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
    auto meshProp = Prop::create();
    meshProp->setDeck(mesh);
    meshProp->setShader(simple);
    // Half alpha over the black background turns the mesh's red 255 into 127.5, hence the 128
    // expected at (30, 30). It shows that the prop's colour reaches simpleColor as well as the
    // vertex colours.
    meshProp->setColor(1, 1, 1, 0.5);
    auto greyed = quad(60, 10, 100, 50, solid({255, 0, 0, 255}));
    greyed->setShader(grey);
    auto layer = pixelLayer();
    layer->insertProp(meshProp);
    layer->insertProp(greyed);
    frame({layer});
    EXPECT_TRUE(near(at(30, 30), {128, 0, 0}));
    // Pure red turns into three equal channels of 76, about 0.3 of 255. Without the shader the
    // pixel would stay (255, 0, 0).
    EXPECT_TRUE(near(at(80, 30), {76, 76, 76}));
}

TEST_F(ShadersTest, SourceThatDoesNotCompileGivesNothingAndTheDriversLog)
{
    testing_support::LogCapture log;
    // Only the vertex source is at fault here. The fragment source is the working default, so the
    // log must blame the vertex stage.
    auto bad = Table::record(
        {{"v", "void main() { gl_Position = undeclared; }"}, {"f", AniPlayer::DEFAULT_FRAGMENT}});
    EXPECT_FALSE(ShaderManager::get().createShader(bad, std::string("broken")));
    EXPECT_TRUE(log.contains("undeclared")) << "the info log names the fault";
    EXPECT_TRUE(log.contains("vertex stage"));
    // A failed build must leave no entry under its name in the manager's map.
    EXPECT_FALSE(ShaderManager::get().shaders.count("broken"));

    // Emptied so that the word looked for below can come only from the second build.
    log.clear();
    // Both stages compile, since a function with another name is valid GLSL. The missing main is
    // found only when the program is linked, which reaches the other failure path.
    auto unlinked = Table::record(
        {{"v", AniPlayer::DEFAULT_VERTEX}, {"f", "void notMain() { gl_FragColor = vec4(1.0); }"}});
    EXPECT_FALSE(ShaderManager::get().createShader(unlinked, std::string("unlinked")));
    EXPECT_TRUE(log.contains("link")) << "a link failure is reported as one";
}

TEST_F(ShadersTest, FloatUniformsTravelPerVertexAndThePropsSlotWins)
{
    ShaderManager& sm = ShaderManager::get();
    auto shader = sm.createShader(offsetConfig(), std::string("offset"));
    ASSERT_TRUE(shader);
    // The shader's own values, as the toolkit's setUniforms leaves them: oR 0.5, oB 0.25.
    ShaderFactory::get().setUniforms(shader, offsetUniforms(0.5, 0, 0.25, 0));

    auto grey = solid({128, 128, 128, 255});
    auto layer = pixelLayer();
    auto own = quad(10, 10, 40, 40, grey);
    own->setShader(shader);
    // One slot for each of the four floats. Slot 1 is the only one given a value, so the other
    // three must fall back to the shader's own.
    own->reserveAttrs(4);
    own->setShaderAttr(1, 0.25);
    auto shared = quad(50, 10, 80, 40, grey);
    shared->setShader(shader);
    auto plain = quad(90, 10, 120, 40, grey);
    layer->insertProp(own);
    layer->insertProp(shared);
    frame({layer});
    // 128 + 0.25 * 255 is about 191 in red from the prop's slot and in blue from the shader. Had
    // the shader's oR of 0.5 won, red would be clamped to 255 as in the next check.
    EXPECT_TRUE(near(at(25, 25), {191, 128, 191})) << "oR from the prop, oB from the shader";
    EXPECT_TRUE(near(at(65, 25), {255, 128, 191})) << "both from the shader";
    // Values held in real GL uniforms would need a separate draw for each prop. Carried per
    // vertex, they let both quads stay in one batch.
    EXPECT_EQ(stats().batches, 1u) << "different slot values share a draw";

    // This quad joins the layer only now, so it can't disturb the batch count taken above. It must
    // keep 128 in each channel although its neighbours in the same frame use the offsets.
    layer->insertProp(plain);
    plain->setPriority(5);
    frame({layer});
    EXPECT_TRUE(near(at(105, 25), {128, 128, 128})) << "without the shader";
}

TEST_F(ShadersTest, FactoryShaderTakesItsFloatsAfterItWasBuilt)
{
    // The factory builds before any uniform is declared; the first setUniforms declares them,
    // and the program is linked again with the floats bound to their attribute locations.
    std::map<std::string, std::string> files = {{"norva/shader/offset.v", AniPlayer::DEFAULT_VERTEX},
                                                {"norva/shader/offset.f", AniPlayer::DEFAULT_FRAGMENT}};
    int reads = 0;
    // Serves the sources from the map and counts each request, found or not. A path missing from
    // the map yields nullopt, so a wrongly built path can't fall through to a real file.
    norva::shaderSeams().readFile = [&](const std::string& path) -> std::optional<std::string> {
        ++reads;
        auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    auto shader = ShaderFactory::get().createShader("offset");
    ASSERT_TRUE(shader);
    // The flag stays true until the first setUniforms call, which clears it once the floats are
    // declared.
    EXPECT_TRUE(shader->isNewShader);
    ShaderFactory::get().setUniforms(shader, offsetUniforms(0, 0.5, 0, 0));
    EXPECT_FALSE(shader->isNewShader);

    auto p = quad(10, 10, 40, 40, solid({128, 128, 128, 255}));
    p->setShader(shader);
    auto layer = pixelLayer();
    layer->insertProp(p);
    frame({layer});
    EXPECT_TRUE(near(at(25, 25), {128, 255, 128}));

    // The whole set is replaced: oG returns to 0 and oB becomes 0.5. Green dropping back from 255
    // to 128 shows that offsets don't add up over calls.
    ShaderFactory::get().setUniforms(shader, offsetUniforms(0, 0, 0.5, 0));
    frame({layer});
    EXPECT_TRUE(near(at(25, 25), {128, 128, 255})) << "a later take only sets the values";
    EXPECT_TRUE(ShaderFactory::get().createShader("offset"));
    // The two reads are the .v and the .f source. Asking for the same name again must not raise
    // the count.
    EXPECT_EQ(reads, 2) << "each source file is read once";
}

TEST_F(ShadersTest, DeclaredSamplersReadTheirListSlots)
{
    // The texture times its mask, sampled at the same coordinate on units 1 and 2.
    auto shader = Shader::create();
    // Room for both samplers is reserved first, then each is declared with its index, its GLSL
    // name and its unit, all before load builds the program.
    shader->reserveUniforms(2);
    shader->declareUniformSampler(1, "sampler0", 1);
    shader->declareUniformSampler(2, "sampler1", 2);
    ASSERT_TRUE(shader->load(R"(
attribute vec4 position;
attribute vec2 uv;
attribute vec4 color;
varying vec2 vUV;
varying vec2 vMaskUV;
void main() { gl_Position = position; vUV = uv; vMaskUV = uv; }
)",
                             R"(
uniform sampler2D sampler0;
uniform sampler2D sampler1;
varying vec2 vUV;
varying vec2 vMaskUV;
void main() { gl_FragColor = texture2D(sampler0, vUV) * texture2D(sampler1, vMaskUV); }
)"));
    auto list = TextureList::create();
    list->reserve(2);
    list->setTexture(1, solid({255, 128, 0, 255}));
    // A mask two texels wide, white on the left and fully clear on the right. On the quad from x
    // 10 to 50 the halves meet at x 30, so the checks at 20 and 40 fall near the middle of each
    // texel.
    list->setTexture(2, texture(2, 1, [](int x, int) {
                         return x == 0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0};
                     }));
    auto deck = QuadDeck::create();
    deck->setRect(10, 10, 50, 50);
    deck->setTextureList(list);
    auto p = Prop::create();
    p->setDeck(deck);
    p->setShader(shader);
    auto layer = pixelLayer();
    layer->insertProp(p);
    // Blue occurs in neither texture product, so a blue pixel can only be background seen through
    // a transparent result. Opaque black would fail the check.
    Window::get().setClearColor(0, 0, 1, 1);
    frame({layer});
    EXPECT_TRUE(near(at(20, 30), {255, 128, 0})) << "under the opaque half of the mask";
    EXPECT_TRUE(near(at(40, 30), {0, 0, 255})) << "under the clear half";
}

TEST_F(ShadersTest, SamplerWithoutATextureOfItsDrawReadsTheEmptyImage)
{
    // A texture times its mask, where the draw only brings the texture: the mask reads the
    // empty image, never a texture an earlier draw left on its unit.
    auto mask = Shader::create();
    mask->reserveUniforms(2);
    mask->declareUniformSampler(1, "sampler0", 1);
    mask->declareUniformSampler(2, "sampler1", 2);
    ASSERT_TRUE(mask->load(R"(
attribute vec4 position;
attribute vec2 uv;
varying vec2 vUV;
void main() { gl_Position = position; vUV = uv; }
)",
                           R"(
uniform sampler2D sampler0;
uniform sampler2D sampler1;
varying vec2 vUV;
void main() { gl_FragColor = texture2D(sampler0, vUV) * texture2D(sampler1, vUV); }
)"));
    // The two ways a draw can bring a single texture. Both must leave the mask's sampler with the
    // empty image.
    struct Case {
        const char* what;
        bool asList;
    };
    for (const Case& c : {Case{"a one-slot texture list", true}, Case{"a plain texture", false}}) {
        SCOPED_TRACE(c.what);
        // Drawn first with the renderer's own program, it leaves white on unit 2.
        auto before = TextureList::create();
        before->reserve(2);
        before->setTexture(1, solid({255, 0, 0, 255}));
        // If this white stayed bound for the next prop, the mask would multiply by one and the
        // pixel at (30, 30) would be orange instead of blue.
        before->setTexture(2, solid({255, 255, 255, 255}));
        auto beforeDeck = QuadDeck::create();
        beforeDeck->setRect(60, 10, 100, 50);
        beforeDeck->setTextureList(before);
        auto first = Prop::create();
        first->setDeck(beforeDeck);

        auto orange = solid({255, 128, 0, 255});
        std::shared_ptr<Prop> masked;
        if (c.asList) {
            auto list = TextureList::create();
            // The list ends at slot 1, so sampler1, which is declared for unit 2, finds no texture
            // in this draw.
            list->reserve(1);
            list->setTexture(1, orange);
            auto deck = QuadDeck::create();
            deck->setRect(10, 10, 50, 50);
            deck->setTextureList(list);
            masked = Prop::create();
            masked->setDeck(deck);
        } else {
            masked = quad(10, 10, 50, 50, orange);
        }
        masked->setShader(mask);
        auto layer = pixelLayer();
        // Goes in ahead of the masked prop, because the test needs white on unit 2 before the
        // masked draw starts.
        layer->insertProp(first);
        layer->insertProp(masked);
        Window::get().setClearColor(0, 0, 1, 1);
        frame({layer});
        EXPECT_TRUE(near(at(80, 30), {255, 0, 0}));
        EXPECT_TRUE(near(at(30, 30), {0, 0, 255})) << "the empty mask lets the background through";
    }
}

TEST_F(ShadersTest, OneSamplerShaderOnATextureListSplitsBySlot)
{
    auto shader = ShaderManager::get().getShader("grey");
    ASSERT_TRUE(shader);
    auto list = TextureList::create();
    list->reserve(2);
    list->setTexture(1, solid({255, 0, 0, 255}));
    list->setTexture(2, solid({0, 0, 255, 255}));
    auto deck = QuadListDeck::create();
    deck->reserveUVRects(2);
    deck->setUVRect(1, 0, 0, 1, 1);
    deck->setUVRect(2, 0, 0, 1, 1);
    // Only the second UV rectangle is moved to list slot 2. The first is left on its default,
    // which the red-derived 76 below shows to be slot 1.
    deck->setUVSlot(2, 2);
    deck->reserveQuads(2);
    deck->setRect(1, 10, 10, 30, 30);
    deck->setRect(2, 40, 10, 60, 30);
    deck->reservePairs(2);
    // Pair n joins UV rectangle n with quad n, and the list below spans both pairs, so one prop
    // draws two quads from two textures.
    deck->setPair(1, 1, 1);
    deck->setPair(2, 2, 2);
    deck->reserveLists(1);
    deck->setList(1, 1, 2);
    deck->setTextureList(list);
    auto p = Prop::create();
    p->setDeck(deck);
    p->setShader(shader);
    auto layer = pixelLayer();
    layer->insertProp(p);
    frame({layer});
    EXPECT_TRUE(near(at(20, 20), {76, 76, 76}));
    EXPECT_TRUE(near(at(50, 20), {29, 29, 29}));
    // The shader has one sampler, so it can't choose between list slots within a draw. The change
    // from slot 1 to slot 2 has to start a second batch.
    EXPECT_EQ(stats().batches, 2u);
}

TEST_F(ShadersTest, GoneShaderProgramIsDeletedAtTheNextFrame)
{
    auto layer = pixelLayer();
    // Drawn before the shader exists, so the frame after the block is the first one that can
    // delete its program.
    frame({layer});
    {
        auto shader = ShaderManager::get().createShader(offsetConfig(), std::string("short-lived"));
        ASSERT_TRUE(shader);
        // Replaces the manager that registered the shader under its name, while the end of the
        // block drops the local reference. Keeping either one alive could keep the program from
        // being deleted.
        testing_support::renewService("ShaderManager");
    }
    frame({layer});
    EXPECT_EQ(stats().deletions, 1u);
}
