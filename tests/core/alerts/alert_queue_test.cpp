/*
 * Checks the alert queue with concurrent producers. Four threads each fill their own stock list
 * and feed one record a price that alternates between 10 and 10.5 every minute. Meanwhile the main
 * thread collects reminders through the remindsQueued signal. The main thread pumps its event loop
 * until all 240 alerts arrive or five seconds pass. It then checks that the signal ran on the
 * application thread and that each thread's alerts arrived in slot order with the right id, name,
 * text and direction.
 */
#include "AlertTestSupport.h"

#include <QDeadlineTimer>
#include <QThread>
#include <thread>
#include <vector>

namespace {

// Several quote records decoded on their own threads at once: each alert
// arrives whole, once, in the order its thread raised it, and the
// notification lands on the main thread.
TEST_F(AlertTest, AlertsFromSeveralThreadsArriveAsIntactCopies) {
    constexpr int kThreads = 4;
    constexpr int kSlots = 60; // slots 2..61, one alert each
    std::vector<std::unique_ptr<TStockList>> lists;
    QList<TRemindMsg> received;
    QThread* notifiedOn = nullptr;
    auto connection = QObject::connect(&TAlertQueue::instance(), &TAlertQueue::remindsQueued, [&] {
        notifiedOn = QThread::currentThread();
        received += TAlertQueue::instance().TakeReminds();
    });

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        lists.push_back(std::make_unique<TStockList>());
        TStockList* list = lists.back().get();
        // Each thread has its own list and record, and holds that list's mutex while it quotes.
        workers.emplace_back([t, list] {
            const QString id = QStringLiteral("sz00000%1").arg(t);
            TStockRec* rec = list->FindOrAdd(id);
            std::lock_guard lock(list->mutex());
            rec->SetStockID(id);
            rec->StockName = QStringLiteral("股票%1").arg(t);
            rec->YesterdayLastPrice = QStringLiteral("10");
            // Alternating 10 and 10.5 moves 5 % every minute.
            for (int slot = 1; slot <= kSlots + 1; ++slot)
                Quote(*rec, TimeOfSlot(slot), slot % 2 ? QStringLiteral("10") : QStringLiteral("10.5"));
        });
    }
    for (auto& w : workers)
        w.join();
    QDeadlineTimer deadline(5000);
    // Signals queued from worker threads are delivered only while the main thread processes
    // events.
    while (received.size() < kThreads * kSlots && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QObject::disconnect(connection);

    ASSERT_EQ(received.size(), kThreads * kSlots);
    EXPECT_EQ(notifiedOn, TestApp().thread());
    // Each thread's first alert comes at slot 2, where slot 1's 10 rises to 10.5. Even slots rise
    // and odd slots fall, so the expected direction follows from how many alerts that thread has
    // delivered so far.
    std::vector<int> nextSlot(kThreads, 2);
    for (const TRemindMsg& m : received) {
        // The thread index is the last digit of the id.
        const int t = m.id.right(1).toInt();
        const bool rising = nextSlot[size_t(t)] % 2 == 0;
        ASSERT_EQ(m.id, QStringLiteral("sz00000%1").arg(t));
        ASSERT_EQ(m.Name, QStringLiteral("股票%1").arg(t));
        ASSERT_EQ(m.Msg, QStringLiteral("股票%1 ").arg(t) +
                             (rising ? QStringLiteral("彪升\r\n  5%") : QStringLiteral("爆跌\r\n  -5%")));
        ASSERT_EQ(m.ChangeWay, rising ? 1 : -1);
        ++nextSlot[size_t(t)];
    }
}

} // namespace
