#include "app/StartupLookups.h"

#include "core/AppGlobals.h"
#include "core/cycle/MarketClock.h"
#include "core/cycle/OneShotWorker.h"
#include "core/settings/DataFiles.h"

#include <QEventLoop>
#include <QTimer>

namespace {
const QString kDayFormat = QStringLiteral("yyyyMMdd");
// How often the margin-list worker looks for a stop request while the date
// lookups are still out.
constexpr std::chrono::milliseconds kStopSlice{25};
} // namespace

TStartupLookups::TStartupLookups(std::chrono::milliseconds bound) : FBound(bound) {}

TStartupLookups::~TStartupLookups() {
    // The margin list waits for the dates; stop it first so neither waits long.
    if (FMarginList)
        FMarginList->requestStop();
    if (FDates)
        FDates->requestStop();
    FMarginList.reset();
    FDates.reset();
}

void TStartupLookups::StartDateLookups() {
    FDeadline = std::chrono::steady_clock::now() + FBound;
    FDates =
        std::make_unique<TOneShotWorker>(QStringLiteral("StartupDates"), this, [this](TOneShotWorker& self) {
            const QDate today = QDate::currentDate();
            const QString cur = GetCurDate(today).toString(kDayFormat);
            const QString trade = self.stopRequested() ? QString() : GetTradeDate(today).toString(kDayFormat);
            self.CallOnMainThread([&] { ApplyDates(cur, trade); });
        });
    WaitWithinBound(FDatesDone);
}

void TStartupLookups::ApplyDates(const QString& curDate, const QString& tradeDate) {
    // LoadSettings puts the local date into CurDate; a server date that comes
    // after it would undo that, so it counts only before.
    if (!FSettingsLoaded)
        SetCurDate(curDate);
    if (!tradeDate.isEmpty())
        SetTradeDate(tradeDate);
    FDatesDone = true;
    WakeWaiter();
}

void TStartupLookups::StartMarginList() {
    FSettingsLoaded = true;
    TOneShotWorker* dates = FDates.get();
    FMarginList = std::make_unique<TOneShotWorker>(
        QStringLiteral("StartupMarginList"), this, [this, dates](TOneShotWorker& self) {
            while (dates && !dates->finished())
                if (self.stopRequested())
                    return;
                else
                    dates->waitFinished(std::chrono::steady_clock::now() + kStopSlice);
            if (self.stopRequested())
                return;
            RefreshRRList();
            self.CallOnMainThread([this] {
                FMarginListDone = true;
                WakeWaiter();
            });
        });
    WaitWithinBound(FMarginListDone);
}

void TStartupLookups::WaitWithinBound(const bool& done) {
    // Pending messages run meanwhile, so the splash paints and the results
    // that come in time are applied.
    QEventLoop loop;
    FWaitLoop = &loop;
    for (auto now = std::chrono::steady_clock::now(); !done && now < FDeadline;
         now = std::chrono::steady_clock::now()) {
        QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(FDeadline - now), &loop,
                           &QEventLoop::quit);
        loop.exec();
    }
    FWaitLoop = nullptr;
}

void TStartupLookups::WakeWaiter() {
    if (FWaitLoop)
        FWaitLoop->quit();
}
