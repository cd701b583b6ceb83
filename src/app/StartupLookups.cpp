#include "app/StartupLookups.h"

#include "core/AppGlobals.h"
#include "core/cycle/MarginListRefresh.h"
#include "core/cycle/MarketClock.h"
#include "core/cycle/OneShotWorker.h"
#include "core/settings/DataFiles.h"

#include <QEventLoop>
#include <QTimer>

namespace {
const QString kDayFormat = QStringLiteral("yyyyMMdd");
// How often the margin-list worker looks for a stop request while the date
// lookups are still out (a stop wakes only the worker's own waits).
constexpr std::chrono::milliseconds kStopSlice{25};
} // namespace

bool TStartupLookups::TEndFlag::WaitFor(std::chrono::milliseconds slice) {
    std::unique_lock lock(mutex);
    return cond.wait_for(lock, slice, [this] { return ended; });
}

void TStartupLookups::TEndFlag::Set() {
    std::lock_guard lock(mutex);
    ended = true;
    cond.notify_all();
}

TStartupLookups::TStartupLookups(std::chrono::milliseconds bound)
    : FBound(bound), FDatesEnded(std::make_shared<TEndFlag>()) {}

TStartupLookups::~TStartupLookups() {
    // Never waits: a lookup still in a request frees itself when it returns,
    // and its hand-over to this object is dropped.
    TerminateWorker(std::move(FMarginList));
    TerminateWorker(std::move(FDates));
}

void TStartupLookups::StartDateLookups() {
    FDeadline = std::chrono::steady_clock::now() + FBound;
    FDates = std::make_unique<TOneShotWorker>(QStringLiteral("StartupDates"), this,
                                              [this, ended = FDatesEnded](TOneShotWorker& self) {
                                                  LookUpDates(self);
                                                  ended->Set();
                                              });
    WaitWithinBound(FDatesDone);
}

void TStartupLookups::LookUpDates(TOneShotWorker& self) {
    const QDate today = QDate::currentDate();
    const QString cur = GetCurDate(today).toString(kDayFormat);
    const QString trade = self.stopRequested() ? QString() : GetTradeDate(today).toString(kDayFormat);
    // Runs only while this object lives: the hand-over is dropped once it is gone.
    self.CallOnMainThread([&] { ApplyDates(cur, trade); });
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
    FMarginList = std::make_unique<TOneShotWorker>(
        QStringLiteral("StartupMarginList"), this,
        [this, datesEnded = FDatesEnded](TOneShotWorker& self) { LookUpMarginList(self, *datesEnded); });
    WaitWithinBound(FMarginListDone);
}

void TStartupLookups::LookUpMarginList(TOneShotWorker& self, TEndFlag& datesEnded) {
    // The date lookups come first in the run log, as they always did.
    while (!datesEnded.WaitFor(kStopSlice))
        if (self.stopRequested())
            return;
    if (self.stopRequested())
        return;
    RefreshRRList();
    self.CallOnMainThread([this] {
        FMarginListDone = true;
        WakeWaiter();
        Q_EMIT marginListLoaded();
    });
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
