// The private X display this test program runs on.
#include "support/XDisplayEnvironment.h"

namespace {
[[maybe_unused]] testing::Environment* const kDisplay =
    testing::AddGlobalTestEnvironment(new XDisplayEnvironment(
        "test_e2e_x11", XvfbServer::Options{{1280, 800}, true, {"xdotool", "xwininfo"}}, false));
} // namespace
