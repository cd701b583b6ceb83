// The private X display this test program runs on, and a QApplication on it
// (the settings dialog and the main window are widgets).
#include "support/OffscreenApplication.h"
#include "support/XDisplayEnvironment.h"

namespace {
class XApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (XDisplayEnvironment* x = XDisplayEnvironment::Instance()) {
            qputenv("DISPLAY", x->display().toLatin1());
            qputenv("QT_QPA_PLATFORM", "xcb");
        }
        FApp.SetUp();
    }
    void TearDown() override { FApp.TearDown(); }

private:
    OffscreenApplicationEnvironment FApp{"test_ui_settings_x11", false};
};

[[maybe_unused]] testing::Environment* const kDisplay =
    testing::AddGlobalTestEnvironment(new XDisplayEnvironment(
        "test_ui_settings_x11", XvfbServer::Options{{1024, 768}, false, {QStringLiteral("xdotool")}}, false));
[[maybe_unused]] testing::Environment* const kApplication =
    testing::AddGlobalTestEnvironment(new XApplicationEnvironment);
} // namespace
