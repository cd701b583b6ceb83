#include "core/log/RunLog.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

QString ReadLog(const ScopedDataDir& dir) {
    QFile f(dir.file("log.txt"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(RunLog, LinesFromManyThreadsStayWhole) {
    ScopedDataDir dir;
    constexpr int kThreads = 6;
    constexpr int kEach = 150;
    const QString padding(300, QChar(0x884C)); // long lines make torn writes likely
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                WriteLog(QStringLiteral("GetStockInfo3:%1-%2 ").arg(t).arg(i) + padding);
        });
    for (auto& w : writers)
        w.join();
    const QStringList lines = ReadLog(dir).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), kThreads * kEach + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    for (int n = 0; n < lines.size() - 1; ++n) {
        ASSERT_TRUE(lines[n].startsWith(QStringLiteral("GetStockInfo3:"))) << n;
        ASSERT_TRUE(lines[n].endsWith(QStringLiteral(" ") + padding)) << n;
    }
}

TEST(RunLog, AppendsToWhatIsThere) {
    ScopedDataDir dir;
    WriteLog("BeforCreateForm1");
    WriteLog("");
    WriteLog("取两融标的");
    EXPECT_EQ(ReadLog(dir), QStringLiteral("BeforCreateForm1\n\n取两融标的\n"));
}

// One huge error text must not swell log.txt: every line is cut on its own.
TEST(RunLog, EachLineIsCutToTheCap) {
    ScopedDataDir dir;
    const QString huge(5'000'000, QLatin1Char('x'));
    WriteLog(QStringLiteral("short\n") + huge + QStringLiteral("\nlast"));
    const QStringList lines = ReadLog(dir).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("short"));
    EXPECT_EQ(lines[1],
              QString(kMaxRunLogLineChars, QLatin1Char('x')) + QStringLiteral("…(4999000 more characters)"));
    EXPECT_EQ(lines[2], QStringLiteral("last"));
}

TEST(RunLog, EmptiedOnlyOnTheFirstDayOfAMonth) {
    struct Case {
        QDate today;
        bool emptied;
    };
    const Case cases[] = {{QDate(2024, 3, 1), true},
                          {QDate(2024, 3, 2), false},
                          {QDate(2024, 2, 29), false},
                          {QDate(2025, 1, 1), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        ScopedDataDir dir;
        WriteLog("old line");
        ResetLogMonthly(c.today);
        EXPECT_EQ(ReadLog(dir), c.emptied ? QString() : QStringLiteral("old line\n"));
        EXPECT_TRUE(QFile::exists(dir.file("log.txt")));
    }
}

// Numbered lines of about 100 bytes, written straight to log.txt, up to `bytes`.
void FillLog(const ScopedDataDir& dir, qint64 bytes) {
    QFile f(dir.file("log.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray padding(90, 'p');
    for (int n = 0; f.size() < bytes; ++n) {
        QByteArray line = QByteArray::number(n) + ' ' + padding + '\n';
        line.truncate(int(std::min<qint64>(line.size(), bytes - f.size())));
        f.write(line);
    }
}

// Past 4 MB, at start-up or through the write that crosses the bound, only
// the newest 2 MB stay, from the start of a line on; every line kept is
// whole and in order, and the newest is the last one written.
TEST(RunLog, PastItsBoundOnlyTheNewestLinesStay) {
    struct Case {
        const char* name;
        qint64 filled;
        const char* written; // nullptr: start-up
        bool trimmed;
    } cases[] = {
        {"start-up, past the bound", kRunLogBound + 5000, nullptr, true},
        {"start-up, at the bound", kRunLogBound, nullptr, false},
        {"a write that crosses it", kRunLogBound - 3, "GetStockInfo1", true},
        {"a write that stays below", kRunLogBound - 100, "GetStockInfo1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataDir dir;
        FillLog(dir, c.filled);
        if (c.written) {
            // The fill may end inside a line; the write starts a fresh one.
            QFile f(dir.file("log.txt"));
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write("\n");
            f.close();
            WriteLog(QLatin1String(c.written));
        } else {
            BoundRunLog();
        }
        QFile f(dir.file("log.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        if (!c.trimmed) {
            EXPECT_GE(text.size(), c.filled);
            continue;
        }
        EXPECT_LE(text.size(), kRunLogKept);
        EXPECT_GT(text.size(), kRunLogKept - 200) << "no more than one line goes beyond the 2 MB";
        QList<QByteArray> lines = text.split('\n');
        if (c.written) {
            ASSERT_TRUE(lines.last().isEmpty());
            lines.removeLast();
            EXPECT_EQ(lines.takeLast(), QByteArray(c.written));
            lines.removeLast(); // the fill's last line, cut short
        } else {
            lines.removeLast(); // the fill's last line, cut short
        }
        int previous = -1;
        for (const QByteArray& line : std::as_const(lines)) {
            const int n = line.left(line.indexOf(' ')).toInt();
            ASSERT_EQ(line, QByteArray::number(n) + ' ' + QByteArray(90, 'p')) << "a whole line";
            if (previous >= 0) {
                ASSERT_EQ(n, previous + 1) << "no line left out";
            }
            previous = n;
        }
    }
}

} // namespace
