/*
 * Checks that delegate() puts forwarders for a source table's functions on a target, one by name
 * or, without a name, all of them.
 */
#include "norva/lang/delegate.h"

#include "norva/core/Table.h"

#include <gtest/gtest.h>

using namespace norva;

TEST(Delegate, AForwarderCallsTheSourcesMethodOnTheSource)
{
    auto source = Table::record({{"n", 40}});
    source->set("add", Value(makeFunction([](Args args) {
                    return Value(args[0].asTable()->number("n") + args[1].asNumber());
                })));
    source->set("label", Value("not a function"));
    auto target = Table::make();
    delegate(target, source, Value("add"));
    auto stranger = Table::record({{"n", 0}});
    // The receiver passed in has n = 0, which would give 2; the sum 40 + 2 shows that the source
    // takes its place.
    EXPECT_EQ(target->get("add")(stranger, 2), Value(42)) << "whatever object it is called on";

    // The method is looked up at each call.
    source->set("add", Value(makeFunction([](Args) { return Value("replaced"); })));
    // The forwarder was made before the swap, so it cannot have kept the old function.
    EXPECT_EQ(target->get("add")(target), Value("replaced"));

    auto all = Table::make();
    delegate(all, source);
    EXPECT_TRUE(all->get("add").isFunction());
    EXPECT_TRUE(all->get("label").isNil()) << "only functions are forwarded";
}
