#include "norva/core/Table.h"
#include "norva/util/PropertyUtil.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

// A host whose setters record the arguments they were given.
class Recorder : public plat::Object, public PropertyHost {
public:
    static const PropertyTable& table()
    {
        static const PropertyTable t = [] {
            PropertyTable p;
            p.on<Recorder>("setTexture", [](Recorder& r, const SetterArgs& a) { r.record("texture", a); })
                .on<Recorder>("setColor", [](Recorder& r, const SetterArgs& a) { r.record("color", a); })
                .on<Recorder>("setSize",
                              [](Recorder& r, const SetterArgs& a) {
                                  r.size = {a.number(0), a.number(1)};
                                  r.record("size", a);
                              })
                .on<Recorder>("setLayoutConfig",
                              [](Recorder& r, const SetterArgs& a) { r.record("layoutConfig", a); })
                .on<Recorder>("getSize", [](Recorder& r, const SetterArgs&) { return r.size.first; });
            return p;
        }();
        return t;
    }
    const PropertyTable& propertyTable() const override { return table(); }

    void record(const std::string& what, const SetterArgs& a)
    {
        calls.push_back(what);
        args.assign(a.args().begin(), a.args().end());
    }
    std::vector<std::string> calls;
    std::vector<Value> args;
    std::pair<double, double> size{0, 0};
};

} // namespace

TEST(PropertyUtil, SetterAndGetterNamesCapitaliseTheFirstLetter)
{
    struct Case {
        const char* key;
        const char* setter;
        const char* getter;
    };
    for (Case c : {Case{"layoutConfig", "setLayoutConfig", "getLayoutConfig"},
                   Case{"LayoutConfig", "setLayoutConfig", "getLayoutConfig"}, Case{"x", "setX", "getX"},
                   Case{"", "set", "get"}}) {
        EXPECT_EQ(PropertyUtil::getSetterName(c.key), c.setter);
        EXPECT_EQ(PropertyUtil::getGetterName(c.key), c.getter);
    }
}

TEST(PropertyUtil, PlainListsAreSpreadKeepingHolesAndObjectsPassWhole)
{
    Recorder r;
    PropertyUtil::setProperty(r, "texture", Value(Table::list({"a.png", Value(), "4444"})));
    ASSERT_EQ(r.args.size(), 3u);
    EXPECT_EQ(r.args[0], Value("a.png"));
    EXPECT_TRUE(r.args[1].isNil()) << "an absent argument keeps its position";
    EXPECT_EQ(r.args[2], Value("4444"));

    // A map without list elements gives the setter no arguments.
    PropertyUtil::setProperty(r, "color", Value(Table::record({{"r", 1}})));
    EXPECT_TRUE(r.args.empty());

    auto object = std::make_shared<plat::Object>();
    PropertyUtil::setProperty(r, "layoutConfig", Value(object));
    ASSERT_EQ(r.args.size(), 1u);
    EXPECT_EQ(r.args[0].asObject(), object);

    // Spreading off: the table is the one argument.
    auto t = Table::list({1, 2});
    PropertyUtil::setProperty(r, "color", Value(t), false);
    ASSERT_EQ(r.args.size(), 1u);
    EXPECT_EQ(r.args[0].asTable(), t);
}

TEST(PropertyUtil, UnknownKeysAndWrongValueKindsAreLoggedAndTheRestStillApplies)
{
    testing_support::LogCapture log;
    Recorder r;
    auto params = Table::record({{"bogus", 1}, {"size", "big"}, {"color", Table::list({1, 0, 0, 1})}});
    PropertyUtil::setProperties(r, *params);
    EXPECT_TRUE(log.contains("calling invalid setter: setBogus"));
    EXPECT_TRUE(log.contains("setSize failed: argument 1 must be a number, not string big"));
    EXPECT_EQ(r.calls, std::vector<std::string>{"color"});

    log.clear();
    EXPECT_TRUE(PropertyUtil::getProperty(r, "nothing").isNil());
    EXPECT_TRUE(log.contains("calling invalid getter: getNothing"));
    r.size = {7, 8};
    EXPECT_EQ(PropertyUtil::getProperty(r, "size"), Value(7));

    log.clear();
    PropertyUtil::setProperty(r, Value(3), Value(1));
    EXPECT_TRUE(log.contains("calling invalid setter: set3")) << "a key that is not a text has no setter";
}
