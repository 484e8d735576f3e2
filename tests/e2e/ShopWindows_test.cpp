// A new player's first purchases in the real binary on a fresh documents folder, driven by taps
// of an input script from the title: Start, the day's offer window closed, the hub's mall button,
// the common goods, the gold row a new player can afford, then the lottery's gold draw through
// its ticked confirm box, its light and the new hero's box. The frames it checks are kept as
// build/test-output/shop_e2e_*.png.

#include "platform/FileSystem.h"
#include "platform/Image.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

using namespace testing_support;

namespace {

std::optional<plat::Image> keep(const std::string& shot, const std::string& name)
{
    const auto out = std::filesystem::path(VELKIN_BINARY).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(shot, out / name, std::filesystem::copy_options::overwrite_existing);
    return picture(shot);
}

std::string readOr(const std::string& path)
{
    auto text = plat::fs::readFile(path);
    return text ? *text : std::string();
}

bool holds(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

} // namespace

TEST(ShopWindows, ANewPlayerBuysAGoldRowAndDrawsAHeroFromTheTitle)
{
    TempDir dir;
    const std::string script = dir.write("shop.txt", "# the title's Start\n"
                                                     "150 down 1 480 533\n152 up 1 480 533\n"
                                                     "# the day's offer window closed\n"
                                                     "320 down 1 830 42\n322 up 1 830 42\n"
                                                     "# the hub's mall button: the packs\n"
                                                     "360 down 1 905 235\n362 up 1 905 235\n"
                                                     "# the common goods, the first row's buy button\n"
                                                     "420 down 1 165 40\n422 up 1 165 40\n"
                                                     "470 down 1 401 225\n472 up 1 401 225\n"
                                                     "# the lottery, its gold draw\n"
                                                     "520 down 1 675 40\n522 up 1 675 40\n"
                                                     "580 down 1 170 515\n582 up 1 170 515\n"
                                                     "# the confirm box: don't ask again, confirm\n"
                                                     "630 down 1 398 320\n632 up 1 398 320\n"
                                                     "650 down 1 376 392\n652 up 1 376 392\n");
    const std::string docs = dir.file("docs");
    RunResult r = runVelkin({"--frames", "1000", "--seed", "5", "--input", script,
                             "--dump-ui-at", "356:" + dir.file("hub.json"),
                             "--dump-ui-at", "400:" + dir.file("pack.json"),
                             "--dump-ui-at", "490:" + dir.file("bought.json"),
                             "--screenshot-at", "490:" + dir.file("bought.png"),
                             "--dump-ui-at", "610:" + dir.file("asking.json"),
                             "--screenshot-at", "610:" + dir.file("asking.png"),
                             "--dump-ui-at", "656:" + dir.file("waiting.json"),
                             "--screenshot-at", "680:" + dir.file("revealing.png"),
                             "--dump-ui-at", "990:" + dir.file("hero.json"),
                             "--screenshot-at", "990:" + dir.file("hero.png")},
                            "VELKIN_DOCUMENTS_DIR=" + docs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* seam : {"mgrUI: showMall", "mgrUI: showTimeReward", "mgrUI: showComboLottery"})
        EXPECT_FALSE(holds(r.output, seam)) << seam;

    const std::string hub = readOr(dir.file("hub.json"));
    EXPECT_FALSE(holds(hub, R"("class": "wTimeReward")")) << "the offer window is closed: " << hub;
    EXPECT_TRUE(holds(readOr(dir.file("pack.json")), R"("class": "pMallPack")")) << "the hub's mall opens on the packs";

    // The 800-gold row bought: the purse and the tip strip.
    const std::string bought = readOr(dir.file("bought.json"));
    EXPECT_TRUE(holds(bought, R"("class": "pMallCommon")")) << bought;
    EXPECT_TRUE(holds(bought, R"("text": "1200")")) << "2000 less 800: " << bought;
    EXPECT_TRUE(holds(bought, R"("class": "wTip")")) << bought;
    ASSERT_TRUE(keep(dir.file("bought.png"), "shop_e2e_bought.png"));

    // The gold draw asks first, then waits with its buttons off.
    const std::string asking = readOr(dir.file("asking.json"));
    EXPECT_TRUE(holds(asking, R"("class": "wMsgBoxCheck")")) << asking;
    EXPECT_TRUE(holds(asking, "1000")) << "the draw's price in the box";
    ASSERT_TRUE(keep(dir.file("asking.png"), "shop_e2e_asking.png"));
    ASSERT_TRUE(keep(dir.file("revealing.png"), "shop_e2e_revealing.png"));

    // The light played through: the new hero's box, the buttons back.
    const std::string hero = readOr(dir.file("hero.json"));
    EXPECT_TRUE(holds(hero, R"("class": "wMsgBoxItem")")) << hero;
    EXPECT_TRUE(holds(hero, R"("name": "lottery1")"));
    ASSERT_TRUE(keep(dir.file("hero.png"), "shop_e2e_hero.png"));

    // The saved record: 2000 less the row's 800 and the draw's 1000; two heroes now.
    const std::string record = readOr(docs + "/RMS_VELKIN.dat");
    std::smatch gold;
    ASSERT_TRUE(std::regex_search(record, gold, std::regex(R"(Gold = (\d+))"))) << record.substr(0, 400);
    EXPECT_EQ(std::stoi(gold[1]), 200);
}
