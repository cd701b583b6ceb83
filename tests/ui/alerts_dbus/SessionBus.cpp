// The private session bus this test program runs on, and a QApplication.
#include "support/OffscreenApplication.h"
#include "support/dbus/PrivateSessionBus.h"

namespace {
[[maybe_unused]] testing::Environment* const kBus = testing::AddGlobalTestEnvironment(new PrivateSessionBus);
[[maybe_unused]] testing::Environment* const kApplication =
    testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_alerts_dbus", false));
} // namespace
