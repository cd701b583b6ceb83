// `tickerly boards` and `tickerly ranking` end to end: the built program
// against its built-in simulated market, and against servers that fail.

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {
using RunOutput = TickerlyRun;

RunOutput Tickerly(const QStringList& args) {
    return RunTickerlyCommand(args);
}

// Output that is not a JSON array parses to an empty array, which the size assertions then catch.
QJsonArray JsonRows(const RunOutput& run) {
    return QJsonDocument::fromJson(run.out).array();
}

// A missing member, or one whose value is not a string, reads as an empty string.
QString Text(const QJsonValue& row, const char* name) {
    return row.toObject().value(QLatin1String(name)).toString();
}

// Columns arrive as text. The percent sign and the commas are stripped before parsing, so
// "1,234.5%" reads as 1234.5, while "-" or an empty text reads as 0.
double Number(const QJsonValue& row, const char* name) {
    return Text(row, name).remove(QLatin1Char('%')).remove(QLatin1Char(',')).toDouble();
}

class BoardCommands : public ::testing::Test {
protected:
    // Each test gets its own empty data folder, removed with the fixture. Command passes it on
    // every run, so the runs never use a real data folder.
    QTemporaryDir dir;
    // args is taken by value, so appending --data-dir leaves the caller's list unchanged.
    RunOutput Command(QStringList args) {
        return Tickerly(args << QStringLiteral("--data-dir") << dir.path());
    }
};

TEST_F(BoardCommands, SectorRankingOfEachKindLeadsToItsMembers) {
    // Each kind is checked on its own: its sector table first, then the members of its leading
    // sector.
    for (const char* kind : {"HY", "concept", "DY"}) {
        const RunOutput sectors = Command({QStringLiteral("boards"), QStringLiteral("--kind"),
                                           QLatin1String(kind), QStringLiteral("--json")});
        ASSERT_EQ(sectors.exitCode, 0) << sectors.err.toStdString();
        const QJsonArray rows = JsonRows(sectors);
        ASSERT_GT(rows.size(), 5) << kind;
        const QJsonObject first = rows.first().toObject();
        for (const char* key :
             {"ID", "SN", "BKCode", "BKName", "BKUpDown", "StockID", "StockName", "StockUpDown"})
            EXPECT_TRUE(first.contains(QLatin1String(key))) << key;
        // Comparing only the first and last rows checks that the table runs from the highest
        // BKUpDown to the lowest, at least at its ends.
        EXPECT_GE(Number(rows.first(), "BKUpDown"), Number(rows.last(), "BKUpDown")) << kind;

        // The leading sector's code feeds the members query, which ties the two commands together.
        const QString code = Text(rows.first(), "BKCode");
        const RunOutput members =
            Command({QStringLiteral("boards"), QStringLiteral("--members"), code, QStringLiteral("--json")});
        ASSERT_EQ(members.exitCode, 0) << members.err.toStdString();
        const QJsonArray stocks = JsonRows(members);
        ASSERT_GT(stocks.size(), 0) << code.toStdString();
        QStringList names;
        for (const QJsonValue& s : stocks) {
            // Every member id must carry an sh or sz prefix.
            EXPECT_TRUE(Text(s, "StockID").startsWith(QLatin1String("sh")) ||
                        Text(s, "StockID").startsWith(QLatin1String("sz")));
            names << Text(s, "StockName");
        }
        // The StockName shown on the leading sector's row must appear among that sector's members.
        EXPECT_TRUE(names.contains(Text(rows.first(), "StockName"))) << "the lead is a member of its sector";
    }
}

TEST_F(BoardCommands, TablesShowTheWindowsCaptions) {
    struct Case {
        QStringList args;
        const char* caption;
    } cases[] = {
        {{QStringLiteral("boards")}, "板块名称"},
        {{QStringLiteral("boards"), QStringLiteral("--members"), QStringLiteral("BK0420")}, "换手率"},
        {{QStringLiteral("ranking"), QStringLiteral("--size"), QStringLiteral("5")}, "量(手)"},
    };
    // Plain-text output (no --json) must contain the column caption given for each table.
    for (const Case& c : cases) {
        const RunOutput run = Command(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.out).contains(QString::fromUtf8(c.caption)))
            << run.out.toStdString();
    }
}

TEST_F(BoardCommands, RankingPagesAndSortsAsTheWindowAsks) {
    // Each case gives the rows expected and the column whose order is checked in the given
    // direction. The cases pair f2 with --asc against CurrentPrice rising and f8 against chg
    // falling. They expect --size 4 to yield the same 30 rows as no --size at all, while 50 is
    // honoured.
    struct Case {
        QStringList args;
        int rows;
        const char* field; // "": order not checked
        bool ascending;
    } cases[] = {
        {{QStringLiteral("--page"), QStringLiteral("2"), QStringLiteral("--size"), QStringLiteral("20"),
          QStringLiteral("--sort"), QStringLiteral("f2"), QStringLiteral("--asc")},
         20,
         "CurrentPrice",
         true},
        {{QStringLiteral("--sort"), QStringLiteral("f8")}, 30, "chg", false},
        {{QStringLiteral("--size"), QStringLiteral("4")}, 30, "UpDown", false},
        {{QStringLiteral("--size"), QStringLiteral("50")}, 50, "UpDown", false},
    };
    for (const Case& c : cases) {
        const RunOutput run =
            Command(QStringList{QStringLiteral("ranking"), QStringLiteral("--json")} + c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonArray rows = JsonRows(run);
        ASSERT_EQ(rows.size(), c.rows) << c.args.join(' ').toStdString();
        for (const char* key :
             {"StockID", "StockCode", "StockName", "CurrentPrice", "UpDown", "chg", "LB", "PoolTag"})
            EXPECT_TRUE(rows.first().toObject().contains(QLatin1String(key))) << key;
        // A pair where either side shows "-" is skipped, because such a row has no value to order
        // by.
        for (int i = 1; i < rows.size(); ++i) {
            if (Text(rows[i - 1], c.field) == QLatin1String("-") ||
                Text(rows[i], c.field) == QLatin1String("-"))
                continue;
            const double a = Number(rows[i - 1], c.field), b = Number(rows[i], c.field);
            EXPECT_TRUE(c.ascending ? a <= b : a >= b) << c.field << " " << a << " " << b;
        }
    }
}

TEST_F(BoardCommands, PagePastTheLastShowsTheLastPage) {
    const RunOutput run = Command({QStringLiteral("ranking"), QStringLiteral("--page"),
                                   QStringLiteral("99999"), QStringLiteral("--size"), QStringLiteral("50")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Plain output must have a header line whose second and fourth words are equal. Page 99999 is
    // thus expected to be shown as the last page, not as an empty one.
    const QStringList lines = QString::fromUtf8(run.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2) << run.out.toStdString();
    const QStringList head = lines.first().split(QLatin1Char(' '));
    ASSERT_GE(head.size(), 4);
    EXPECT_EQ(head[1], head[3]) << lines.first().toStdString(); // "page N of N"
}

// The amount column counts in units of 10,000 yuan and the volume in lots of
// 100 shares: their quotient is the day's average price.
TEST_F(BoardCommands, RankingAmountsAreInTenThousandsOfYuan) {
    const RunOutput run =
        Command({QStringLiteral("ranking"), QStringLiteral("--json"), QStringLiteral("--size"),
                 QStringLiteral("50"), QStringLiteral("--sort"), QStringLiteral("f6")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray rows = JsonRows(run);
    ASSERT_EQ(rows.size(), 50);
    int checked = 0;
    for (const QJsonValue& row : rows) {
        // Example: 1000 lots and an amount of 120 give 120 × 10000 / (1000 × 100) = 12 yuan a
        // share.
        const double lots = Number(row, "DealQty"), amount = Number(row, "DealAmt");
        // Rows under 100 lots are skipped, including suspended rows whose "-" reads as 0, which
        // also avoids dividing by zero. More than 25 of the 50 rows must still be checked.
        if (lots < 100)
            continue;
        const double average = amount * 10000 / (lots * 100);
        // The average must lie within the day's low-to-high range, widened by 1 percent each way.
        EXPECT_GE(average, Number(row, "LowPrice") * 0.99) << Text(row, "StockID").toStdString();
        EXPECT_LE(average, Number(row, "TopPrice") * 1.01) << Text(row, "StockID").toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 25);
}

// Suspended securities come with "-" for price, change, volume and amount:
// shown as missing, never as 0, and after every row with a value.
TEST_F(BoardCommands, SuspendedRowsShowDashesAfterEveryRealValue) {
    // The last page is sorted by f3 in both directions. Either way, the rows with a missing UpDown
    // must come after every row that has one.
    for (const bool ascending : {false, true}) {
        QStringList args{QStringLiteral("ranking"), QStringLiteral("--json"), QStringLiteral("--size"),
                         QStringLiteral("50"),      QStringLiteral("--page"), QStringLiteral("99999"),
                         QStringLiteral("--sort"),  QStringLiteral("f3")};
        if (ascending)
            args << QStringLiteral("--asc");
        const RunOutput run = Command(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonArray rows = JsonRows(run);
        ASSERT_FALSE(rows.isEmpty());
        int dashes = 0;
        for (const QJsonValue& row : rows) {
            // Once a dash row has been seen, any later row with a value fails.
            if (Text(row, "UpDown") != QLatin1String("-")) {
                EXPECT_EQ(dashes, 0) << "a real value after a missing one";
                continue;
            }
            ++dashes;
            for (const char* field : {"CurrentPrice", "UpDownAmt", "DealQty", "DealAmt"})
                EXPECT_EQ(Text(row, field), QLatin1String("-")) << field;
            // Suspended rows must still carry a positive previous close.
            EXPECT_GT(Number(row, "YesterdayLastPrice"), 0);
        }
        EXPECT_GE(dashes, 1);
        // With at least one suspended row, the last page must end on one.
        EXPECT_EQ(Text(rows.last(), "UpDown"), QStringLiteral("-"))
            << "the last page ends with the suspended";
    }
}

// Points the program at the given server through a [Hosts] Default entry in the folder's
// config.ini. ASSERT_TRUE inside a void helper returns only from the helper, so the test goes on
// after a failed open.
void WriteHosts(const QString& dir, const QString& base) {
    QFile file(dir + QStringLiteral("/config.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Hosts]\nDefault=" + base.toUtf8() + "\n");
}

TEST(BoardCommandFailures, FailedFetchesAndBrokenRepliesExitNonZeroWithAMessage) {
    LoopbackServer server;
    // Page 1 of the list endpoint answers with HTML, any other page with a cut-off JSONP body, and
    // every other path with 503. The commands below therefore meet each kind of bad reply.
    server.server().Get(R"(.*)", [](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/api/qt/clist/get" && req.get_param_value("pn") == "1")
            res.set_content("<html>maintenance</html>", "text/html");
        else if (req.path == "/api/qt/clist/get")
            res.set_content("jQuery1_2({\"data\":{\"total\":5,\"diff\":[{\"f2\"", "text/plain");
        else
            res.status = 503;
    });
    server.start();
    QTemporaryDir dir;
    WriteHosts(dir.path(), server.baseUrl());
    const QStringList failing[] = {
        {QStringLiteral("boards")},
        {QStringLiteral("boards"), QStringLiteral("--members"), QStringLiteral("BK0420")},
        {QStringLiteral("ranking")},
        {QStringLiteral("ranking"), QStringLiteral("--page"), QStringLiteral("2")},
    };
    for (const QStringList& args : failing) {
        // --data-dir is appended so the program reads the config.ini written above.
        const RunOutput run = Tickerly(args + QStringList{QStringLiteral("--data-dir"), dir.path()});
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString() << "\n" << run.out.toStdString();
        // A failure must exit with 1, print nothing on standard output, and write a message
        // prefixed with the program and command names.
        EXPECT_TRUE(run.err.startsWith("tickerly " + args.first().toUtf8() + ": ")) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}

TEST(BoardCommandFailures, BadArgumentsAreRefusedBeforeAnyFetch) {
    // These runs get neither a data folder nor a server. The refusal, exit code 2 with a
    // "tickerly: " prefix, has to come from the arguments alone. A code or sort key carrying '&'
    // or '=' is refused like an unknown kind or option.
    const QStringList bad[] = {
        {QStringLiteral("boards"), QStringLiteral("--kind"), QStringLiteral("XX")},
        {QStringLiteral("boards"), QStringLiteral("--members"), QStringLiteral("BK1&fs=m:1")},
        {QStringLiteral("boards"), QStringLiteral("--members")},
        {QStringLiteral("ranking"), QStringLiteral("--page"), QStringLiteral("0")},
        {QStringLiteral("ranking"), QStringLiteral("--sort"), QStringLiteral("f3&x")},
        {QStringLiteral("ranking"), QStringLiteral("--bogus")},
    };
    for (const QStringList& args : bad) {
        const RunOutput run = Tickerly(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("tickerly: ")) << run.err.toStdString();
    }
}
} // namespace
