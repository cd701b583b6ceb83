/*
 * Registers one offscreen application environment for the alert tests, and implements the
 * message-box hook and the bounded event wait.
 */
#include "AlertsUiSupport.h"

#include "support/OffscreenApplication.h"
#include "ui/base/MsgBoxes.h"

namespace {
// The static initializer adds the environment when the program starts, before gtest runs any test.
[[maybe_unused]] testing::Environment* const kApp =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_alerts"));
} // namespace

ScopedMsgBoxes::ScopedMsgBoxes(bool answer) : FAnswer(answer) {
    SetMsgBoxHook([this](TMsgBoxKind kind, const QString& text) {
        const char16_t* mark =
            kind == TMsgBoxKind::Ask ? u"？" : (kind == TMsgBoxKind::Error ? u"！" : u"．");
        FShown << text + QString::fromUtf16(mark);
        return FAnswer;
    });
}

ScopedMsgBoxes::~ScopedMsgBoxes() {
    SetMsgBoxHook({});
}

bool WaitFor(const std::function<bool()>& done) {
    return ProcessEventsUntil(done, 5000, 0);
}
