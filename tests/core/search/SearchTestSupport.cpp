/*
 * Gives the search tests one QCoreApplication, created on first use and never destroyed, and a
 * loop that pumps its events until a condition holds or ten seconds pass.
 */
#include "SearchTestSupport.h"

#include <QDeadlineTimer>
#include <QThread>

QCoreApplication& SearchTestApp() {
    static int argc = 1;
    static char name[] = "test_core_search";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

bool SpinUntil(const std::function<bool()>& done) {
    SearchTestApp();
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return done();
}
