// One QApplication for the window-base tests, on the offscreen platform.
#include "support/OffscreenApplication.h"
#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_base"));
} // namespace
