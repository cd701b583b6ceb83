#pragma once
// The ticker put together: the program-wide objects, the preparation under
// the splash, the windows in their fixed order, the work after they exist,
// and the shut-down in the reverse sense (workers first, then windows).
//
// Main thread only; a QApplication must exist. RunGui does
//   StartupPrepare -> CreateForms -> AfterCreateForms -> event loop -> ShutDown.

#include "app/StartupChecks.h"
#include "app/StartupLookups.h"
#include "ui/ticker/Main.h"

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class TFAddSelfStock;
class TFErrorMsg;
class TFFace;
class TSimulatedMarket;
class TThrdTaskDo;
struct TChartWorkers;

struct TStartupOptions {
    // --data-dir; empty: the usual choice of folder.
    QString DataDir;
    // The longest the splash waits for the start-up's network lookups.
    std::chrono::milliseconds LookupBound = TStartupLookups::kDefaultBound;
    // The splash goes at the first completed quote cycle, but a dead network
    // may take a fetch time-out per request; it never stays longer than this.
    std::chrono::milliseconds SplashBound{15000};
    // How long the shut-down waits for the workers before leaving them behind.
    int WorkerStopBoundMs = 60000;
    // Given to the main window (tests replace the hot keys and the fetch).
    TMainEnvironment MainEnv;
    // Help document and welcome; unset members take the real ones.
    TFirstRunActions FirstRun;
    // The primary display's bits per pixel; the screen's own when unset.
    std::function<int()> ColorDepth;
};

class TStartup {
public:
    explicit TStartup(TStartupOptions options = {});
    // Shuts down when that has not happened yet.
    ~TStartup();
    TStartup(const TStartup&) = delete;
    TStartup& operator=(const TStartup&) = delete;

    // Data folder, run log, splash, data files, settings, lookups, checks.
    // False when the data folder cannot be used (the user was told).
    bool StartupPrepare();
    // The main window, then the window table's windows (app/WindowTable.h),
    // each name written to the run log right before it is made.
    void CreateForms();
    // Tray images, refresh timer, grid, font sizes, hot keys, first cycle.
    void AfterCreateForms();
    void ShutDown();

    TFMain* Main() const { return FMain.get(); }
    TFErrorMsg* ErrorMsg() const;
    TFAddSelfStock* AddSelfStock() const;
    // A window of the window table by its component name; null when it has no row.
    QWidget* Form(const char* name) const;
    // Null once the splash has gone.
    TFFace* Face() const;
    TThrdTaskDo* TaskQueue() const { return FTaskQueue.get(); }
    bool SimulatedData() const;

private:
    void CreateProgramObjects();
    bool ChooseAppPath();
    void ShowSplash();
    void RunFirstRunCheck();
    void WireForms();
    void StopWorkers();
    void CloseSplash();
    void DestroyForms();

    TStartupOptions FOptions;
    bool FShutDown = false;
    std::unique_ptr<TThrdTaskDo> FTaskQueue;
    std::unique_ptr<TChartWorkers> FChartWorkers;
    std::unique_ptr<TSimulatedMarket> FSimulated;
    std::unique_ptr<TStartupLookups> FLookups;
    QPointer<TFFace> FFace;
    QTimer FSplashBound;
    std::unique_ptr<TFMain> FMain;
    // The window table's windows, in its order.
    std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> FForms;
};
