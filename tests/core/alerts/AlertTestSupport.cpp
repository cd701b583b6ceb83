/*
 * Supports the alert tests with a single process-wide QCoreApplication, a converter from slot to
 * time, and an AlertTest fixture. The fixture installs the alert checks and claims the reminder
 * and first-touch queues when constructed, then releases and empties them when destroyed. Tests
 * add a record with AddStock and feed it prices with Quote, which runs the record's finishing step
 * so the installed checks see every quote.
 */
#include "AlertTestSupport.h"

#include "core/alerts/InstallAlerts.h"

QCoreApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_core_alerts";
    static char* argv[] = {name, nullptr};
    // The application is created once and never deleted, so all tests in the process share it. The
    // static argc and argv outlive it, as QCoreApplication requires.
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

QString TimeOfSlot(int slot) {
    const QString hhmm = TStockRec::GetTimeFrmIndex(slot);
    // For example, a slot text of "0931" gives "09:31:30", the middle of that minute.
    return hhmm.left(2) + QLatin1Char(':') + hhmm.mid(2) + QStringLiteral(":30");
}

AlertTest::AlertTest() {
    TestApp();
    InstallAlertChecks();
    auto& queue = TAlertQueue::instance();
    queue.SetRemindReceiver(true);
    queue.SetFirstTouchReceiver(true);
    // Empties anything left over from earlier tests, so each test starts with empty queues.
    queue.TakeReminds();
    queue.TakeFirstTouches();
    FSettings.Change([](TSettings& s) {
        s.RemindAll = true;
        s.FstToVlOn = false;
        s.FstToVlValue = 0.05;
    });
}

AlertTest::~AlertTest() {
    auto& queue = TAlertQueue::instance();
    queue.SetRemindReceiver(false);
    queue.SetFirstTouchReceiver(false);
    queue.TakeReminds();
    queue.TakeFirstTouches();
    // Clears the finish-update hook so that later tests run without it.
    TStockRec::SetFinishUpdateHook({});
}

TStockRec& AlertTest::AddStock(const QString& id, const QString& name) {
    TStockRec* rec = FList.FindOrAdd(id);
    rec->SetStockID(id);
    rec->StockName = name;
    rec->YesterdayLastPrice = QStringLiteral("10.00");
    return *rec;
}

void AlertTest::Quote(TStockRec& rec, const QString& time, const QString& price) {
    rec.Time = time;
    rec.CurrentPrice = price;
    rec.RecFinishUpdate();
}
