#pragma once

#include "norva/util/DataLiteral.h"
#include "platform/Deck.h"
#include "platform/DrawList.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace anim_fixtures {

// A content file's table from its literal text (without the leading "return").
inline norva::Value literal(const std::string& text)
{
    std::string error;
    auto v = norva::parseDataFile("return " + text, &error);
    EXPECT_TRUE(v.has_value()) << error;
    return v ? *v : norva::Value();
}

struct Corner {
    double x, y;
    float u, v, slot;
};

// The corners a deck index draws, in model space.
inline std::vector<Corner> corners(const plat::Deck& deck, int index, bool slots = true)
{
    plat::DrawList list;
    plat::EmitContext ctx;
    ctx.list = &list;
    ctx.slots = slots;
    deck.emit(ctx, index);
    std::vector<Corner> out;
    for (const plat::DrawVertex& v : list.vertices)
        out.push_back({v.x, v.y, v.u, v.v, v.slot});
    return out;
}

} // namespace anim_fixtures
