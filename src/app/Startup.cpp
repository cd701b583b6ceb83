#include "app/Startup.h"

#include "app/ScreenerWindows.h"
#include "app/SimulatedMarket.h"
#include "app/WindowTable.h"
#include "core/AppGlobals.h"
#include "core/alerts/InstallAlerts.h"
#include "core/charts/ChartWorkers.h"
#include "core/cycle/MarginListRefresh.h"
#include "core/cycle/MarketClock.h"
#include "core/cycle/WorkerThreads.h"
#include "core/grid/StockGridModel.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/DataFolder.h"
#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "core/settings/RRList.h"
#include "core/settings/Settings.h"
#include "core/tasks/ThrdTaskDo.h"
#include "ui/base/Broadcasts.h"
#include "ui/base/MsgBoxes.h"
#include "ui/base/Openers.h"
#include "ui/settings/FormSetting.h"
#include "ui/settings/ProxyPassword.h"
#include "ui/startup/ErrorMsg.h"
#include "ui/startup/Face.h"
#include "ui/startup/FacePicture.h"
#include "ui/ticker/AddSelfStock.h"
#include "ui/ticker/DialogOpeners.h"
#include "ui/ticker/Help.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>

namespace {
void Trace(const char* step) {
    WriteLog(QString::fromLatin1(step));
}

QString SoftName() {
    // Read before the settings are: the splash shows while they load.
    const QString name = IniReadString(ConfigIniFile(), QStringLiteral("LastInfo"),
                                       QStringLiteral("SoftName"), QStringLiteral("Vantelo"));
    return name.isEmpty() ? QStringLiteral("Vantelo") : name;
}

// The warning is shown as it stands, without the mark the program's boxes add.
void ShowPlainMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, MsgBoxCaption(), text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

int ScreenDepth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 32;
}
} // namespace

TStartup::TStartup(TStartupOptions options) : FOptions(std::move(options)) {
    FSplashBound.setSingleShot(true);
    QObject::connect(&FSplashBound, &QTimer::timeout, [this] { CloseSplash(); });
    CreateProgramObjects();
}

TStartup::~TStartup() {
    ShutDown();
}

QWidget* TStartup::Form(const char* name) const {
    for (const auto& [formName, form] : FForms)
        if (qstrcmp(formName, name) == 0)
            return form.get();
    return nullptr;
}

TFErrorMsg* TStartup::ErrorMsg() const {
    return static_cast<TFErrorMsg*>(Form("FErrorMsg"));
}

TFAddSelfStock* TStartup::AddSelfStock() const {
    return static_cast<TFAddSelfStock*>(Form("FAddSelfStock"));
}

TFFace* TStartup::Face() const {
    return FFace.data();
}

bool TStartup::SimulatedData() const {
    return FSimulated && FSimulated->active();
}

void TStartup::CreateProgramObjects() {
    // Until the market clock knows better, today counts as the trading day.
    SetTradeDate(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    WatchList();
    // Before any worker: the start-up lookups decode quotes, and the hook is
    // read by every decode.
    InstallAlertChecks();
    FTaskQueue = std::make_unique<TThrdTaskDo>();
    SetTaskQueue(FTaskQueue.get());
    FChartWorkers = std::make_unique<TChartWorkers>();
    SetChartWorkers(FChartWorkers.get());
}

bool TStartup::ChooseAppPath() {
    QString error;
    const QString folder = ChooseDataFolder(FOptions.DataDir, QCoreApplication::applicationDirPath(), &error);
    if (folder.isEmpty()) {
        QTextStream(stderr) << "tickerly: " << error << "\n";
        ErrorBox(error);
        return false;
    }
    SetAppPath(folder);
    return true;
}

bool TStartup::StartupPrepare() {
    if (!ChooseAppPath())
        return false;
    // The start-up lookups need their hosts: [Hosts], or else the simulator.
    LoadHosts();
    FSimulated = std::make_unique<TSimulatedMarket>();
    ResetLogMonthly();
    BoundRunLog();
    Trace("---------------------");
    Trace("BeforCreateForm");
    ShowSplash();
    FLookups = std::make_unique<TStartupLookups>(FOptions.LookupBound);
    // Rows made before a late margin list would miss their "R" all session.
    QObject::connect(FLookups.get(), &TStartupLookups::marginListLoaded, [this] {
        if (FMain && FMain->GridModel())
            FMain->GridModel()->ApplyMarginList();
    });
    FLookups->StartDateLookups();
    Trace("BeforCreateForm1");
    EnsureDataFiles();
    Trace("BeforCreateForm2");
    Trace("BeforCreateForm3");
    LoadSettings();
    // config.ini has no password once it moved to the keyring.
    MigrateProxyPassword();
    Trace("BeforCreateForm4");
    FLookups->StartMarginList();
    Trace("BeforCreateForm5");
    CheckColorDepth(FOptions.ColorDepth ? FOptions.ColorDepth() : ScreenDepth(), ShowPlainMessage);
    Trace("BeforCreateForm6");
    // In the background: the tags read "---" until the pools are known.
    // Shut-down stops the rebuild before this object goes, so `this` holds.
    StartPoolTagRebuild(QCoreApplication::instance(), [this] {
        if (FMain)
            FMain->RepaintForm(ptRePaint);
    });
    return true;
}

void TStartup::ShowSplash() {
    auto* face = new TFFace(SoftName(), LoadFacePicture(DataFile(QStringLiteral("Face.png"))));
    FFace = face;
    face->ShowAndPaint();
}

void TStartup::CloseSplash() {
    FSplashBound.stop();
    if (FFace)
        FFace->close();
}

void TStartup::CreateForms() {
    Trace("FMain");
    // The grid model is made after the windows; whoever needs it asks later.
    const TGridModelGetter grid = [this] { return FMain ? FMain->GridModel() : nullptr; };
    TMainEnvironment env = FOptions.MainEnv;
    env.SimulatedData = SimulatedData();
    env.AskBKName = SectorNameAsker(grid);
    env.ChooseMoveTarget = MoveTargetChooser(grid);
    FMain = std::make_unique<TFMain>(std::move(env));
    RunFirstRunCheck();
    RegisterDialogOpeners();
    RegisterSettingsDialog(*FMain);
    TWindowContext context{*FMain, WatchList(), grid};
    for (const TWindowRow& row : WindowTable()) {
        Trace(row.Name);
        std::unique_ptr<QWidget> form = row.Create(context);
        Openers().AddWindow(QString::fromLatin1(row.Name), form.get(), row.Flags);
        FForms.emplace_back(row.Name, std::move(form));
    }
    WireForms();
}

void TStartup::RunFirstRunCheck() {
    TFirstRunActions actions = FOptions.FirstRun;
    if (!actions.ShowWelcome)
        actions.ShowWelcome = [this] {
            // The splash stays on top of everything; the welcome must be seen.
            const bool splash = FFace && FFace->isVisible();
            if (splash)
                FFace->hide();
            TFHelp help;
            help.SetWelcome(true);
            help.exec();
            if (splash && FFace)
                FFace->show();
        };
    FirstRunCheck(actions);
}

void TStartup::WireForms() {
    if (TFErrorMsg* log = ErrorMsg()) {
        QObject::connect(FMain.get(), &TFMain::cycleStarted, log, [log] { log->FetchStarted(); });
        QObject::connect(FMain.get(), &TFMain::cycleFinished, log, [log] { log->FetchFinished(); });
    }
    QObject::connect(FMain.get(), &TFMain::firstQuotesArrived, FMain.get(), [this] { CloseSplash(); });
    // A margin list the start-up lookups could not load or renew for this
    // month is tried again each minute, once their own attempt has ended.
    const auto missing = [this] { return (!FLookups || FLookups->MarginListDone()) && MarginListDue(); };
    FMain->MarketClock().SetMarginRetry({missing, [] { RefreshRRList(); },
                                         [this] {
                                             if (FMain && FMain->GridModel())
                                                 FMain->GridModel()->ApplyMarginList();
                                         }});
    // exit(), not quit(): quit() first asks every window to close, and the
    // main window answers a close by asking for the exit again.
    QObject::connect(
        FMain.get(), &TFMain::exitRequested, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TStartup::AfterCreateForms() {
    Trace("AfterCreateForm");
    FMain->PrepareTrayIcons();
    FMain->StartRefreshTimer();
    FMain->CreateGrid();
    FontSizeChangeAll();
    FMain->RegisterHotKeys();
    FMain->show();
    // A cycle with nothing to fetch completes nothing, so the splash would
    // wait for a first security; the window must be usable to add one.
    const bool nothingToFetch = FMain->GridModel()->GetStockIDsForUrl(Settings()->SaveFlow).isEmpty();
    FMain->StartFirstCycle();
    if (nothingToFetch)
        CloseSplash();
    else if (FFace)
        FSplashBound.start(FOptions.SplashBound);
}

void TStartup::ShutDown() {
    if (FShutDown)
        return;
    FShutDown = true;
    AppClosing = true;
    CloseSplash();
    if (FMain)
        FMain->PrepareClose();
    QCoreApplication::processEvents();
    StopWorkers();
    if (FMain) {
        FMain->FreeGrid();
        FMain->UnregisterHotKeys();
    }
    DestroyForms();
    FSimulated.reset();
}

void TStartup::StopWorkers() {
    // One bound for every kind of worker together; a worker still in a
    // request after it is left behind and frees itself (the fetch gives up
    // on its own once AppClosing is set).
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(FOptions.WorkerStopBoundMs);
    const auto left = [&] {
        return int(std::max<std::chrono::steady_clock::rep>(
            0,
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count()));
    };
    // One-shot fetches and searches are workers too: this one wait covers them.
    WorkerThreads().TerminateAll(left());
    // The program's own workers are stopped now; none may outlive the
    // objects it could reach.
    SetChartWorkers(nullptr);
    FChartWorkers.reset();
    SetTaskQueue(nullptr);
    TerminateWorker(std::move(FTaskQueue));
    FLookups.reset();
}

void TStartup::DestroyForms() {
    // Reports that came in while the workers stopped still reach the run log.
    ErrorReportQueue::instance().setAccepting(false);
    if (FMain)
        FMain->OnErrorReports();
    // The other windows first, latest first; each writes its position, and
    // the run-log window appends its error lines to log.txt.
    Openers().Clear();
    while (!FForms.empty())
        FForms.pop_back();
    FMain.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
