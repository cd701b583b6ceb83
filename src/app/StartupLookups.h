#pragma once
// The network lookups of the start-up: the server's date (GetCurDate), the
// latest trading day (GetTradeDate) and the margin-eligible list
// (RefreshRRList). They run on workers, in that order, and the start-up waits
// for them only up to one overall bound while the splash is shown, so a dead
// network cannot hold the program for minutes. Results that come later are
// applied when they come, on the main thread.

#include <QObject>
#include <chrono>
#include <memory>

class QEventLoop;
class TOneShotWorker;

class TStartupLookups : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultBound{3000};

    // The bound counts from StartDateLookups to the end of WaitForMarginList.
    explicit TStartupLookups(std::chrono::milliseconds bound = kDefaultBound);
    // Stops the lookups that are still out and waits for them.
    ~TStartupLookups() override;

    // Before LoadSettings: starts the date lookups and waits for them within the bound.
    void StartDateLookups();
    // After LoadSettings: the margin list, once the date lookups have ended
    // (so the run log keeps their order), waited for within what is left of the bound.
    void StartMarginList();

    bool DatesDone() const { return FDatesDone; }
    bool MarginListDone() const { return FMarginListDone; }

private:
    void WaitWithinBound(const bool& done);
    void ApplyDates(const QString& curDate, const QString& tradeDate);
    void WakeWaiter();

    const std::chrono::steady_clock::duration FBound;
    std::chrono::steady_clock::time_point FDeadline;
    bool FSettingsLoaded = false;
    bool FDatesDone = false;
    bool FMarginListDone = false;
    QEventLoop* FWaitLoop = nullptr;
    std::unique_ptr<TOneShotWorker> FDates;
    std::unique_ptr<TOneShotWorker> FMarginList;
};
