#pragma once
// The network lookups of the start-up: the server's date (GetCurDate), the
// latest trading day (GetTradeDate) and the margin-eligible list
// (RefreshRRList). They run on workers, in that order, and the start-up waits
// for them only up to one overall bound while the splash is shown, so a dead
// network cannot hold the program for minutes. Results that come later are
// applied when they come, on the main thread.

#include <QObject>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class QEventLoop;
class TOneShotWorker;

class TStartupLookups : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultBound{3000};

    // The bound counts from StartDateLookups to the end of WaitForMarginList.
    explicit TStartupLookups(std::chrono::milliseconds bound = kDefaultBound);
    // Stops the lookups without waiting: one still in a request frees itself
    // when the request returns, and its result is dropped.
    ~TStartupLookups() override;

    // Before LoadSettings: starts the date lookups and waits for them within the bound.
    void StartDateLookups();
    // After LoadSettings: the margin list, once the date lookups have ended
    // (so the run log keeps their order), waited for within what is left of the bound.
    void StartMarginList();

    bool DatesDone() const { return FDatesDone; }
    bool MarginListDone() const { return FMarginListDone; }

Q_SIGNALS:
    // The margin list is in RRList(), within the bound or later; rows made
    // before it need their flags again.
    void marginListLoaded();

private:
    void WaitWithinBound(const bool& done);
    struct TEndFlag;
    // On the workers; they reach this object only through hand-overs.
    void LookUpDates(TOneShotWorker& self);
    void LookUpMarginList(TOneShotWorker& self, TEndFlag& datesEnded);
    void ApplyDates(const QString& curDate, const QString& tradeDate);
    void WakeWaiter();

    const std::chrono::steady_clock::duration FBound;
    std::chrono::steady_clock::time_point FDeadline;
    bool FSettingsLoaded = false;
    bool FDatesDone = false;
    bool FMarginListDone = false;
    QEventLoop* FWaitLoop = nullptr;
    // The date lookups have ended; shared with the workers, which may outlive this object.
    struct TEndFlag {
        std::mutex mutex;
        std::condition_variable cond;
        bool ended = false;
        bool WaitFor(std::chrono::milliseconds slice);
        void Set();
    };
    std::shared_ptr<TEndFlag> FDatesEnded;
    std::unique_ptr<TOneShotWorker> FDates;
    std::unique_ptr<TOneShotWorker> FMarginList;
};
