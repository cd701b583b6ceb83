/*
 * Tests TThrdTaskDo, which runs queued tasks one at a time on its own thread with a set pause
 * between starts. Each TRecordingTask records its parameter, start time and thread in a shared
 * TJournal under the journal's mutex, counts its own destruction, and can be held there or made to
 * throw. The tests cover order and pause, an immediate start after an idle spell, error reports
 * for thrown exceptions, lost wake-ups, stopping through WorkerThreads, and registration. The
 * fixture accepts error reports and drains old ones before each test.
 */
#include "core/cycle/WorkerThreads.h"
#include "core/log/ErrorReports.h"
#include "core/tasks/ThrdTaskDo.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {
// Creates one static application if none exists. argc and argv are static because QCoreApplication
// keeps using them for as long as it lives.
void EnsureCoreApp() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "test_core_tasks";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// What the tasks of one test did, shared with the test body.
struct TJournal {
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<QString> ran;
    std::vector<Clock::time_point> startedAt;
    std::vector<std::thread::id> threads;
    int freed = 0;
    // While held, a task that has begun does not end. A test holds the first
    // task so that the ones it queues next are waiting when it ends: a task
    // queued after the queue found itself empty would start at once, rightly.
    bool held = false;

    void Hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void Release() {
        std::lock_guard lock(mutex);
        held = false;
        cond.notify_all();
    }
    // Returns false if fewer than n tasks have started within cap. Each Execute wakes it through
    // notify_all.
    bool WaitRan(size_t n, std::chrono::milliseconds cap = 10s) {
        std::unique_lock lock(mutex);
        return cond.wait_for(lock, cap, [&] { return ran.size() >= n; });
    }
    size_t RanCount() {
        std::lock_guard lock(mutex);
        return ran.size();
    }
    int Freed() {
        std::lock_guard lock(mutex);
        return freed;
    }
};

class TRecordingTask final : public TTaskObj {
public:
    TRecordingTask(TJournal& journal, QString para, bool fail = false)
        : TTaskObj(nullptr, std::move(para)), FJournal(journal), FFail(fail) {}
    // Counting here shows that every task is destroyed, whether it ran, threw or never started.
    ~TRecordingTask() override {
        std::lock_guard lock(FJournal.mutex);
        ++FJournal.freed;
    }
    // The start is recorded and announced before waiting on held, so WaitRan sees a held task as
    // started. Release's notify_all ends the wait.
    void Execute(const QString&) override {
        {
            std::unique_lock lock(FJournal.mutex);
            FJournal.ran.push_back(Para());
            FJournal.startedAt.push_back(Clock::now());
            FJournal.threads.push_back(std::this_thread::get_id());
            FJournal.cond.notify_all();
            FJournal.cond.wait(lock, [this] { return !FJournal.held; });
        }
        // The throw comes after the lock's scope ends, so the journal's mutex is free when the
        // exception reaches the queue.
        if (FFail)
            throw std::runtime_error("bar reply unreadable");
    }

private:
    TJournal& FJournal;
    bool FFail;
};

std::unique_ptr<TTaskObj> Task(TJournal& journal, const char* para, bool fail = false) {
    return std::make_unique<TRecordingTask>(journal, QString::fromLatin1(para), fail);
}

// Polls every millisecond and gives up after ten seconds.
bool WaitIdle(const TThrdTaskDo& queue) {
    const auto cap = Clock::now() + 10s;
    while (!queue.IsIdle())
        if (Clock::now() > cap)
            return false;
        else
            std::this_thread::sleep_for(1ms);
    return true;
}

class TaskQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureCoreApp();
        // Leftover reports are drained so that each test counts only its own. TearDown stops
        // accepting reports again.
        ErrorReportQueue::instance().setAccepting(true);
        ErrorReportQueue::instance().drain();
    }
    void TearDown() override { ErrorReportQueue::instance().setAccepting(false); }
};
} // namespace

TEST_F(TaskQueueTest, RunsTasksInOrderOnItsOwnThreadWithThePauseBetweenThem) {
    constexpr auto pause = 120ms;
    TJournal journal;
    TThrdTaskDo queue(pause);
    // Holding the first task keeps the other two queued behind it, so the gap between starts must
    // come from the pause, at least 120 ms each.
    journal.Hold();
    queue.AddTask(Task(journal, "D nofq"));
    queue.AddTask(Task(journal, "W qfq"));
    queue.AddTask(Task(journal, "M hfq"));
    journal.Release();
    ASSERT_TRUE(journal.WaitRan(3));

    EXPECT_EQ(journal.ran, (std::vector<QString>{"D nofq", "W qfq", "M hfq"}));
    for (size_t i = 1; i < 3; ++i)
        EXPECT_GE(journal.startedAt[i] - journal.startedAt[i - 1], pause) << "task " << i;
    for (const auto& id : journal.threads)
        EXPECT_NE(id, std::this_thread::get_id());
    ASSERT_TRUE(WaitIdle(queue));
    // Once the queue is idle, all three tasks have been destroyed.
    EXPECT_EQ(journal.Freed(), 3);
}

// With a pause far longer than the test, a task can only run if none is taken.
TEST_F(TaskQueueTest, FirstTaskAfterAnIdleSpellStartsAtOnce) {
    TJournal journal;
    // With a one-hour pause, the second task can start within WaitRan's 10 s only if a task added
    // to an idle queue does not wait out the pause.
    TThrdTaskDo queue(1h);
    queue.AddTask(Task(journal, "first"));
    ASSERT_TRUE(journal.WaitRan(1));
    ASSERT_TRUE(WaitIdle(queue));
    queue.AddTask(Task(journal, "after idle"));
    EXPECT_TRUE(journal.WaitRan(2));
}

TEST_F(TaskQueueTest, AFailingTaskIsReportedFreedAndTheNextOneStillRuns) {
    TJournal journal;
    // With no pause, the failing task is followed at once by the next. It must be reported exactly
    // once with the thrown message, and both tasks are destroyed.
    TThrdTaskDo queue(0ms);
    queue.AddTask(Task(journal, "bad", true));
    queue.AddTask(Task(journal, "good"));
    ASSERT_TRUE(journal.WaitRan(2));
    ASSERT_TRUE(WaitIdle(queue));

    EXPECT_EQ(journal.Freed(), 2);
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].Where, QStringLiteral("TThrdTaskDo-Execute"));
    EXPECT_EQ(reports[0].Msg, QStringLiteral("bar reply unreadable"));
}

// Tasks arrive while the thread is at every possible point of deciding to
// go idle; each must run without waiting for a later AddTask.
TEST_F(TaskQueueTest, NoWakeUpIsLost) {
    TJournal journal;
    TThrdTaskDo queue(0ms);
    // Each round waits for its own task before adding the next. Every third round sleeps i % 50
    // microseconds, so the AddTask call lands at shifting moments as the thread goes idle.
    for (size_t i = 1; i <= 400; ++i) {
        queue.AddTask(Task(journal, "t"));
        ASSERT_TRUE(journal.WaitRan(i, 5s)) << "task " << i << " never ran";
        if (i % 3 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(i % 50));
    }
}

TEST_F(TaskQueueTest, StopEndsThePauseAndFreesUnrunTasks) {
    TJournal journal;
    auto queue = std::make_unique<TThrdTaskDo>(1h);
    // The held first task keeps the other two waiting. After Release it ends, and the queue enters
    // its one-hour pause before the stop is requested.
    journal.Hold();
    queue->AddTask(Task(journal, "runs"));
    queue->AddTask(Task(journal, "waits"));
    queue->AddTask(Task(journal, "waits too"));
    ASSERT_TRUE(journal.WaitRan(1));
    journal.Release();

    EXPECT_TRUE(WorkerThreads().TerminateAll(10000)); // would hang for the hour if the pause ignored it
    EXPECT_TRUE(queue->finished());
    // The two tasks that never started stay pending after the stop. Destroying the queue frees
    // them, so 3 are freed while only 1 ran.
    EXPECT_EQ(queue->PendingCount(), 2);
    queue.reset();
    EXPECT_EQ(journal.RanCount(), 1u);
    EXPECT_EQ(journal.Freed(), 3);
}

TEST_F(TaskQueueTest, RegistersWhileAliveAndIsTheProgramQueueOnlyWhenSet) {
    // Constructing a queue adds one entry to WorkerThreads, and destroying it removes that entry.
    const int before = WorkerThreads().Count();
    {
        TThrdTaskDo queue(0ms);
        EXPECT_EQ(WorkerThreads().Count(), before + 1);
        EXPECT_EQ(TaskQueue(), nullptr);
        SetTaskQueue(&queue);
        EXPECT_EQ(TaskQueue(), &queue);
        // The program queue is reset before the queue leaves scope, so TaskQueue() does not point
        // at a destroyed queue.
        SetTaskQueue(nullptr);
    }
    EXPECT_EQ(WorkerThreads().Count(), before);
}
