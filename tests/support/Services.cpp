/*
 * Renews the process-wide services, all together or one by name, after flushing the main queue and
 * declaring the game's list.
 */
#include "support/Services.h"

#include "games/services.h"
#include "norva/core/Services.h"
#include "platform/MainQueue.h"

#include <gtest/gtest.h>

namespace testing_support {

void freshServices()
{
    plat::mainQueue::flush();
    velkin::declareGameServices();
    norva::Services::renew();
}

void renewService(const std::string& name)
{
    plat::mainQueue::flush();
    velkin::declareGameServices();
    // An unknown name fails the test but does not stop it.
    EXPECT_TRUE(norva::Services::renewOne(name)) << "no service named " << name;
}

} // namespace testing_support
