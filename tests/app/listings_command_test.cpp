// `tickerly listings` end to end: the built program against its built-in
// simulated market.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Runs the built program's listings command against its simulated market and checks what it
// prints. Listings puts the listings argument first, allows two minutes, and returns the exit code
// and both output streams, with -1 after a stall or an abnormal exit. One test checks recent rows
// against the cutoff that the output itself reports, one checks refused --period values, and one
// checks the four pages of the --outside catalogue.
struct ListingsRun {
    int exitCode = -1;
    QByteArray out, err;
};

ListingsRun Listings(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TICKERLY_BINARY), QStringList{QStringLiteral("listings")} + args);
    ListingsRun result;
    // A stalled run is killed and then waited for, so the child process does not outlive the test.
    // The result keeps exitCode -1.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

TEST(ListingsCommand, RowsCarrySixDigitCodesAndDatesNoOlderThanTheCutoff) {
    QTemporaryDir dir;
    const ListingsRun run = Listings({QStringLiteral("--period"), QStringLiteral("7"),
                                      QStringLiteral("--json"), QStringLiteral("--data-dir"), dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    const QString cutoff = root.value(QLatin1String("cutoff")).toString();
    const QJsonArray rows = root.value(QLatin1String("rows")).toArray();
    ASSERT_FALSE(rows.isEmpty()) << run.out.toStdString();
    // A code must be exactly six digits, and a date must take the form yyyy-mm-dd.
    static const QRegularExpression kCode(QStringLiteral("^\\d{6}$"));
    static const QRegularExpression kDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    QSet<QString> ids;
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const QString code = row.value(QLatin1String("code")).toString();
        const QString date = row.value(QLatin1String("date")).toString();
        EXPECT_TRUE(kCode.match(code).hasMatch()) << code.toStdString();
        EXPECT_TRUE(kDate.match(date).hasMatch()) << date.toStdString();
        // Dates in this fixed-width form sort as strings in calendar order, so a plain string
        // comparison checks them against the cutoff.
        EXPECT_GE(date, cutoff);
        // Paging must not list a security twice.
        EXPECT_FALSE(ids.contains(row.value(QLatin1String("id")).toString()));
        ids.insert(row.value(QLatin1String("id")).toString());
    }
}

TEST(ListingsCommand, BadArgumentsExitNonZeroWithAMessage) {
    // Period 8, a non-number and a missing value must each exit 2, name --period in the message,
    // and print nothing to standard output.
    for (const QStringList& args : {QStringList{QStringLiteral("--period"), QStringLiteral("8")},
                                    QStringList{QStringLiteral("--period"), QStringLiteral("x")},
                                    QStringList{QStringLiteral("--period")}}) {
        const ListingsRun run = Listings(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("--period")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(ListingsCommand, OutsideCatalogueListsFourPagesOfIds) {
    // No --data-dir is passed to this run.
    const ListingsRun run = Listings({QStringLiteral("--outside"), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray pages =
        QJsonDocument::fromJson(run.out).object().value(QLatin1String("pages")).toArray();
    ASSERT_EQ(pages.size(), 4);
    // Every page must hold at least one item, and every item must have a non-empty id.
    for (const QJsonValue& page : pages) {
        const QJsonArray items = page.toObject().value(QLatin1String("items")).toArray();
        EXPECT_FALSE(items.isEmpty());
        for (const QJsonValue& item : items)
            EXPECT_FALSE(item.toObject().value(QLatin1String("id")).toString().isEmpty());
    }
}

} // namespace
