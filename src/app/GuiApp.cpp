#include "app/GuiApp.h"

#include "app/Startup.h"
#include "platform/QuitSignals.h"

#include <QApplication>
#include <QWidget>

namespace {

// A modal window runs its own loop, which exit() does not end before the
// main loop has started; closing the window ends it in every case.
void CloseModalWindows() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal())
            window->close();
    }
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

    bool quitRequested = false;
    QuitSignals quitSignals([&quitRequested] {
        quitRequested = true;
        CloseModalWindows();
        QCoreApplication::exit(0);
    });

    TStartupOptions options;
    options.DataDir = dataDir;
    TStartup startup(std::move(options));
    if (!startup.StartupPrepare())
        return 1;
    startup.CreateForms();
    startup.AfterCreateForms();
    const int status = quitRequested ? 0 : app.exec();
    startup.ShutDown();
    return status;
}
