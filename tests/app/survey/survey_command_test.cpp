// `tickerly survey` end to end: the built program against its built-in
// simulated market, and against a host that does not answer.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
struct RunOutput {
    int exitCode = -1;
    QByteArray out, err;
};

class SurveyCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // args is taken by value so that --data-dir can be appended. A run lasting more than 60 s is
    // killed and returns exitCode -1 with empty output.
    RunOutput Run(QStringList args) {
        QProcess process;
        process.start(QStringLiteral(TICKERLY_BINARY), args << QStringLiteral("--data-dir") << dir.path());
        RunOutput result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return result;
        }
        // A crashed process reads as -1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }
};

// No config.ini is written, so the binary answers from its simulated market. Each part of the
// survey must be present, with at least a minimum number of entries and exactly 19 indicators.
TEST_F(SurveyCommand, EveryAreaOfTheSurveyAsJson) {
    const RunOutput run =
        Run({QStringLiteral("survey"), QStringLiteral("sh600000"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out).object();
    EXPECT_TRUE(o[QStringLiteral("summary")].toString().startsWith(QStringLiteral("一句话认识(")));
    EXPECT_GE(o[QStringLiteral("labels")].toArray().size(), 3);
    EXPECT_GE(o[QStringLiteral("sectors")].toArray().size(), 2);
    EXPECT_EQ(o[QStringLiteral("indicators")].toObject().size(), 19);
    EXPECT_GE(o[QStringLiteral("events")].toArray().size(), 5);
    const QJsonArray quarters = o[QStringLiteral("quarters")].toArray();
    // The ASSERT keeps quarters[0] in range for the next line.
    ASSERT_GE(quarters.size(), 16);
    EXPECT_TRUE(quarters[0].toObject().contains(QStringLiteral("profit")));
}

TEST_F(SurveyCommand, RelatedStocksAsJsonAndText) {
    const RunOutput json = Run({QStringLiteral("survey"), QStringLiteral("sz000001"),
                                QStringLiteral("--related"), QStringLiteral("--json")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.out).object();
    EXPECT_GE(o[QStringLiteral("sectors")].toArray().size(), 2);
    const QJsonArray related = o[QStringLiteral("related")].toArray();
    ASSERT_GE(related.size(), 1);
    // related must hold between 1 and 10 stocks, and the first one's change text must end in %.
    EXPECT_LE(related.size(), 10);
    EXPECT_TRUE(related[0].toObject()[QStringLiteral("change")].toString().endsWith(QLatin1Char('%')));
    // The same request without --json prints text that must contain 相关个股.
    const RunOutput text =
        Run({QStringLiteral("survey"), QStringLiteral("sz000001"), QStringLiteral("--related")});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(text.out).contains(QStringLiteral("相关个股")));
}

TEST_F(SurveyCommand, BadArgumentsAndSilentHostsFail) {
    // A Hong Kong id, an id with a stray character and an empty id must each exit with 2 and print
    // nothing on stdout.
    for (const char* id : {"hk00700", "sh60000&", ""}) {
        const RunOutput run = Run({QStringLiteral("survey"), QLatin1String(id)});
        EXPECT_EQ(run.exitCode, 2) << id;
        EXPECT_TRUE(run.out.isEmpty()) << id;
    }
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    // The config uses CRLF line ends. Default sends every feed to a loopback port that the test
    // expects not to answer.
    config.write("[Hosts]\r\nDefault=http://127.0.0.1:9\r\n");
    config.close();
    const RunOutput run =
        Run({QStringLiteral("survey"), QStringLiteral("sh600000"), QStringLiteral("--json")});
    // No feed answered, so the run exits with 1 and prints no JSON.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("no survey feed answered"));
}

// Each feed that did not answer is named on stderr with its reason, before
// the verdict.
TEST_F(SurveyCommand, SilentFeedsAreNamedWithTheirReasons) {
    QFile config(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[Hosts]\r\nDefault=http://127.0.0.1:9\r\n");
    config.close();
    const RunOutput run = Run({QStringLiteral("survey"), QStringLiteral("sh600000")});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = QString::fromUtf8(run.err).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().contains(QStringLiteral("no survey feed answered")));
    for (const QString& feed : {QStringLiteral("个股概况一句话概括公司"),
                                QStringLiteral("个股概况一标签识别"), QStringLiteral("个股概况一所属板块"),
                                QStringLiteral("个股概况一基本指标"), QStringLiteral("个股概况一大事提醒")}) {
        // Each feed's line is the command prefix, the feed name, ": " and a non-empty reason. The
        // size check rejects a line that has the name but no reason.
        const QString head = QStringLiteral("tickerly survey: ") + feed + QStringLiteral(": ");
        EXPECT_TRUE(std::any_of(
            lines.begin(), lines.end(),
            [&](const QString& line) { return line.startsWith(head) && line.size() > head.size(); }))
            << feed.toStdString() << "\n"
            << run.err.toStdString();
    }
}
} // namespace
