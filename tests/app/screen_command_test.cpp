// `tickerly screen` end to end: the built program against its built-in
// simulated market; every match satisfies the condition it was asked for.

#include "core/AppGlobals.h"
#include "core/screener/ConditionBuilder.h"
#include "core/screener/StockPoolPara.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// json() parses stdout again on every call. Both accessors give empty values when stdout is not a
// JSON object.
struct ScreenRun {
    int exitCode = -1;
    QByteArray out, err;
    QJsonObject json() const { return QJsonDocument::fromJson(out).object(); }
    QJsonArray rows() const { return json().value(QStringLiteral("rows")).toArray(); }
};

// Each test gets its own temporary data folder, which every run receives through --data-dir.
class ScreenCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    ScreenRun Tickerly(QStringList args) {
        QProcess process;
        // The screen command goes first and --data-dir goes last, so tests pass only the condition
        // and its options.
        process.start(QStringLiteral(TICKERLY_BINARY), QStringList{QStringLiteral("screen")}
                                                           << args << QStringLiteral("--data-dir")
                                                           << dir.path());
        ScreenRun run;
        // A run still going after 60 s is killed and returned with exitCode -1 and empty output,
        // which fails any exit-code check.
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        // A crashed process counts as -1, whatever exitCode() would report.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }
};

// Values are JSON strings; a missing key reads as 0.
double Number(const QJsonValue& row, const char* key) {
    return row.toObject().value(QLatin1String(key)).toString().toDouble();
}

QString Text(const QJsonValue& row, const char* key) {
    return row.toObject().value(QLatin1String(key)).toString();
}

TEST_F(ScreenCommand, MatchesSatisfyTheCondition) {
    // The checks below expect cz_gz01 between 0.3 and 1, codes starting with 0 or 3 shown as 深A,
    // and ylnl01 of at least 5 in percent. With --size 6000, the largest size the later test
    // accepts, every match is expected on one page.
    const ScreenRun run =
        Tickerly({QStringLiteral("[cz_gz01(4|0.3,5|1)][gf2][ylnl01(4|0.05)]"), QStringLiteral("--size"),
                  QStringLiteral("6000"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = run.rows();
    ASSERT_FALSE(rows.isEmpty());
    // total can equal the row count only because all matches fit on this single page.
    EXPECT_EQ(run.json().value(QStringLiteral("total")).toString().toInt(), rows.size());
    for (const QJsonValue& row : rows) {
        const QString code = Text(row, "code");
        EXPECT_TRUE(code.startsWith(QLatin1Char('0')) || code.startsWith(QLatin1Char('3')))
            << code.toStdString();
        EXPECT_GE(Number(row, "cz_gz01"), 0.3);
        EXPECT_LE(Number(row, "cz_gz01"), 1.0);
        // Percent columns show percent: 5 % and more.
        EXPECT_GE(Number(row, "ylnl01"), 5.0) << code.toStdString();
        EXPECT_EQ(Text(row, "gf"), QStringLiteral("深A"));
    }
}

// Runs the same condition twice with page size 5. The second run must report page "2" and start
// with a different code from the first.
TEST_F(ScreenCommand, PagesAskForThePageShown) {
    const QString condition = QStringLiteral("[gf1]");
    const ScreenRun first =
        Tickerly({condition, QStringLiteral("--size"), QStringLiteral("5"), QStringLiteral("--json")});
    const ScreenRun second =
        Tickerly({condition, QStringLiteral("--size"), QStringLiteral("5"), QStringLiteral("--page"),
                  QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(second.json().value(QStringLiteral("page")).toString(), QLatin1String("2"));
    ASSERT_EQ(first.rows().size(), 5);
    ASSERT_EQ(second.rows().size(), 5);
    EXPECT_NE(Text(first.rows()[0], "code"), Text(second.rows()[0], "code"));
}

TEST_F(ScreenCommand, PoolRunsEveryPageOfItsSavedScreen) {
    // SetAppPath points the library's data folder at the test folder, so the saved pool file lands
    // where the binary reads it through --data-dir.
    SetAppPath(dir.path());
    TSeltionFieldLst list;
    TSeltionField item;
    // An empty lower bound with an upper bound of 15 makes gzzb01 at most 15, which is checked on
    // each row below.
    ASSERT_TRUE(BuildRangeCondition(*ParaCatalogue().FindItem(QStringLiteral("gzzb01")),
                                    {QString(), QStringLiteral("15")}, item));
    list.AddField(item);
    // Market range 1 named 沪A must keep only codes starting with 6, as the check below requires.
    list.AddField(BuildMarketRangeCondition(1, QStringLiteral("沪A")));
    TStockPoolPara para;
    // The condition is stored at index 1 and run as --pool 2.
    para.Condition[1] = SeltionFieldsToJson(list);
    ASSERT_TRUE(para.Save(QDir(dir.path()).filePath(QStringLiteral("StockPoolPara.ini"))));
    const ScreenRun run = Tickerly({QStringLiteral("--pool"), QStringLiteral("2"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = run.rows();
    ASSERT_FALSE(rows.isEmpty());
    for (const QJsonValue& row : rows) {
        EXPECT_TRUE(Text(row, "code").startsWith(QLatin1Char('6')));
        EXPECT_LE(Number(row, "gzzb01"), 15.0);
    }
    // Pool 3 has no saved condition and fails with exit code 1. The --pool 4 case in the next test
    // is refused with 2 as a bad argument.
    const ScreenRun undefined = Tickerly({QStringLiteral("--pool"), QStringLiteral("3")});
    EXPECT_EQ(undefined.exitCode, 1);
    EXPECT_TRUE(undefined.err.contains("pool 3 is not defined")) << undefined.err.toStdString();
}

TEST_F(ScreenCommand, BadInputIsRefusedBeforeAnyRequest) {
    // named defaults to an empty string, which every QByteArray contains. Cases without it
    // therefore check only the exit code, a non-empty stderr and an empty stdout.
    const struct {
        QStringList args;
        int exitCode;
        const char* named = ""; // the piece the message must name
    } cases[] = {
        {{QStringLiteral("[nokey(4|1)]")}, 1},
        {{QStringLiteral("[gz01(4|1)]&x=1")}, 1},
        {{QStringLiteral("[gz01(4|abc)]")}, 1},
        // Neither a relation of its own nor a second piece for a key is run as something else.
        {{QStringLiteral("[cz_gz01(1|0.3)]")}, 1, "[cz_gz01(1|0.3)]"},
        {{QStringLiteral("[gz01(4|1)][gz01(5|2)]")}, 1, "[gz01(5|2)]"},
        {{QStringLiteral("[gf1]"), QStringLiteral("--size"), QStringLiteral("6001")}, 2},
        {{QStringLiteral("--pool"), QStringLiteral("4")}, 2},
        {{}, 2},
    };
    // Exit code 1 marks a refused condition: an unknown key, trailing text, a non-numeric bound, a
    // relation not allowed for the key, or a repeated key. Exit code 2 marks bad arguments: a size
    // above 6000, pool 4, or no arguments at all.
    for (const auto& c : cases) {
        const ScreenRun run = Tickerly(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString() << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(run.err.contains(c.named)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}
} // namespace
