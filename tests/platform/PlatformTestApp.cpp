/*
 * Registers one offscreen application environment, named test_platform, for all tests.
 */
#include "support/OffscreenApplication.h"

namespace {
[[maybe_unused]] testing::Environment* const kApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_platform"));
} // namespace
