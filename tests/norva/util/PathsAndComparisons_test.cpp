#include "norva/util/CompareUtil.h"
#include "norva/util/Directory.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace norva;

TEST(Directory, ParentFolderAndNormalisedSeparators)
{
    const std::pair<std::string, std::string> parents[] = {
        {"games/r/anim/hero.sheet", "games/r/anim/"}, {"/root", "/"}, {"file.png", ""}, {"a/", "a/"}, {"", ""}};
    for (const auto& [path, parent] : parents)
        EXPECT_EQ(Directory::getParentDir(path), parent) << path;
    EXPECT_EQ(Directory::normalizePath("a//b\\c|d/\\|e"), "a/b/c/d/e");
    EXPECT_EQ(Directory::normalizePath("plain"), "plain");
}

TEST(CompareUtil, ComparesByNameOrFunction)
{
    struct Case {
        Value a, b, op;
        bool want;
    };
    const Case cases[] = {
        {1, 2, "LT", true},   {1, 2, Value(), false}, {2, 1, "GE", true},    {2, 2, "GE", true},
        {2, 2, "GT", false},  {1, 2, "LE", true},     {"a", "b", "LT", true}, {"a", "a", "EQ", true},
        {1, "1", "NE", true}, {1, 1, "EQ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareUtil::compare(c.a, c.b, c.op), c.want) << toText(c.a) << " " << toText(c.op) << " " << toText(c.b);

    auto near = makeFunction([](Args args) { return Value(std::abs(args[0].asNumber() - args[1].asNumber()) < 1); });
    EXPECT_TRUE(CompareUtil::compare(1, 1.5, Value(near)));

    testing_support::LogCapture logs;
    EXPECT_FALSE(CompareUtil::compare(1, 2, "LIKE"));
    EXPECT_TRUE(logs.contains("unknown comparison: LIKE"));
    EXPECT_FALSE(CompareUtil::compare(1, "2", "LT"));
    EXPECT_TRUE(logs.contains("cannot order number and string"));
}
