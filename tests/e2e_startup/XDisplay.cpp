// The private X display this test program runs on.
#include "support/XDisplayEnvironment.h"

namespace {
[[maybe_unused]] testing::Environment* const kDisplay = testing::AddGlobalTestEnvironment(
    new XDisplayEnvironment("test_e2e_startup", XvfbServer::Options{{1024, 768}, true, {"xdotool"}}, true));
} // namespace
