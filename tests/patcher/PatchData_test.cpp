#include "support/PatcherFixture.h"
#include "support/Services.h"

using namespace velkin;

namespace {

class PatchRecord : public testing_support::PatcherFixture {
protected:
    void packageVersion(const std::string& name)
    {
        plat::Env::info().appVersionName = name;
        config::reload();
        patch_config::reset();
    }
    // The record as a fresh start of the chain reads it.
    void restart()
    {
        testing_support::renewService("PatchData");
        PatchData::get().initialize();
    }
};

TEST_F(PatchRecord, ANewFileGetsTheDefaultsSavedAtOnce)
{
    packageVersion("1.2.3");
    PatchData::get().initialize();
    EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(false));
    EXPECT_EQ(PatchData::get().readRecord("packInfo"), norva::Value("000000"));
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(0));
    EXPECT_EQ(PatchData::get().readRecord("apk"), norva::Value(10203));
    EXPECT_TRUE(PatchData::get().readRecord("nothing").isNil());
    EXPECT_TRUE(plat::fs::isFile(PatchData::get().store()->filePath()));
    EXPECT_EQ(PatchData::get().store()->filePath().rfind("./PATCH_RECORD", 0), 0u) << "in the work root";
}

TEST_F(PatchRecord, PackageCodesSameHigherLower)
{
    struct Case {
        const char* name;
        const char* installed;
        bool releasedAfter;
        double apkAfter;
    };
    const Case cases[] = {
        {"the same code keeps the release", "1.2.3", true, 10203},
        {"a higher code releases again", "1.3.0", false, 10300},
        {"a lower code changes nothing", "1.1.0", true, 10203},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir.path() / "PATCH_RECORD.dat");
        packageVersion("1.2.3");
        restart();
        PatchData::get().writeRecord("apkreleased", true);
        PatchData::get().writeRecord("patch", 7);
        PatchData::get().store()->saveAllData();
        packageVersion(c.installed);
        restart();
        EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(c.releasedAfter));
        EXPECT_EQ(PatchData::get().readRecord("apk"), norva::Value(c.apkAfter));
        EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(7)) << "the applied patch stays";
    }
}

TEST_F(PatchRecord, WritesInOneFrameSaveOnceOnTheNext)
{
    PatchData::get().initialize();
    const int before = PatchData::get().store()->fileWrites();
    PatchData::get().writeRecord("patch", PatchData::RELEASING_PATCH);
    PatchData::get().writeRecord("patch", 3);
    PatchData::get().writeRecord("packInfo", "abc");
    EXPECT_EQ(PatchData::get().store()->fileWrites(), before);
    frame();
    EXPECT_EQ(PatchData::get().store()->fileWrites(), before + 1);
    restart();
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(3));
    EXPECT_EQ(PatchData::get().readRecord("packInfo"), norva::Value("abc"));
}

TEST_F(PatchRecord, ARecordFromBeforePackInfoIsReadUnchanged)
{
    packageVersion("1.2.3");
    dir.write("PATCH_RECORD.dat", "return {version = {apkreleased = true, patch = 5, apk = 10203}}");
    PatchData::get().initialize();
    EXPECT_TRUE(PatchData::get().readRecord("packInfo").isNil());
    EXPECT_EQ(PatchData::get().readRecord("patch"), norva::Value(5));
    EXPECT_EQ(PatchData::get().readRecord("apkreleased"), norva::Value(true));
}

TEST_F(PatchRecord, ReleaseMarkIsTheCodeWithoutALineEnd)
{
    packageVersion("1.2.3");
    ASSERT_TRUE(PatchUtils::writeReleaseMark());
    EXPECT_EQ(plat::fs::readFile(config::get().RELEASE_MARK_FILE), "10203");
    packageVersion("2.0.0");
    ASSERT_TRUE(PatchUtils::writeReleaseMark());
    EXPECT_EQ(plat::fs::readFile(config::get().RELEASE_MARK_FILE), "20000") << "replaced whole";

    std::filesystem::remove(config::get().RELEASE_MARK_FILE);
    std::filesystem::create_directories(dir.path() / "RELEASED" / "blocked");
    EXPECT_FALSE(PatchUtils::writeReleaseMark());
    EXPECT_TRUE(logs.contains("cannot create mark release file!!"));
}

TEST_F(PatchRecord, SettingsFromConfigAndLaunchValues)
{
    auto& s = patch_config::get();
    EXPECT_EQ(s.SERVER_HOST, "") << "nothing is built in";
    EXPECT_EQ(s.VER_FILE_PATH, "./dpatches/ver.json");
    EXPECT_EQ(s.PATCH_LIST_PATH, "./dpatches/patches.list");
    EXPECT_EQ(s.DECOMPRESS_ROOT, "./dpatches");
    EXPECT_EQ(s.RELEASE_DEST_DIR, "./dpatches/");
    EXPECT_EQ(s.RELEASE_LIST_PATH, "dpatches/patches.list");
    plat::Env::setLaunchValue("patch_server_host", "patch.example:8080");
    plat::Env::setLaunchValue("patch_list_key", std::string(64, 'a'));
    EXPECT_EQ(patch_config::get().SERVER_HOST, "") << "built once, on first use";
    patch_config::reset();
    EXPECT_EQ(patch_config::get().SERVER_HOST, "patch.example:8080");
    EXPECT_EQ(patch_config::get().PATCH_LIST_KEY, std::string(64, 'a'));
}

TEST_F(PatchRecord, AffirmSqliteDBOnlyOnAPhone)
{
    PatchUtils::affirmSqliteDB();
    EXPECT_FALSE(norva::ResourceManager::get().isDBOpen()) << "a desktop keeps the disk";
    useDatabase();
    EXPECT_TRUE(logs.contains("affirmSqliteDB ./res games/r"));
    EXPECT_TRUE(norva::ResourceManager::get().bDBFirst);
    EXPECT_EQ(norva::ResourceManager::get().dbdir, std::optional<std::string>("games/r"));
}

} // namespace
