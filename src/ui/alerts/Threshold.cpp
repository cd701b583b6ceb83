/*
 * Runs the "股票第一次到达阀值时间" window: the on switch and percent of the first-touch feature, and today's
 * rise and fall lists. The constructor reads the settings snapshot and registers with the alert
 * queue. Each firstTouchesQueued signal then runs TakeQueuedNotices, and AddNotice files each
 * notice in the rise or fall list. The switch is written as soon as it is toggled. Apply writes
 * both the switch and the value; a changed value also empties the lists and runs UpdateThreshold
 * over the quote list. The value is kept as a fraction and shown as a percent.
 */
#include "ui/alerts/Threshold.h"

#include "core/AppGlobals.h"
#include "core/alerts/AlertQueue.h"
#include "core/alerts/FirstTouch.h"
#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "core/util/NumberRoutines.h"
#include "ui/base/MsgBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace {
// A value that is not a number stands for 5 %.
constexpr double kDefaultPercent = 5;

// One write; the snapshot changes only when it succeeded.
bool StoreSettings(const std::function<void(TSettings&)>& change) {
    if (SettingsStore().Change(change))
        return true;
    // On a failed write, the user sees an error and the caller gets false.
    ErrorBox(QStringLiteral("无法保存到 config.ini"));
    return false;
}

// Scaling a fraction by 100 can leave binary noise (0.07 * 100 = 7.000000000000001).
QString PercentText(double fraction) {
    // Rounding half-even to six decimals removes that noise first, so 0.07 shows as "7".
    return ShortestDecimal(RoundHalfEven(fraction * 100, 6));
}

QString HourMinute(int slot) {
    const QString hhmm = TStockRec::GetTimeFrmIndex(slot);
    // A four-character slot time such as "0930" is shown as "09:30".
    return hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2);
}
} // namespace

TFThreshold::TFThreshold(TStockList& list)
    : TFBas(QStringLiteral("FThreshold"), Qt::Window | Qt::WindowStaysOnTopHint), FStocks(list) {
    setWindowTitle(QStringLiteral("股票第一次到达阀值时间"));
    const auto settings = Settings();

    FOn = new QCheckBox(QStringLiteral("启用"), this);
    FOn->setObjectName(QStringLiteral("chkOn"));
    FOn->setChecked(settings->FstToVlOn);
    auto* caption = new QLabel(QStringLiteral("股价日升降幅度阀值设置"), this);
    FValue = new QLineEdit(PercentText(settings->FstToVlValue), this);
    FValue->setObjectName(QStringLiteral("edtValue"));
    auto* percent = new QLabel(QStringLiteral("%"), this);
    auto* apply = new QPushButton(QStringLiteral("应用"), this);
    apply->setObjectName(QStringLiteral("btnApply"));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    FRise = new QListWidget(this);
    FRise->setObjectName(QStringLiteral("lstRise"));
    FFall = new QListWidget(this);
    FFall->setObjectName(QStringLiteral("lstFall"));

    auto* group = new QGroupBox(this);
    auto* groupLayout = new QGridLayout(group);
    groupLayout->addWidget(caption, 0, 0);
    groupLayout->addWidget(FValue, 0, 1);
    groupLayout->addWidget(percent, 0, 2);
    groupLayout->addWidget(new QLabel(QStringLiteral("本日升幅达到阀值股票："), group), 1, 0, 1, 3);
    groupLayout->addWidget(FRise, 2, 0, 1, 3);
    groupLayout->addWidget(new QLabel(QStringLiteral("本日降幅达到阀值股票："), group), 3, 0, 1, 3);
    groupLayout->addWidget(FFall, 4, 0, 1, 3);
    // These controls follow the switch; FOn itself is left out so it can turn them back on.
    FGroupControls = {caption, FValue, percent, FRise, FFall};

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FOn);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The switch is set and applied before the toggled connection, so building the window stores
    // nothing.
    EnableGroup(FOn->isChecked());

    connect(FOn, &QCheckBox::toggled, this, &TFThreshold::SwitchChanged);
    connect(apply, &QPushButton::clicked, this, &TFThreshold::Apply);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    auto& queue = TAlertQueue::instance();
    connect(&queue, &TAlertQueue::firstTouchesQueued, this, &TFThreshold::TakeQueuedNotices);
    // The queue is told there is a receiver only after the signal is connected.
    queue.SetFirstTouchReceiver(true);
}

TFThreshold::~TFThreshold() {
    TAlertQueue::instance().SetFirstTouchReceiver(false);
}

void TFThreshold::EnableGroup(bool on) {
    for (QWidget* w : FGroupControls)
        w->setEnabled(on);
}

// The switch takes effect at once, in memory as well as in the file, so the
// quote worker starts or stops scanning with the next decode.
void TFThreshold::SwitchChanged(bool on) {
    EnableGroup(on);
    StoreSettings([on](TSettings& s) { s.FstToVlOn = on; });
}

void TFThreshold::Apply() {
    const bool on = FOn->isChecked();
    // The text is read as a percent. "7" becomes 0.07, and a text that is not a number becomes
    // 0.05.
    const double v = StrToFloatDef(FValue->text(), kDefaultPercent) / 100;
    // The comparison uses the snapshot from before the write.
    const bool newValue = v != Settings()->FstToVlValue;
    if (!StoreSettings([on, v](TSettings& s) {
            s.FstToVlOn = on;
            s.FstToVlValue = v;
        }))
        return;
    if (newValue) {
        // Today's lists are emptied before UpdateThreshold runs, since the touches they show were
        // found with the old value.
        FRise->clear();
        FFall->clear();
        UpdateThreshold(FStocks, true);
    }
    // The field is rewritten from the stored fraction, so a text of "abc" shows as "5" afterwards.
    FValue->setText(PercentText(v));
}

void TFThreshold::TakeQueuedNotices() {
    for (const TFirstTouchNotice& notice : TAlertQueue::instance().TakeFirstTouches())
        AddNotice(notice);
}

void TFThreshold::AddNotice(const TFirstTouchNotice& notice) {
    // FToDay starts empty, so the first notice only records the date. On a later date, both lists
    // are emptied before the notice is added.
    if (FToDay != CurDate()) {
        FToDay = CurDate();
        FRise->clear();
        FFall->clear();
    }
    // Direction 1 goes to the rise list; any other value goes to the fall list.
    const QString entry =
        notice.Name + QStringLiteral("    ") + HourMinute(notice.Slot) + QStringLiteral("到达");
    (notice.Direction == 1 ? FRise : FFall)->addItem(entry);
}
