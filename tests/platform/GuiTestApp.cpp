/*
 * Registers GuiTestApp so gtest sets it up before every test.
 */
#include "GuiTestApp.h"

namespace {
[[maybe_unused]] testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new GuiTestApp);
}
