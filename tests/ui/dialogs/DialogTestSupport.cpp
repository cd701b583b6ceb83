/*
 * Gives the dialog tests an offscreen application, message boxes captured instead of shown, a way
 * to act on a modal dialog, and an event pump with a deadline. The environment is registered once,
 * before any test runs. MsgCapture installs a message box hook for its lifetime and clears it on
 * destruction. WhenModal queues a zero-delay timer that fires inside the dialog's exec() loop,
 * then re-arms itself until a visible modal widget appears.
 */
#include "DialogTestSupport.h"
#include "support/OffscreenApplication.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_dialogs"));

// Polling every 5 ms for up to 2000 rounds lets WhenModal wait about 10 s; a window it acted on
// that is still open after 5 s fails the test.
constexpr int kPollMs = 5;
constexpr int kMaxPolls = 2000;
constexpr int kLeftOpenMs = 5000;

void PollForModal(std::function<void(QWidget*)> action, int pollsLeft) {
    QWidget* window = QApplication::activeModalWidget();
    if (window && window->isVisible()) {
        action(window);
        // A test that forgot to close the window fails instead of hanging in its loop.
        QTimer::singleShot(kLeftOpenMs, [open = QPointer<QWidget>(window)] {
            if (open && open->isVisible()) {
                ADD_FAILURE() << "a modal window was left open";
                open->close();
            }
        });
        return;
    }
    if (pollsLeft > 0)
        QTimer::singleShot(kPollMs,
                           [action = std::move(action), pollsLeft] { PollForModal(action, pollsLeft - 1); });
}

} // namespace

MsgCapture::MsgCapture() {
    SetMsgBoxHook([this](TMsgBoxKind kind, const QString& text) {
        Msgs.append({kind, text});
        return false;
    });
}

MsgCapture::~MsgCapture() {
    SetMsgBoxHook({});
}

QStringList MsgCapture::Texts() const {
    QStringList out;
    for (const TCapturedMsg& m : Msgs)
        out.append(m.Text);
    return out;
}

void WhenModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action = std::move(action)] { PollForModal(action, kMaxPolls); });
}

bool SpinUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}
