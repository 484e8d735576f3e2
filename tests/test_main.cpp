/*
 * Runs the tests with a listener that renews the shared services before each one.
 */
#include "support/Services.h"

#include <gtest/gtest.h>

namespace {

// Every test starts on fresh services.
class FreshServicesListener : public ::testing::EmptyTestEventListener {
    // Google Test calls this before it constructs the fixture, so fixture constructors already see
    // the new services.
    void OnTestStart(const ::testing::TestInfo&) override { testing_support::freshServices(); }
};

} // namespace

// The listener list takes ownership of the appended listener and deletes it.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshServicesListener);
    return RUN_ALL_TESTS();
}
