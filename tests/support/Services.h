#pragma once

#include <string>

namespace testing_support {

// The one services fixture: background work still pending is finished, then every process-wide
// service of the declared list (framework, extensions, game) is destroyed in reverse and made
// afresh in order. It runs before every test of every test binary (tests/test_main.cpp), so a
// new service joins every test by being listed once in the services list.
void freshServices();

// One service, by its name in the services list, destroyed and made again in its place, for a
// test that restarts a single manager in its middle.
void renewService(const std::string& name);

} // namespace testing_support
