// The private X display this test program runs on.
#include "support/XDisplayEnvironment.h"

namespace {
[[maybe_unused]] testing::Environment* const kDisplay = testing::AddGlobalTestEnvironment(
    new XDisplayEnvironment("test_platform_x11", XvfbServer::Options{}, true));
} // namespace
