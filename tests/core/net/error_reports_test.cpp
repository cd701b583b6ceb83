/*
 * Tests the process-wide error report queue. Reports posted from many threads must all arrive
 * intact and in per-thread order. Reports posted while the queue is not accepting must be dropped.
 * A worker's report must raise reportsQueued on the application's thread. Because the queue is a
 * shared singleton, each test starts from an empty, accepting queue and leaves it empty and
 * closed.
 */
#include "NetTestSupport.h"
#include "core/log/ErrorReports.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class ErrorReportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        queue().drain();
        queue().setAccepting(true);
    }
    void TearDown() override {
        queue().setAccepting(false);
        queue().drain();
    }
    static ErrorReportQueue& queue() { return ErrorReportQueue::instance(); }
};

TEST_F(ErrorReportsTest, ConcurrentReportsArriveWholeAndInOrderPerThread) {
    constexpr int kThreads = 6;
    constexpr int kEach = 300;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                PostErrMsg(QStringLiteral("TThrd%1-Execute").arg(t),
                           QStringLiteral("失败 %1/%2").arg(t).arg(i));
        });
    for (auto& w : workers)
        w.join();
    const QList<TErrMsg> reports = queue().drain();
    ASSERT_EQ(reports.size(), kThreads * kEach);
    // next[t] is the index of the message expected next from thread t, so any reordering within
    // one thread fails the check.
    std::vector<int> next(kThreads, 0);
    for (const TErrMsg& r : reports) {
        // The thread number is the single character after "TThrd", which works only because
        // kThreads stays below 10.
        const int t = r.Where.mid(5, 1).toInt();
        ASSERT_EQ(r.Where, QStringLiteral("TThrd%1-Execute").arg(t));
        ASSERT_EQ(r.Msg, QStringLiteral("失败 %1/%2").arg(t).arg(next[t]));
        ++next[t];
    }
    EXPECT_TRUE(queue().drain().isEmpty());
}

TEST_F(ErrorReportsTest, ReportsBeforeAcceptingAreDropped) {
    queue().setAccepting(false);
    PostErrMsg("主线程A股", "lost");
    queue().setAccepting(true);
    PostErrMsg("主线程I股", "kept");
    const QList<TErrMsg> reports = queue().drain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].Where, QStringLiteral("主线程I股"));
    EXPECT_EQ(reports[0].Msg, QStringLiteral("kept"));
}

TEST_F(ErrorReportsTest, AWorkerReportNotifiesTheMainThread) {
    QThread* notifiedOn = nullptr;
    QList<TErrMsg> drained;
    auto connection = QObject::connect(&queue(), &ErrorReportQueue::reportsQueued, [&] {
        notifiedOn = QThread::currentThread();
        drained += queue().drain();
    });
    // The worker is joined before spinning, so the handler can only run through events that
    // SpinUntil processes.
    std::thread([] { PostErrMsg("TThrdTaskDo-Execute", "boom"); }).join();
    EXPECT_TRUE(SpinUntil([&] { return !drained.isEmpty(); }));
    QObject::disconnect(connection);
    // This shows that the handler ran on the application's thread rather than on the posting
    // worker's thread.
    EXPECT_EQ(notifiedOn, TestApp().thread());
    ASSERT_EQ(drained.size(), 1);
    EXPECT_EQ(drained[0].Where, QStringLiteral("TThrdTaskDo-Execute"));
}

} // namespace
