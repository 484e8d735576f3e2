/*
 * Builds shaders from in-memory sources on a fake backend and checks how their uniforms are
 * declared and later set. The factory turns a name into two paths, reads them through a
 * replaceable file function and remembers the outcome, so the fixture counts reads to tell a
 * remembered source from a fresh one. Uniform lists are tables of name and value pairs, in which
 * position matters more than name once a shader has been declared.
 */
#include "norva/factory/ShaderFactory.h"
#include "norva/globals/Globals.h"
#include "norva/manager/ShaderManager.h"
#include "support/FakeShaderBackend.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

using namespace norva;
using testing_support::FakeShaderBackend;
using testing_support::FakeShaderBackendScope;
using testing_support::LogCapture;

namespace {

// Swaps the file function for a lookup in files and puts the seams back after each test, so the
// replacement does not reach into others.
class ShaderFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetShaderSeams();
        shaderSeams().readFile = [this](const std::string& path) -> std::optional<std::string> {
            // Counted before the lookup, so asking for a missing file counts as a read.
            ++reads[path];
            // The map is searched at call time, so a test may add sources after SetUp and before
            // it asks for the shader.
            auto it = files.find(path);
            return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    }
    void TearDown() override
    {
        resetShaderSeams();
    }
    // Builds a list of two-element lists, name first, in the order given; setUniforms depends on
    // that order.
    static TablePtr pairs(std::initializer_list<std::pair<const char*, double>> entries)
    {
        auto t = Table::make();
        for (const auto& [n, v] : entries)
            t->push(Table::list({n, v}));
        return t;
    }

    FakeShaderBackendScope fake;
    std::map<std::string, std::string> files = {{"norva/shader/glow.v", "void main() {}"},
                                                {"norva/shader/glow.f", "void main() {}"}};
    std::map<std::string, int> reads;
};

} // namespace

TEST_F(ShaderFactoryTest, ShaderComesFromTheTwoSourcesOfItsNameInTheShaderFolder)
{
    EXPECT_EQ(RES_DIR, "norva/");
    auto s = ShaderFactory::get().createShader("glow");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "glow");
    EXPECT_TRUE(s->isNewShader);
    EXPECT_EQ(s->uniformCount(), 0u);
    auto other = ShaderFactory::get().createShader("glow");
    ASSERT_TRUE(other);
    EXPECT_NE(other, s) << "a new shader per call";
    // Two shaders were built, yet each source was read once. The counts start at zero with the
    // fixture, so 1 also means that the source was not remembered from before.
    EXPECT_EQ(reads["norva/shader/glow.v"], 1) << "sources are read once per run";
    EXPECT_EQ(reads["norva/shader/glow.f"], 1);
    EXPECT_EQ(*ShaderFactory::get().getShaderFile_("norva/shader/glow.v").str, "void main() {}");
}

TEST_F(ShaderFactoryTest, MissingOrBadSourcesGiveNothing)
{
    struct Case {
        const char* what;
        std::string name;
        const char* logged;
    };
    // Only the vertex half exists, so the message must name the missing .f path.
    files["norva/shader/half.v"] = "void main() {}";
    files["norva/shader/broken.v"] = std::string("void main() {} ") + FakeShaderBackend::FAIL_MARK;
    files["norva/shader/broken.f"] = "void main() {}";
    const Case cases[] = {
        {"no sources", "absent", "norva/shader/absent.v"},
        {"no fragment source", "half", "norva/shader/half.f"},
        {"the empty name of a plain pool take", "", "bad shader name:"},
        {"a name leaving the folder", "../../etc/passwd", "bad shader name:"},
        {"sources that do not build", "broken", FakeShaderBackend::FAKE_LOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a message from an earlier name cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(ShaderFactory::get().createShader(c.name));
        EXPECT_TRUE(log.contains(c.logged));
    }
    // Asks a second time, so the count of 1 below shows that the failure itself was remembered.
    EXPECT_FALSE(ShaderFactory::get().createShader("absent"));
    EXPECT_EQ(reads["norva/shader/absent.v"], 1) << "a missing file is remembered like any other";
    EXPECT_FALSE(ShaderFactory::get().getShaderFile_("norva/shader/absent.v").str);
    EXPECT_EQ(reads.count("../../etc/passwd.v"), 0u);
}

TEST_F(ShaderFactoryTest, SetUniformsDeclaresOnTheFirstTakeAndSetsOnLaterOnes)
{
    auto s = ShaderFactory::get().createShader("glow");
    ASSERT_TRUE(s);
    // The first call on a new shader reserves one uniform per entry, numbered from 1, and clears
    // isNewShader; that flag separates declaring from setting.
    ShaderFactory::get().setUniforms(s, pairs({{"strength", 0.5}, {"phase", 2}}));
    EXPECT_FALSE(s->isNewShader);
    ASSERT_EQ(s->uniformCount(), 2u);
    EXPECT_EQ(s->uniform(1)->name, "strength");
    EXPECT_EQ(s->uniform(2)->value, 2);

    // Values go by position: 0.25 reaches "strength" and 7 reaches "phase", whatever names the
    // list carries. Callers must therefore keep the order of the first call.
    ShaderFactory::get().setUniforms(s, pairs({{"ignored", 0.25}, {"names", 7}}));
    EXPECT_EQ(s->uniform(1)->name, "strength") << "later takes only set values";
    EXPECT_EQ(s->uniform(1)->value, 0.25);
    EXPECT_EQ(s->uniform(2)->value, 7);

    ShaderFactory::get().setUniforms(s, nullptr);
    EXPECT_EQ(s->uniformCount(), 0u) << "without a list no uniforms are reserved";
    EXPECT_EQ(s->vertexAttributes()[2], "color");
    // A null shader has to be tolerated; returning without a crash is the whole check.
    ShaderFactory::get().setUniforms(nullptr, pairs({{"x", 1}}));
}

TEST_F(ShaderFactoryTest, MalformedUniformEntriesAreLoggedAndLeftUndeclared)
{
    auto s = ShaderFactory::get().createShader("glow");
    ASSERT_TRUE(s);
    auto list = Table::make();
    list->push(Table::list({"ok", 1}));
    // One entry is no list at all, and the next has a number where its name belongs.
    list->push(Value(5));
    list->push(Table::list({3, 4}));
    // Starts after the shader is made, so the two lines counted below come from setUniforms alone.
    LogCapture log;
    ShaderFactory::get().setUniforms(s, list);
    // Bad entries keep their places as kind None, so the entries after them would not shift to
    // other positions.
    ASSERT_EQ(s->uniformCount(), 3u);
    EXPECT_EQ(s->uniform(1)->kind, plat::UniformKind::Float);
    EXPECT_EQ(s->uniform(2)->kind, plat::UniformKind::None);
    EXPECT_EQ(s->uniform(3)->kind, plat::UniformKind::None);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(ShaderFactoryTest, PoolCreatorMakesAShaderOfTheSubKey)
{
    auto obj = ShaderFactory::createForPool("glow");
    // The pool creator returns a general object, so the cast proves that a shader is behind it.
    auto s = std::dynamic_pointer_cast<plat::Shader>(obj);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "glow");
}
