#include "AlertsUiSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <memory>

namespace {
class WidgetTestApp : public testing::Environment {
public:
    void SetUp() override { FApp = std::make_unique<QApplication>(FArgc, FArgv); }
    void TearDown() override { FApp.reset(); }

private:
    int FArgc = 1;
    char FName[24] = "test_ui_alerts";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] testing::Environment* const kApp = testing::AddGlobalTestEnvironment(new WidgetTestApp);
} // namespace

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button)
    : FState(std::make_shared<State>()) {
    FState->button = button;
    QTimer::singleShot(0, [state = FState] { Poll(state); });
}

MessageBoxAnswer::~MessageBoxAnswer() {
    FState->done = true;
}

void MessageBoxAnswer::Poll(const std::shared_ptr<State>& state) {
    if (state->done)
        return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        if (--state->pollsLeft > 0)
            QTimer::singleShot(10, [state] { Poll(state); });
        return;
    }
    state->seen = true;
    state->done = true;
    state->text = box->text();
    box->button(state->button)->click();
}

bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
