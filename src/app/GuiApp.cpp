#include "app/GuiApp.h"

#include "app/SimulatedMarket.h"
#include "core/AppGlobals.h"
#include "core/cycle/WorkerThreads.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/settings/DataFiles.h"
#include "core/settings/DataFolder.h"
#include "core/settings/LoadSettings.h"
#include "ui/base/Broadcasts.h"
#include "ui/base/MsgBoxes.h"
#include "ui/main/Main.h"
#include "ui/main/RunLogLines.h"

#include <QApplication>
#include <QTextStream>
#include <memory>

namespace {
// Workers get this long to end at exit; one still in a request after that is
// left behind (the fetch gives up on its own once AppClosing is set).
constexpr int kWorkerStopBoundMs = 60000;

void Trace(const char* step) {
    WriteLog(QString::fromLatin1(step));
}

bool PrepareDataFolder(const QString& dataDir) {
    QString error;
    const QString folder = ChooseDataFolder(dataDir, QCoreApplication::applicationDirPath(), &error);
    if (folder.isEmpty()) {
        QTextStream(stderr) << "tickerly: " << error << "\n";
        ErrorBox(error);
        return false;
    }
    SetAppPath(folder);
    return true;
}

void ShutDown(std::unique_ptr<TFMain> main) {
    main->PrepareClose();
    QCoreApplication::processEvents();
    WorkerThreads().TerminateAll(kWorkerStopBoundMs);
    main->FreeGrid();
    main->UnregisterHotKeys();
    main.reset();
    RunLogLines().AppendToRunLog();
}
} // namespace

int RunGui(int argc, char** argv, const QString& dataDir) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tickerly"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellucid"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKERLY_VERSION));
    // The windows are tool windows that hide rather than close; the program
    // ends only through the main window.
    app.setQuitOnLastWindowClosed(false);

    if (!PrepareDataFolder(dataDir))
        return 1;
    ResetLogMonthly();
    Trace("---------------------");
    Trace("BeforCreateForm");
    Trace("BeforCreateForm1");
    EnsureDataFiles();
    Trace("BeforCreateForm2");
    Trace("BeforCreateForm3");
    LoadSettings();
    LoadHosts();
    TSimulatedMarket simulated;
    Trace("BeforCreateForm4");
    RefreshRRList();

    Trace("FMain");
    TMainEnvironment env;
    env.SimulatedData = simulated.active();
    auto main = std::make_unique<TFMain>(std::move(env));
    // exit(), not quit(): quit() first asks every window to close, and the
    // main window answers a close by asking for the exit again.
    QObject::connect(
        main.get(), &TFMain::exitRequested, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    Trace("AfterCreateForm");

    main->PrepareTrayIcons();
    main->StartRefreshTimer();
    main->CreateGrid();
    FontSizeChangeAll();
    main->RegisterHotKeys();
    main->show();
    main->StartFirstCycle();

    const int status = app.exec();
    ShutDown(std::move(main));
    return status;
}
