// Error reports become run-log lines, kept until the run-log window takes them.
#include "MainTestSupport.h"

#include "core/log/ErrorReports.h"
#include "ui/ticker/RunLogLines.h"

#include <QRegularExpression>
#include <QTest>
#include <thread>

// Tests how error reports become run-log lines. FormatErrorLine builds each line as a zero-padded
// date and time, a colon, the reporter's name, five spaces and the message. The list holds up to
// 500 lines and is emptied on the first Add that finds more than that. Reports posted with
// PostErrMsg from a worker thread reach the shared RunLogLines() list in the order they were
// posted, but not right away. Destroying the main window adds any report still queued, with no
// waiting.
TEST(RunLogLines, LineFormat) {
    const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 2));
    // The date is written as yyyy-MM-dd and the time as hh:mm:ss, so 3/5 9:7:2 becomes 2024-03-05
    // 09:07:02.
    EXPECT_EQ(FormatErrorLine(at, QStringLiteral("主线程A股"), QStringLiteral("timed out")),
              QStringLiteral("2024-03-05 09:07:02:主线程A股     timed out"));
}

TEST(RunLogLines, ListIsEmptiedWhenItHoldsMoreThan500Lines) {
    TRunLogLines lines;
    for (int i = 0; i < 501; ++i)
        lines.Add(QString::number(i));
    // The check is "more than", so 501 lines are kept as they are.
    EXPECT_EQ(lines.Count(), 501) << "500 lines are not more than 500";
    // This Add finds 501 lines, which is more than 500, so it empties the list and then adds its
    // own line, leaving just one.
    lines.Add(QStringLiteral("new"));
    EXPECT_EQ(lines.Lines(), QStringList{QStringLiteral("new")});
}

class RunLogReportsTest : public MainWindowTest {};

TEST_F(RunLogReportsTest, ReportsFromWorkersBecomeLinesInOrder) {
    auto main = NewMain();
    std::thread worker([] {
        PostErrMsg(QStringLiteral("主线程HK股"), QStringLiteral("connection refused"));
        PostErrMsg(QStringLiteral("TThrdMain.DoGetData"), QStringLiteral("bad reply"));
    });
    worker.join();
    // The worker has finished, but its lines can still be on their way, so events are processed
    // for up to 5000 ms until both are in the list.
    ASSERT_TRUE(QTest::qWaitFor([] { return RunLogLines().Count() == 2; }, 5000));
    // The real time of the report is not known, so only the shape of the stamp and its closing
    // colon are checked.
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:"));
    EXPECT_TRUE(stamp.match(RunLogLines().Lines()[0]).hasMatch());
    EXPECT_TRUE(RunLogLines().Lines()[0].endsWith(QStringLiteral(":主线程HK股     connection refused")));
    EXPECT_TRUE(RunLogLines().Lines()[1].endsWith(QStringLiteral(":TThrdMain.DoGetData     bad reply")));
}

TEST_F(RunLogReportsTest, ReportsStillQueuedWhenTheWindowGoesAreKept) {
    auto main = NewMain();
    PostErrMsg(QStringLiteral("late"), QStringLiteral("report"));
    // The count is read right after the window is destroyed, without waiting, so the destruction
    // itself must hand over the queued report.
    main.reset();
    ASSERT_EQ(RunLogLines().Count(), 1);
    EXPECT_TRUE(RunLogLines().Lines()[0].endsWith(QStringLiteral(":late     report")));
}
