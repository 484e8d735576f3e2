/*
 * Checks how ShaderManager makes, caches and refuses shader programs, with a fake backend standing
 * in for the real build and counting its builds. The tests reach the manager through get() and ask
 * for a shader by built-in name, by configuration record or by configuration file. They then
 * compare the returned handle with the shaders map, the build count, the read counts and the
 * captured log. The file readers are replaced through shaderSeams(), which outlives a single test,
 * so the fixture resets it before and after the test body.
 */
#include "norva/factory/ShaderFactory.h"
#include "norva/manager/ShaderManager.h"
#include "support/FakeShaderBackend.h"
#include "support/LogCapture.h"
#include "support/Services.h"

#include <gtest/gtest.h>
#include <map>

using namespace norva;
using testing_support::FakeShaderBackend;
using testing_support::FakeShaderBackendScope;
using testing_support::LogCapture;

namespace {

// The reader installed by serve() captures this fixture and uses reads and m_files, so the seams
// have to be reset before the fixture is destroyed.
class ShaderManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start from the default readers, whatever an earlier test in the same process installed.
        resetShaderSeams();
    }
    void TearDown() override
    {
        // A reader installed by a test may hold references to the fixture or to locals of the test
        // body. Dropping it here keeps later code from calling into objects that are gone.
        resetShaderSeams();
    }
    // Files served from memory, counting the reads.
    void serve(std::map<std::string, std::string> files)
    {
        m_files = std::move(files);
        shaderSeams().readFile = [this](const std::string& path) -> std::optional<std::string> {
            // The read is counted before the lookup, so a path that is not served still counts.
            // The missing-source case relies on this to see one attempt for a file that does not
            // exist.
            ++reads[path];
            auto it = m_files.find(path);
            return it == m_files.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
    }
    // Builds a record with the keys v, f and u that createShader reads. An argument left as a
    // default Value is nil, which is how the tests express a missing source or no uniform list.
    static TablePtr config(Value v, Value f, Value u = Value())
    {
        auto t = Table::make();
        t->set("v", v);
        t->set("f", f);
        t->set("u", u);
        return t;
    }

    FakeShaderBackendScope fake;
    std::map<std::string, int> reads;
    std::map<std::string, std::string> m_files;
};

// Searches the attributes of a program description by name and gives the location of the first
// match, or -1 when the name was not declared.
int locationOf(const plat::ShaderProgramDesc& d, const std::string& name)
{
    for (const auto& [n, loc] : d.attributes)
        if (n == name)
            return loc;
    return -1;
}

} // namespace

TEST_F(ShaderManagerTest, BuiltInsAreMadeOnceFromThePackagedSources)
{
    ShaderManager& sm = ShaderManager::get();
    auto simple = sm.getShader("simpleColor");
    ASSERT_TRUE(simple) << "the sources are staged under norva/shader/";
    // The plain name and the constant lead to the same cached program, which is why the build
    // count below stays at 1 after two requests. That count also needs a manager with nothing
    // cached when the test starts.
    EXPECT_EQ(sm.getShader(ShaderManager::BASIC_COLOR_SHADER), simple);
    EXPECT_EQ(fake->builds, 1);
    // The count is asserted first because uniform() is dereferenced right after. Uniform indices
    // start at 1, so a count of 2 means indices 1 and 2.
    ASSERT_EQ(simple->uniformCount(), 2u);
    EXPECT_EQ(simple->uniform(1)->name, "transform");
    EXPECT_EQ(simple->uniform(1)->kind, plat::UniformKind::WorldViewProj);
    EXPECT_EQ(simple->uniform(2)->name, "ucolor");
    EXPECT_EQ(simple->uniform(2)->kind, plat::UniformKind::PenColor);
    EXPECT_EQ(locationOf(fake->last, "position"), plat::POSITION_LOCATION);
    EXPECT_EQ(locationOf(fake->last, "uv"), plat::UV_LOCATION);
    EXPECT_EQ(locationOf(fake->last, "color"), plat::COLOR_LOCATION);

    auto grey = sm.getShader("grey");
    ASSERT_TRUE(grey);
    EXPECT_NE(grey, simple);
    // fake->last describes the latest build, so at this point it holds the grey program and no
    // longer the simple one.
    EXPECT_NE(fake->last.fragment.find("dot("), std::string::npos) << "the grey fragment source";
}

TEST_F(ShaderManagerTest, NothingProgrammableGivesNothingAndIsAskedAgain)
{
    fake->isProgrammable = false;
    int dataReads = 0;
    // The counter is a local captured by reference. The fixture's TearDown removes this reader
    // once the body has returned.
    shaderSeams().readDataFile = [&](const std::string&) {
        ++dataReads;
        return config("v", "f");
    };
    ShaderManager& sm = ShaderManager::get();
    EXPECT_FALSE(sm.getShader("simpleColor"));
    EXPECT_FALSE(sm.getShaderFromFile("fx/glow"));
    // The check for a programmable device comes before the configuration file is read, so an
    // unusable device costs no file access.
    EXPECT_EQ(dataReads, 0);
    // An unprogrammable device leaves no entry at all, not even a remembered failure. That is what
    // lets the same two names succeed below once the device becomes programmable, unlike a
    // built-in whose source fails.
    EXPECT_TRUE(sm.shaders.empty());

    fake->isProgrammable = true;
    EXPECT_TRUE(sm.getShader("simpleColor"));
    EXPECT_TRUE(sm.getShaderFromFile("fx/glow"));
}

TEST_F(ShaderManagerTest, BuiltInThatFailsIsLoggedOnceAndNotTriedAgain)
{
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;
        int builds;
    };
    // The builds field tells how far each failure gets. A bad source is read and handed to the
    // backend, giving 1 build, while a missing vertex file stops the work before the backend,
    // giving 0.
    const Case cases[] = {
        {"a source that does not build",
         {{"norva/shader/shader_simple.vsh", std::string("void main() {} ") + FakeShaderBackend::FAIL_MARK},
          {"norva/shader/shader_simple.fsh", "void main() {}"}},
         1},
        {"a missing source", {{"norva/shader/shader_simple.fsh", "void main() {}"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The manager remembers a failed built-in, so each case needs a new one. Otherwise the
        // second case would be answered from the first case's failure and would read nothing.
        testing_support::renewService("ShaderManager");
        // The fake and the read counter last for the whole test, so they are cleared by hand for
        // each case.
        fake->builds = 0;
        reads.clear();
        serve(c.files);
        LogCapture log;
        EXPECT_FALSE(ShaderManager::get().getShader("simpleColor"));
        // The number of lines a failure writes is left open, with at least one required. Only
        // growth after this point would show that a repeat request logs again.
        const std::size_t lines = log.lines().size();
        EXPECT_GE(lines, 1u);
        EXPECT_FALSE(ShaderManager::get().getShader("simpleColor"));
        EXPECT_FALSE(ShaderManager::get().simpleColor());
        EXPECT_EQ(log.lines().size(), lines) << "logged once";
        EXPECT_EQ(fake->builds, c.builds);
        // Three requests, two by name and one through simpleColor(), lead to a single read of the
        // vertex file. This holds for the absent file too, because serve() counts the attempt.
        EXPECT_EQ(reads["norva/shader/shader_simple.vsh"], 1);
    }
}

TEST_F(ShaderManagerTest, ConfiguredShadersAreCachedByNameWhateverTheirRecord)
{
    ShaderManager& sm = ShaderManager::get();
    auto first = sm.createShader(config("void main() {}", "void main() {}"), std::string("fx"));
    ASSERT_TRUE(first);
    // Different sources and a uniform k are passed under the cached name fx. The old handle comes
    // back with 0 uniforms, so the new record was not used at all.
    auto again =
        sm.createShader(config("other", "other", Table::list({Table::list({"k", 1})})), std::string("fx"));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->uniformCount(), 0u);

    auto unnamed = sm.createShader(config("void main() {}", "void main() {}"));
    ASSERT_TRUE(unnamed);
    EXPECT_NE(unnamed, first);
    // A shader created without a name is stored under _default, so all unnamed requests share one
    // entry.
    EXPECT_EQ(sm.shaders.at("_default"), unnamed);
    EXPECT_EQ(sm.createShader(nullptr), unnamed) << "the record is not looked at once cached";
    // Four createShader calls made two programs, one for fx and one for _default. The other two
    // calls were answered from the cache.
    EXPECT_EQ(fake->builds, 2);
}

TEST_F(ShaderManagerTest, UniformListDeclaresFloatsInOrder)
{
    ShaderManager& sm = ShaderManager::get();
    // The uniform list here is present but empty, which is a different input from the nil that
    // config() passes by default.
    auto none =
        sm.createShader(config("void main() {}", "void main() {}", Table::make()), std::string("none"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->uniformCount(), 0u) << "an empty list declares nothing";
    // With no uniforms declared the program still has three attributes, so float attributes come
    // on top of these.
    EXPECT_EQ(fake->last.attributes.size(), 3u);

    // Each entry is a pair of name and default value, and its place in the list fixes both its
    // index and its location. oG is second, so uniform(2) has the default 0.5, and oA is fourth,
    // so its location is FLOAT_ATTR_LOCATION + 3.
    auto u = Table::list(
        {Table::list({"oR", 0}), Table::list({"oG", 0.5}), Table::list({"oB", 0}), Table::list({"oA", 0})});
    auto offset =
        sm.createShader(config("void main() {}", "void main() {}", u), std::string("AniPlayer_Default"));
    ASSERT_TRUE(offset);
    ASSERT_EQ(offset->uniformCount(), 4u);
    EXPECT_EQ(offset->uniform(2)->name, "oG");
    EXPECT_EQ(offset->uniform(2)->kind, plat::UniformKind::Float);
    EXPECT_EQ(offset->attrDefault(2), 0.5f);
    EXPECT_EQ(locationOf(fake->last, "oA"), plat::FLOAT_ATTR_LOCATION + 3);
}

TEST_F(ShaderManagerTest, RecordWithoutItsSourcesLogsAndCachesNothing)
{
    struct Case {
        const char* what;
        TablePtr record;
        std::string line;
    };
    // A missing part is printed as nil while the other part is printed as given, so the line shows
    // which source is absent. A null record is reported as both parts missing and is not
    // dereferenced.
    const Case cases[] = {
        {"no vertex text", config(Value(), "frag"), "shader config error v = nil, f = frag, fileName = fx"},
        {"no fragment text", config("vert", Value()), "shader config error v = vert, f = nil, fileName = fx"},
        {"no record", nullptr, "shader config error v = nil, f = nil, fileName = fx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(ShaderManager::get().createShader(c.record, std::string("fx")));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].pieces.back(), c.line);
        EXPECT_EQ(log.lines()[0].colour, Logger::ERROR_COLOUR);
        // A refused record must leave no entry under its name, since a cached name is returned
        // without looking at the record again.
        EXPECT_FALSE(ShaderManager::get().shaders.count("fx"));
    }
    // The name fx was refused three times above. Unlike the built-in shaders, a configured name
    // can be tried again with a better record.
    EXPECT_TRUE(
        ShaderManager::get().createShader(config("void main() {}", "void main() {}"), std::string("fx")))
        << "a good record under the same name is made afterwards";
}

TEST_F(ShaderManagerTest, RecordThatDoesNotBuildCachesNothing)
{
    LogCapture log;
    // FAIL_MARK inside the vertex text makes the fake backend refuse the program. Both sources are
    // present, so the failure comes from the build step and not from the record check.
    auto bad = config(std::string("void main() {} ") + FakeShaderBackend::FAIL_MARK, "void main() {}");
    EXPECT_FALSE(ShaderManager::get().createShader(bad, std::string("fx")));
    // The backend's own build log has to reach the logger, as it tells why a program was refused.
    EXPECT_TRUE(log.contains(FakeShaderBackend::FAKE_LOG));
    EXPECT_FALSE(ShaderManager::get().shaders.count("fx"));
}

TEST_F(ShaderManagerTest, ConfigurationFileIsReadOnceAndCachedUnderItsPath)
{
    int dataReads = 0;
    // Only fx/glow has a record. Any other path gives null, which stands for a configuration file
    // that cannot be found.
    shaderSeams().readDataFile = [&](const std::string& path) -> TablePtr {
        ++dataReads;
        return path == "fx/glow" ? config("void main() {}", "void main() {}") : nullptr;
    };
    ShaderManager& sm = ShaderManager::get();
    auto s = sm.getShaderFromFile("fx/glow");
    ASSERT_TRUE(s);
    EXPECT_EQ(sm.getShaderFromFile("fx/glow"), s);
    EXPECT_EQ(sm.shaders.at("fx/glow"), s);
    // The second request was answered from the shaders map under the path, so the data file was
    // not read again.
    EXPECT_EQ(dataReads, 1);

    LogCapture log;
    EXPECT_FALSE(sm.getShaderFromFile("fx/missing"));
    ASSERT_EQ(log.lines().size(), 1u);
    // The message and the path are separate pieces of one log line, at positions 1 and 2.
    EXPECT_EQ(log.lines()[0].pieces.at(1), "cannot find shader config file:");
    EXPECT_EQ(log.lines()[0].pieces.at(2), "fx/missing");
    EXPECT_FALSE(sm.shaders.count("fx/missing"));
}

TEST_F(ShaderManagerTest, OnlyBuiltInNamesAreMadeByName)
{
    LogCapture log;
    EXPECT_FALSE(ShaderManager::get().getShader("sepia"));
    EXPECT_TRUE(log.contains("sepia"));
    // An unknown name is refused before anything reaches the backend, so getShader is no way to
    // create a configured shader.
    EXPECT_EQ(fake->builds, 0);
}
