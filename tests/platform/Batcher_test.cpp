/*
 * Builds small draw lists by hand, plans them, and checks which items end up sharing a batch.
 * ListMaker appends quads of six indices and hands back the new item so that a test can set its
 * state, then plan() passes the finished list to Batcher::plan. Two items join when their state is
 * equal and the second's indices start where the first's end; a texture list can also split an
 * item by the slots its vertices name. Several tests run in both list forms and expect the same
 * ranges from each.
 */
#include "platform/Batcher.h"
#include "platform/Shader.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Appends one item of one quad per slot, with the given state, in either form of the list (the
// GPU form's indices are implied).
struct ListMaker {
    explicit ListMaker(bool gpuForm = false) { list.gpuForm = gpuForm; }
    DrawList list;
    // The slot of each quad travels in its vertices, as float(s), not in the item. The reference
    // points into list.items, so the tests finish setting the item's state before they add the
    // next one, which may move the items.
    DrawItem& add(std::initializer_list<int> slots)
    {
        DrawItem item;
        // The mark is read before and after the vertices go in, so the item covers exactly what
        // was added: add({0, 2}) on an empty list gives firstIndex 0 and indexCount 12.
        item.firstIndex = list.indexMark(false);
        for (int s : slots) {
            std::uint32_t base = static_cast<std::uint32_t>(list.vertices.size());
            for (int k = 0; k < 4; ++k)
                list.vertices.push_back(
                    DrawVertex{float(k), float(k), 0, 0, 255, 255, 255, 255, float(s), {0, 0, 0, 0}});
            // Indices count from the start of the whole vertex list, hence base: the second quad
            // gets 4, 5, 6, 4, 6, 7.
            if (!list.gpuForm)
                for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
                    list.indices.push_back(base + i);
        }
        item.indexCount = list.indexMark(false) - item.firstIndex;
        list.items.push_back(item);
        return list.items.back();
    }
    // One item of n quads in the lean stream (GPU form only).
    DrawItem& addLean(int n)
    {
        DrawItem item;
        item.lean = true;
        item.firstIndex = list.indexMark(true);
        list.leanVertices.resize(list.leanVertices.size() + 4 * static_cast<std::size_t>(n));
        item.indexCount = list.indexMark(true) - item.firstIndex;
        list.items.push_back(item);
        return list.items.back();
    }
    std::vector<Batch> plan()
    {
        std::vector<Batch> out;
        Batcher::plan(list, out);
        return out;
    }
};

// The slots are reserved but no textures are put in them; the plan is checked for slot numbers,
// not for what a slot holds.
std::shared_ptr<TextureList> listOf(int n)
{
    auto l = TextureList::create();
    l->reserve(n);
    return l;
}

} // namespace

// Five quads of six indices follow on from each other, which gives one batch of 30.
TEST(Batcher, EqualStateThatFollowsOnSharesOneCall)
{
    auto tex = Texture::create();
    ListMaker m;
    for (int i = 0; i < 5; ++i)
        m.add({0}).texture = tex.get();
    auto batches = m.plan();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].firstIndex, 0u);
    EXPECT_EQ(batches[0].indexCount, 30u);
    EXPECT_EQ(batches[0].texture, tex.get());
}

// The middle one of three items differs in one respect per case. The third has the first one's
// state again but must not be joined to it, since that would draw it before the middle item.
TEST(Batcher, AnyChangeOfStateStartsANewCall)
{
    auto tex = Texture::create(), other = Texture::create();
    auto shader = Shader::create();
    struct Case {
        const char* what;
        std::function<void(DrawItem&)> change;
    };
    const Case cases[] = {
        {"texture", [&](DrawItem& i) { i.texture = other.get(); }},
        {"shader", [&](DrawItem& i) { i.shader = shader.get(); }},
        {"blend",
         [](DrawItem& i) {
             i.blend = Blend{BlendFactor::One, BlendFactor::One};
         }},
        {"blend equation", [](DrawItem& i) { i.blend.equation = BlendEquation::ReverseSubtract; }},
        {"scissor",
         [](DrawItem& i) {
             i.scissor = PixelRect{0, 0, 4, 4};
         }},
        {"untextured",
         [](DrawItem& i) {
             i.texture = nullptr;
             i.untextured = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListMaker m;
        m.add({0}).texture = tex.get();
        DrawItem& changed = m.add({0});
        changed.texture = tex.get();
        c.change(changed);
        m.add({0}).texture = tex.get();
        auto batches = m.plan();
        ASSERT_EQ(batches.size(), 3u);
        EXPECT_EQ(batches[1].firstIndex, 6u);
        EXPECT_EQ(batches[2].firstIndex, 12u);
    }
}

// After the swap the list holds indices 6 to 11 and then 0 to 5: equal state, but the second range
// does not start where the first ends. With indexCount 600 the item at 6 runs past the 12 indices
// there are, which leaves the one at 0.
TEST(Batcher, ItemsWhoseIndicesDoNotFollowOnAreNotJoined)
{
    auto tex = Texture::create();
    for (bool gpu : {false, true}) {
        SCOPED_TRACE(gpu ? "GPU form" : "recording form");
        ListMaker m(gpu);
        m.add({0}).texture = tex.get();
        m.add({0}).texture = tex.get();
        std::swap(m.list.items[0], m.list.items[1]);
        EXPECT_EQ(m.plan().size(), 2u);

        // Items that point past the indices are dropped rather than drawn.
        m.list.items[0].indexCount = 600;
        auto batches = m.plan();
        ASSERT_EQ(batches.size(), 1u);
        EXPECT_EQ(batches[0].firstIndex, 0u);
    }
}

TEST(Batcher, TheTwoStreamsOfTheGpuFormNeverShareACall)
{
    auto tex = Texture::create();
    ListMaker m(true);
    // Equal state, and indices that would follow on if both were one stream.
    m.addLean(1).texture = tex.get();
    m.add({0}).texture = tex.get();
    m.list.items.back().firstIndex = 6;
    // Eight vertices make 12 implied indices, so the full item at 6 to 11 still lies within its
    // own stream and is not dropped here.
    m.list.vertices.resize(8);
    m.addLean(2).texture = tex.get();
    auto batches = m.plan();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_TRUE(batches[0].lean);
    EXPECT_FALSE(batches[1].lean);
    EXPECT_TRUE(batches[2].lean);
    EXPECT_EQ(batches[2].firstIndex, 6u);
    EXPECT_EQ(batches[2].indexCount, 12u);

    // An item is checked against its own stream: a full item past the full stream is dropped,
    // however long the lean one is, and the lean ones on either side then follow on.
    m.list.items[1].firstIndex = 12;
    // The full stream ends at index 12, so an item that starts there is out of range even though
    // the lean stream has 18 indices. The lean ranges 0 to 5 and 6 to 17 then join into one of 18.
    batches = m.plan();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_TRUE(batches[0].lean);
    EXPECT_EQ(batches[0].indexCount, 18u);
}

TEST(Batcher, TextureListsBindTheirSlotsByShader)
{
    auto samplers = Shader::create();
    samplers->reserveUniforms(2);
    samplers->declareUniformSampler(1, "sampler0", 1);
    samplers->declareUniformSampler(2, "sampler1", 2);
    auto oneSampler = Shader::create();
    struct Expect {
        std::uint32_t first, count;
        int base, slots;
    };
    struct Case {
        const char* what;
        int listSize;
        const Shader* shader;
        std::vector<Expect> want;
    };
    // The four quads fill indices 0 to 23. With 20 slots the windows are 1 to 16 and 17 to 20, so
    // slots 1 and 2 share a call, slot 18 needs the second window, and the last quad goes back to
    // the first.
    const Case cases[] = {
        {"own shader, a short list: one call", 3, nullptr, {{0, 24, 1, 3}}},
        {"own shader, a long list: a call per window of slots",
         20,
         nullptr,
         {{0, 12, 1, 16}, {12, 6, 17, 4}, {18, 6, 1, 16}}},
        {"declared samplers: never split", 2, samplers.get(), {{0, 24, 1, 2}}},
        {"one sampler: a call per run of one slot",
         20,
         oneSampler.get(),
         {{0, 6, 1, 1}, {6, 6, 2, 1}, {12, 6, 18, 1}, {18, 6, 2, 1}}},
    };
    for (const Case& c : cases) {
        for (bool gpu : {false, true}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(gpu ? "GPU form" : "recording form");
            auto list = listOf(c.listSize);
            ListMaker m(gpu);
            // Slots 0 (reads as 1), 2, 18 and 2 again, over two items.
            DrawItem& a = m.add({0, 2});
            a.textureList = list.get();
            a.shader = c.shader;
            // Slot 18 falls in the second window of the long list; the short lists use slot 3
            // instead.
            DrawItem& b = m.add({c.listSize >= 18 ? 18 : 3, 2});
            b.textureList = list.get();
            b.shader = c.shader;
            auto batches = m.plan();
            ASSERT_EQ(batches.size(), c.want.size());
            for (std::size_t i = 0; i < c.want.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(batches[i].firstIndex, c.want[i].first);
                EXPECT_EQ(batches[i].indexCount, c.want[i].count);
                EXPECT_EQ(batches[i].slotBase, c.want[i].base);
                EXPECT_EQ(batches[i].slotCount, c.want[i].slots);
                EXPECT_EQ(batches[i].textureList, list.get());
            }
        }
    }
}

