#include "AlertsUiSupport.h"

#include "ui/base/MsgBoxes.h"

#include <QApplication>
#include <QDeadlineTimer>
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
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}
