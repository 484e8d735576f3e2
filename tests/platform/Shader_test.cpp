/*
 * Runs Shader against a fake back end that counts builds and relinks and keeps the last program
 * description and the released programs. The first tests follow a shader from its declarations
 * through load and prepare to its release. The last one draws a prop through DrawListBuilder and
 * reads the float slots off the vertices. Where a test has a fake, it must be installed before
 * load is called.
 */
#include "platform/DrawListBuilder.h"
#include "platform/Layer.h"
#include "platform/Shader.h"
#include "support/ActionRootScope.h"
#include "support/FakeShaderBackend.h"

#include <gtest/gtest.h>

using namespace plat;
using testing_support::FakeShaderBackend;
using testing_support::FakeShaderBackendScope;

namespace {

// Gives -1 for an unknown name, so a test can also check that a name was not bound.
int locationOf(const ShaderProgramDesc& d, const std::string& name)
{
    for (const auto& [n, loc] : d.attributes)
        if (n == name)
            return loc;
    return -1;
}

} // namespace

TEST(Shader, LoadBindsTheAttributesAndDeclaredFloatsToFixedLocations)
{
    FakeShaderBackendScope fake;
    auto s = Shader::create();
    s->reserveUniforms(3);
    s->declareUniformFloat(1, "oR", 0.5);
    s->declareUniformSampler(2, "mask", 2);
    s->declareUniformFloat(3, "oB");
    s->setVertexAttribute(1, "pos");
    ASSERT_TRUE(s->load("void main() {}", "void main() {}"));
    EXPECT_EQ(locationOf(fake->last, "pos"), POSITION_LOCATION);
    EXPECT_EQ(locationOf(fake->last, "uv"), UV_LOCATION);
    EXPECT_EQ(locationOf(fake->last, "color"), COLOR_LOCATION);
    // A float's location is the first float location plus its uniform number less one. The sampler
    // at 2 keeps its place in that count, so uniform 3 lands on +2, not +1.
    EXPECT_EQ(locationOf(fake->last, "oR"), FLOAT_ATTR_LOCATION) << "uniform 1 is slot 1";
    EXPECT_EQ(locationOf(fake->last, "oB"), FLOAT_ATTR_LOCATION + 2) << "uniform 3 is slot 3";
    EXPECT_EQ(locationOf(fake->last, "mask"), -1) << "samplers are not attributes";
    EXPECT_NE(fake->last.vertex.find("#version 330 core"), std::string::npos)
        << "classic sources get the prelude";
    EXPECT_EQ(s->attrDefault(1), 0.5f);
    EXPECT_EQ(s->attrDefault(2), std::nullopt);
    EXPECT_TRUE(s->declaresSamplers());
    EXPECT_FALSE(s->setUniform(2, 1)) << "only floats take values";
}

TEST(Shader, DeclaringFloatsAfterLoadingLinksAgainOnce)
{
    FakeShaderBackendScope fake;
    auto s = Shader::create();
    // Both sources bring their own #version line here, unlike the bare ones in the test above.
    ASSERT_TRUE(s->load("#version 330 core\nvoid main() {}", "#version 330 core\nvoid main() {}"));
    EXPECT_TRUE(s->prepare());
    EXPECT_EQ(fake->relinks, 0);

    s->reserveUniforms(2);
    s->declareUniformFloat(1, "oR");
    s->declareUniformFloat(2, "oG");
    EXPECT_TRUE(s->prepare());
    // Two new floats, yet one link serves both.
    EXPECT_EQ(fake->relinks, 1);
    EXPECT_EQ(locationOf(fake->last, "oG"), FLOAT_ATTR_LOCATION + 1);
    EXPECT_TRUE(s->prepare());
    EXPECT_EQ(fake->relinks, 1) << "nothing changed since";

    s->setUniform(1, 0.25);
    s->setVertexAttribute(1, "position");
    EXPECT_TRUE(s->prepare());
    EXPECT_EQ(fake->relinks, 1) << "values and unchanged names need no link";
    EXPECT_EQ(fake->builds, 1);
}

TEST(Shader, FailedBuildLeavesItUnloadedWithTheDriversLog)
{
    testing_support::PlatLogCapture log;
    {
        FakeShaderBackendScope fake;
        auto s = Shader::create();
        EXPECT_FALSE(
            s->load(std::string("void main() {} ") + FakeShaderBackend::FAIL_MARK, "void main() {}"));
        EXPECT_FALSE(s->isLoaded());
        EXPECT_FALSE(s->prepare());
        // One line in all: the prepare after the failed load must not log the failure again.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(FakeShaderBackend::FAKE_LOG), std::string::npos);

        fake->isProgrammable = false;
        EXPECT_FALSE(s->load("void main() {}", "void main() {}"));
        // The count is still 1 from the failed build above, which counts as a build too.
        EXPECT_EQ(fake->builds, 1) << "nothing is built where nothing is programmable";
    }
    auto orphan = Shader::create();
    EXPECT_FALSE(orphan->load("void main() {}", "void main() {}")) << "no back end at all";
}

TEST(Shader, ProgramGoesBackToTheBackEndThatBuiltIt)
{
    FakeShaderBackendScope first;
    auto s = Shader::create();
    ASSERT_TRUE(s->load("void main() {}", "void main() {}"));
    // Kept now, since the shader is gone by the time the release is checked.
    unsigned program = s->program();
    {
        FakeShaderBackendScope second;
        // Destroys the shader while the second back end is installed. The program number belongs
        // to the first one and would mean nothing, or another program, to the second.
        s.reset();
        EXPECT_TRUE(second->released.empty());
    }
    ASSERT_EQ(first->released.size(), 1u);
    EXPECT_EQ(first->released[0], program);
}

TEST(Shader, EachVertexCarriesThePropsSlotElseTheShadersValueElseZero)
{
    FakeShaderBackendScope fake;
    auto shader = Shader::create();
    shader->reserveUniforms(3);
    shader->declareUniformFloat(1, "oR", 0.1);
    shader->declareUniformFloat(2, "oG", 0.2);
    shader->declareUniformSampler(3, "mask", 2);
    shader->setUniform(2, 0.7);

    auto layer = Layer::create();
    auto vp = Viewport::create();
    vp->setSize(100, 100);
    vp->setScale(100, -100);
    vp->setOffset(-1, 1);
    layer->setViewport(vp);
    auto deck = QuadDeck::create();
    deck->setRect(0, 0, 10, 10);
    auto p = Prop::create();
    p->setDeck(deck);
    p->setShader(shader);
    // Four slots for a shader with three uniforms, so slot 4 has no uniform behind it.
    p->reserveAttrs(4);
    p->setShaderAttr(2, -0.5);
    p->setShaderAttr(4, 3);
    layer->insertProp(p);
    DrawList list;
    DrawListBuilder().build({{layer, nullptr}}, list, 100, 100);
    ASSERT_EQ(list.vertices.size(), 4u);
    const DrawVertex& v = list.vertices[0];
    EXPECT_FLOAT_EQ(v.attr[0], 0.1f) << "the declared default";
    EXPECT_FLOAT_EQ(v.attr[1], -0.5f) << "the prop's own value over the shader's";
    EXPECT_FLOAT_EQ(v.attr[2], 0.0f) << "a sampler carries nothing";
    EXPECT_FLOAT_EQ(v.attr[3], 3.0f) << "a prop value without a uniform still travels";

    p->setShaderAttr(2, 0);
    // Drops the prop's slots, the 0 just set included. Had slot 2 stayed, its 0 would have won and
    // attr[1] would read 0 instead of 0.7.
    p->reserveAttrs(0);
    DrawListBuilder().build({{layer, nullptr}}, list, 100, 100);
    EXPECT_FLOAT_EQ(list.vertices[0].attr[1], 0.7f) << "the value set on the shader";
}
