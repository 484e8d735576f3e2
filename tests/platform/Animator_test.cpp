#include "platform/Animator.h"

#include "support/ActionRootScope.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace plat;
using testing_support::ActionRootScope;

namespace {

class FakeProp : public Object, public AttrTarget {
public:
    void setAttr(Attr a, double v) override
    {
        values[static_cast<std::size_t>(a)] = v;
        ++sets;
    }
    double getAttr(Attr a) const override { return values[static_cast<std::size_t>(a)]; }
    std::array<double, static_cast<std::size_t>(Attr::Count)> values{};
    int sets = 0;
};

std::shared_ptr<AnimCurve> ramp(double length, double from, double to)
{
    auto c = AnimCurve::create();
    c->reserveKeys(2);
    c->setKey(1, 0, from);
    c->setKey(2, length, to);
    return c;
}

} // namespace

TEST(Animator, LinksDriveAttributesAndTheSpanFollowsTheLongestCurve)
{
    ActionRootScope scope;
    auto prop = std::make_shared<FakeProp>();
    auto anim = Animator::create();
    anim->addAttrLink(ramp(0.05, 0, 3), prop, Attr::DeckIndex);
    anim->addAttrLink(ramp(0.1, 10, 20), prop, Attr::LocX);
    EXPECT_EQ(anim->getSpan(), 0.1);
    std::vector<double> atEnd;
    anim->setSpanListener([&](Timer&, double) { atEnd.push_back(prop->getAttr(Attr::LocX)); });
    anim->start();
    EXPECT_EQ(prop->sets, 0);
    scope.frames(3);
    EXPECT_DOUBLE_EQ(prop->getAttr(Attr::LocX), 15);
    EXPECT_DOUBLE_EQ(prop->getAttr(Attr::DeckIndex), 3);
    scope.frames(3);
    // The end is applied at the boundary itself, before the span-end listener.
    EXPECT_EQ(atEnd, std::vector<double>{20});
    EXPECT_FALSE(anim->isBusy());
}

TEST(Animator, AGoneTargetIsSkippedAndOthersAreNotTargets)
{
    ActionRootScope scope;
    testing_support::PlatLogCapture capture;
    auto kept = std::make_shared<FakeProp>();
    auto gone = std::make_shared<FakeProp>();
    auto anim = Animator::create();
    anim->setMode(Timer::Mode::Loop);
    anim->addAttrLink(ramp(1, 0, 1), gone, Attr::ColorA);
    anim->addAttrLink(ramp(1, 0, 1), kept, Attr::ColorA);
    anim->addAttrLink(ramp(1, 0, 1), std::make_shared<Object>(), Attr::ColorA);
    EXPECT_EQ(anim->linkCount(), 2u);
    EXPECT_EQ(capture.lines().size(), 1u);
    std::vector<double> sunk;
    anim->addLink(ramp(2, 0, 100), [&](double v) { sunk.push_back(v); });
    EXPECT_EQ(anim->getSpan(), 2.0);
    gone.reset();
    anim->start();
    scope.frames(6);
    EXPECT_DOUBLE_EQ(kept->getAttr(Attr::ColorA), 0.1);
    ASSERT_EQ(sunk.size(), 6u);
    EXPECT_DOUBLE_EQ(sunk.back(), 5);
}

TEST(Animator, ASinkMayClearOrAddLinksWhileTheyAreApplied)
{
    ActionRootScope scope;
    auto anim = Animator::create();
    auto curve = ramp(1, 0, 1);
    int first = 0, second = 0, added = 0;
    anim->addLink(curve, [&](double) {
        ++first;
        anim->clearLinks();
        anim->addLink(curve, [&](double) { ++added; });
    });
    anim->addLink(curve, [&](double) { ++second; });
    anim->apply(0.5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(anim->linkCount(), 1u);
    anim->apply(0.5);
    EXPECT_EQ(added, 1);
}
