// The pictures with words on them that the message boxes, the loading screen, the settings and
// the cells show: each is drawn from a caption of the texts' list (Chinese words in the system
// font), its ink covers a readable share of its face, and no two of one kind look alike.

#include "support/RunBinary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

using Json = nlohmann::json;

struct Captioned {
    const char* file;    // under the skin folder
    const char* content; // the content file that draws it
};

// Groups of pictures that stand side by side or swap for one another: each must read apart.
const std::vector<std::vector<Captioned>> GROUPS = {
    {{"title_warning.png", "content-windows.json"}, {"title_tip.png", "content-windows.json"}},
    {{"t_confirm.png", "content-windows.json"},
     {"t_back.png", "content-windows.json"},
     {"t_cancel.png", "content-windows.json"},
     {"t_convert.png", "content-windows.json"}},
    {{"loading.png", "content-windows.json"}, {"t_noopen.png", "content-windows.json"}},
    {{"t_setting.png", "content-windows.json"}, {"t_about.png", "content-windows.json"}},
    {{"t_music_on.png", "content-windows.json"},
     {"t_music_off.png", "content-windows.json"},
     {"t_sound_on.png", "content-windows.json"},
     {"t_sound_off.png", "content-windows.json"},
     {"t_exit.png", "content-windows.json"},
     {"t_moregame.png", "content-windows.json"}},
    {{"t_lv.png", "content-components.json"}, {"t_money_sign.png", "content-components.json"}},
    {{"t_single.png", "content-components.json"}, {"t_multi.png", "content-components.json"}},
    {{"t_buy.png", "content-components.json"}, {"t_receive_bonus.png", "content-components.json"}},
};

Json readJson(const std::string& path)
{
    return Json::parse(readFileBytes(path), nullptr, false);
}

std::map<std::string, std::string> captionWords()
{
    std::map<std::string, std::string> words;
    const Json texts = readJson(std::string(VELKIN_SOURCE_DIR) + "/tools/contentgen/data/texts.json");
    if (texts.is_object() && texts.contains("captions"))
        for (const Json& row : texts["captions"]["rows"])
            words[row.at(0).get<std::string>()] = row.at(1).get<std::string>();
    return words;
}

const Json* entryOf(const Json& content, const std::string& file)
{
    const auto skins = content.find("skins");
    if (skins == content.end() || !skins->is_array())
        return nullptr;
    for (const Json& e : *skins)
        if (e.value("file", std::string()) == file)
            return &e;
    return nullptr;
}

Rgb colourOf(const std::string& hex)
{
    const auto part = [&](int i) { return std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16); };
    return {part(0), part(1), part(2)};
}

bool near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance &&
           std::abs(a[2] - b[2]) <= tolerance;
}

} // namespace

TEST(CaptionPictures, EachIsAChineseCaptionOfTheTextsListWithItsInkReadableOnItsPlate)
{
    const auto words = captionWords();
    std::set<std::string> seenWords;
    for (const auto& group : GROUPS)
        for (const Captioned& c : group) {
            SCOPED_TRACE(c.file);
            const std::string path = std::string("games/r/ui/skins/default/") + c.file;
            const Json content = readJson(std::string(VELKIN_SOURCE_DIR) + "/tools/contentgen/" + c.content);
            const Json* entry = entryOf(content, path);
            ASSERT_TRUE(entry) << "drawn by " << c.content;
            EXPECT_EQ(entry->value("draw", std::string()), "caption") << "no stroke letters or symbols";
            const auto word = words.find(entry->value("caption", std::string()));
            ASSERT_NE(word, words.end()) << "its caption is in texts.json";
            // Chinese: every character of the caption is outside ASCII.
            for (unsigned char ch : word->second)
                EXPECT_GE(ch, 0x80) << word->second;
            EXPECT_TRUE(seenWords.insert(word->second).second) << "a caption of its own: " << word->second;

            const auto img = picture(path);
            ASSERT_TRUE(img) << path;
            EXPECT_EQ(img->width, entry->value("w", 0));
            EXPECT_EQ(img->height, entry->value("h", 0));
            // The ink covers a share of the face a reader sees (strokes, not a speck), and the
            // plate is still there around it.
            const Rgb ink = colourOf(entry->value("ink", std::string("#ffffff")));
            const Rgb fill = colourOf(entry->value("fill", std::string("#000000")));
            int inked = 0, plate = 0;
            for (int y = 0; y < img->height; ++y)
                for (int x = 0; x < img->width; ++x) {
                    const Rgb p = pixelAt(*img, x, y);
                    inked += near(p, ink, 24);
                    plate += near(p, fill, 24);
                }
            const int area = img->width * img->height;
            EXPECT_GT(inked, area / 40) << "ink pixels " << inked << " of " << area;
            EXPECT_LT(inked, area / 2) << "ink pixels " << inked << " of " << area;
            EXPECT_GT(plate, area / 4) << "plate pixels " << plate << " of " << area;
        }
}

TEST(CaptionPictures, PicturesThatStandTogetherDifferWhereTheirWordsAre)
{
    for (const auto& group : GROUPS)
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = i + 1; j < group.size(); ++j) {
                const auto a = picture(std::string("games/r/ui/skins/default/") + group[i].file);
                const auto b = picture(std::string("games/r/ui/skins/default/") + group[j].file);
                ASSERT_TRUE(a && b);
                if (a->width != b->width || a->height != b->height)
                    continue; // different sizes read apart already
                int differing = 0;
                for (int y = 0; y < a->height; ++y)
                    for (int x = 0; x < a->width; ++x)
                        differing += !near(pixelAt(*a, x, y), pixelAt(*b, x, y), 16);
                EXPECT_GT(differing, a->width * a->height / 30) << group[i].file << " vs " << group[j].file;
            }
}
