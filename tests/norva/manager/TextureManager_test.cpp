/*
 * Checks how TextureManager and ImageTextureManager turn a path and colour format into a shared
 * texture, and when the request callbacks run. A request may decode at once or in the background,
 * in which case the result arrives when the main queue is flushed. Tests therefore compare the
 * callback record before and after a flush. Real PNG files in a temporary folder supply good,
 * broken and missing input. Further tests cover the default format and the trace of requested
 * paths.
 */
#include "norva/manager/ImageTextureManager.h"
#include "norva/manager/TextureManager.h"
#include "platform/Clock.h"
#include "platform/Image.h"
#include "platform/MainQueue.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace norva;
using plat::Texture;

namespace {

class TextureManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::Image img;
        img.width = 4;
        img.height = 2;
        // Four bytes for each of 4 x 2 pixels makes 32 bytes, and the loop below steps by 4 to
        // visit the 8 pixels. Green and blue stay 0.
        img.pixels.assign(4 * 2 * 4, 0);
        for (std::size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = 255;     // red
            img.pixels[i + 3] = 128; // half alpha
        }
        pngPath = dir.file("img.png");
        ASSERT_TRUE(plat::writePng(img, pngPath));
        dir.write("broken.png", "not an image at all");
    }
    void TearDown() override
    {
        // Runs whatever a test left on the main queue, so that no pending load carries over into
        // the next test.
        plat::mainQueue::flush();
    }

    // Records one word per call: the texture's loaded state at that moment, then /failed if the
    // flag was set. The vector is captured by reference and must outlive any load still pending.
    TextureManager::TexCallback recorder(std::vector<std::string>& calls)
    {
        return [&calls](const std::shared_ptr<Texture>& t, bool failed) {
            calls.push_back(std::string(t->loaded ? "loaded" : "unloaded") + (failed ? "/failed" : ""));
        };
    }

    testing_support::TempDir dir;
    std::string pngPath;
};

} // namespace

TEST_F(TextureManagerTest, EmptyOrFolderPathGivesTheEmptyTextureOnce)
{
    for (const char* path : {"", "some/folder/"}) {
        int calls = 0;
        std::shared_ptr<Texture> got;
        auto t = TextureManager::request(path, [&](const std::shared_ptr<Texture>& tex, bool failed) {
            ++calls;
            got = tex;
            // An empty path or one ending in a slash counts as a request for no image, not as a
            // failed load.
            EXPECT_FALSE(failed);
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(t, TextureManager::get().emptyTexture());
        EXPECT_EQ(t->width(), 1);
    }
}

TEST_F(TextureManagerTest, SynchronousFirstRequestCallsTheLoadCallFirstThenOnlyTheImmediateCall)
{
    std::vector<std::string> calls;
    auto t = TextureManager::request(pngPath, recorder(calls));
    // The first word comes from the end of the load and the second from the immediate call every
    // request makes. Both say loaded because the decoding finished inside the request.
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "loaded"}));
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    calls.clear();
    auto again = TextureManager::request(pngPath, recorder(calls));
    EXPECT_EQ(again, t);
    // A repeat request for a loaded texture has no load to report, so only the immediate call is
    // left.
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded"}));
}

TEST_F(TextureManagerTest, BackgroundDecodingCallsImmediatelyFirstAndLoadsOnALaterFrame)
{
    TextureManager::get().setAsyncImageLoad(true);
    std::vector<std::string> calls;
    auto t = TextureManager::request(pngPath, recorder(calls));
    // In the background mode the order turns round: the immediate call comes while the texture is
    // still unloaded, and the load call has to wait for the queue.
    EXPECT_EQ(calls, (std::vector<std::string>{"unloaded"}));
    EXPECT_EQ(t->width(), 1) << "the empty image stands in while decoding";
    plat::mainQueue::flush();
    EXPECT_EQ(calls, (std::vector<std::string>{"unloaded", "loaded"}));
    // The same texture object changes from the 1-wide empty image to the real one, so a holder
    // needs no new handle.
    EXPECT_EQ(t->width(), 4);
}

TEST_F(TextureManagerTest, FormatsMakeTheirOwnTexturesAndPremultiplyAsTheTableSays)
{
    auto t8888 = TextureManager::request(pngPath, nullptr, "8888");
    auto t565 = TextureManager::request(pngPath, nullptr, "565");
    // A format name that is not in the table is treated like 8888 and shares its texture.
    auto tUnknown = TextureManager::request(pngPath, nullptr, "9999");
    EXPECT_NE(t8888, t565);
    EXPECT_EQ(t8888, tUnknown);
    // The key is the path followed by a number for the format. This is what keeps two formats of
    // one file apart in the cache.
    EXPECT_EQ(TextureManager::getTextureKey("a.png", "8888"), "a.png5");
    EXPECT_EQ(TextureManager::getTextureKey("a.png", "565"), "a.png3");
    // red at alpha 128: premultiplied in 8888, opaque and straight in 565
    EXPECT_EQ(t8888->pixels()[0], 128);
    EXPECT_EQ(t8888->pixels()[3], 128);
    EXPECT_EQ(t565->pixels()[0], 255);
    EXPECT_EQ(t565->pixels()[3], 255);
    EXPECT_FALSE(t565->hasAlpha());
}

TEST_F(TextureManagerTest, MissingAndUndecodableFilesFailAndKeepTheEmptyImage)
{
    for (const std::string& path : {dir.file("missing.png"), dir.file("broken.png")}) {
        std::vector<std::string> calls;
        auto t = TextureManager::request(path, recorder(calls));
        ASSERT_TRUE(t) << "a texture object exists from the request on";
        // The failed load is reported first with its flag. The immediate call follows without the
        // flag, so a caller that sees only this second call has to look at loaded to notice the
        // failure.
        EXPECT_EQ(calls, (std::vector<std::string>{"unloaded/failed", "unloaded"})) << path;
        EXPECT_EQ(t->width(), 1);
        calls.clear();
        TextureManager::request(path, recorder(calls));
        EXPECT_EQ(calls, (std::vector<std::string>{"unloaded"})) << "a later request gets only the immediate call";
    }
}

TEST_F(TextureManagerTest, ALaterRequestForAFailedFileKeepsNoCallback)
{
    auto& image = ImageTextureManager::get();
    struct Case {
        const char* name;
        std::string path;
        // Holding a manager pointer lets one loop put the plain and the image manager through the
        // same steps.
        TextureManager* manager;
    } cases[] = {
        {"plain, missing", dir.file("missing.png"), &TextureManager::get()},
        {"plain, broken", dir.file("broken.png"), &TextureManager::get()},
        {"image, missing", dir.file("missing.png"), &image},
        {"image, broken", dir.file("broken.png"), &image},
    };
    for (const Case& c : cases) {
        auto first = c.manager->getTexture(c.path, std::nullopt);
        // Ends the first load, including one that decodes in the background, so the next request
        // meets a texture whose load has already failed.
        plat::mainQueue::flush();
        // The token is copied into the callback below, so its use count shows whether any copy of
        // that callback is still stored. A count of 1 means that only this local is left.
        auto token = std::make_shared<int>(0);
        int calls = 0;
        auto again = c.manager->getTexture(c.path, std::nullopt, false,
                                           [token, &calls](const std::shared_ptr<Texture>&, bool) { ++calls; });
        EXPECT_EQ(again, first) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(token.use_count(), 1) << c.name << ": nothing is left waiting for a load that has ended";
        plat::mainQueue::flush();
        // A flush after the request adds no call, which confirms that the callback was not queued
        // for later either.
        EXPECT_EQ(calls, 1) << c.name;
    }
}

TEST_F(TextureManagerTest, AFirstRequestKeepsTheDefaultFormatSetBeforeIt)
{
    // The format is set before either manager is used in this test. First use of a manager must
    // not put the default back over the caller's choice.
    TextureManager::setColorFmt("565");
    auto image = ImageTextureManager::get().getTexture(pngPath, std::nullopt);
    auto plain = TextureManager::request(pngPath);
    EXPECT_EQ(TextureManager::getColorFmt(), "565");
    EXPECT_EQ(plain->transforms(), TextureManager::transformsOf("565"));
    // The image texture decodes in the background, so its transforms are compared only after the
    // flush, while the plain one can be checked at once.
    plat::mainQueue::flush();
    EXPECT_EQ(image->transforms(), TextureManager::transformsOf("565"));
    TextureManager::get().initialize();
    EXPECT_EQ(TextureManager::getColorFmt(), "8888") << "initialize itself sets the default format";
}

TEST_F(TextureManagerTest, ImageTexturesAreSeparateAndDecodeInTheBackground)
{
    auto plain = TextureManager::request(pngPath);
    std::vector<std::string> calls;
    bool endFlagAtLoad = false;
    auto image = ImageTextureManager::get().getTexture(pngPath, std::nullopt, false,
                                                       [&](const std::shared_ptr<Texture>& t, bool failed) {
                                                           calls.push_back(failed ? "failed" : "ok");
                                                           // Reads bLoadEnd from inside the callback. The last
                                                           // call overwrites the value, so what remains is the
                                                           // state during the load call, which shows that the
                                                           // flag is set before callbacks run.
                                                           endFlagAtLoad =
                                                               std::static_pointer_cast<plat::ImageTexture>(t)->bLoadEnd;
                                                       });
    // The two managers keep separate textures for the same path.
    EXPECT_NE(plain, image);
    auto asImage = std::dynamic_pointer_cast<plat::ImageTexture>(image);
    ASSERT_TRUE(asImage);
    EXPECT_FALSE(asImage->bLoadEnd);
    plat::mainQueue::flush();
    // One call is the immediate one and the other comes from the finished load. Neither reports a
    // failure.
    EXPECT_EQ(calls, (std::vector<std::string>{"ok", "ok"}));
    EXPECT_TRUE(endFlagAtLoad);
    EXPECT_EQ(image->width(), 4);

    auto broken = std::static_pointer_cast<plat::ImageTexture>(
        ImageTextureManager::get().getTexture(dir.file("broken.png"), std::nullopt));
    plat::mainQueue::flush();
    // bLoadEnd means that the load is over, not that it succeeded. Code that needs the picture has
    // to look at loaded as well.
    EXPECT_TRUE(broken->bLoadEnd) << "texture lists stop waiting for a broken image";
    EXPECT_FALSE(broken->loaded);
}

TEST_F(TextureManagerTest, TraceDumpListsPathsInRequestOrder)
{
    TextureManager::get().setTraceTexture(true);
    TextureManager::request(dir.file("b.png"));
    TextureManager::request(dir.file("a.png"));
    // Requests b.png a second time. The dump lists it once, at its first position, and b before a
    // shows that paths are not sorted by name. The files do not exist, so requests are traced
    // whether or not they load.
    TextureManager::request(dir.file("b.png"));
    std::string out = dir.file("trace.txt");
    ASSERT_TRUE(TextureManager::get().dumpTraceTexture(out));
    EXPECT_EQ(testing_support::readFileBytes(out),
              "return {\n'" + dir.file("b.png") + "',\n'" + dir.file("a.png") + "',\n}\n");
}

TEST_F(TextureManagerTest, TraceDumpKeepsRequestOrderWithinOneInstant)
{
    // Headless runs read the device clock from the frame count, so one frame's requests tie.
    plat::setDeviceClock([] { return 7.0; });
    TextureManager::get().setTraceTexture(true);
    for (const char* name : {"c.png", "a.png", "b.png", "a.png"})
        TextureManager::request(dir.file(name));
    std::string out = dir.file("trace.txt");
    ASSERT_TRUE(TextureManager::get().dumpTraceTexture(out));
    plat::setDeviceClock(nullptr);
    EXPECT_EQ(testing_support::readFileBytes(out), "return {\n'" + dir.file("c.png") + "',\n'" + dir.file("a.png") +
                                                       "',\n'" + dir.file("b.png") + "',\n}\n");
}
