// The private X display this test program runs on, with its own application
// on it so the tests can read the screen's pixels.
#include "support/XDisplayEnvironment.h"

namespace {
[[maybe_unused]] testing::Environment* const kDisplay =
    testing::AddGlobalTestEnvironment(new XDisplayEnvironment(
        "test_e2e_detail", XvfbServer::Options{{1280, 800}, true, {"xdotool", "xwininfo"}}, true));
} // namespace
