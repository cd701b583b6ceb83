#include "app/GuiApp.h"

#include "app/Startup.h"

#include <QApplication>

int RunGui(int argc, char** argv, const QString& dataDir) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tickerly"));
    QCoreApplication::setOrganizationName(QStringLiteral("Pellucid"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TICKERLY_VERSION));
    // The windows are tool windows that hide rather than close; the program
    // ends only through the main window.
    app.setQuitOnLastWindowClosed(false);

    TStartupOptions options;
    options.DataDir = dataDir;
    TStartup startup(std::move(options));
    if (!startup.StartupPrepare())
        return 1;
    startup.CreateForms();
    startup.AfterCreateForms();
    const int status = app.exec();
    startup.ShutDown();
    return status;
}
