/*
 * Runs the built program's kline and minutes commands end to end against its built-in simulated
 * market. It checks their JSON output member by member and recomputes the averages, KDJ, band and
 * RSI from the printed bars. Other cases check refused arguments, a host that cannot be reached,
 * and a cache that cannot be written. Each test uses its own temporary folder, passed with
 * --data-dir.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {
using CommandRun = TickerlyRun;

CommandRun Tickerly(const QStringList& args) {
    return RunTickerlyCommand(args);
}

// Output that is not a JSON object parses to an empty object, so the member checks that follow
// fail instead of crashing.
QJsonObject JsonOf(const CommandRun& run) {
    return QJsonDocument::fromJson(run.out).object();
}
} // namespace

// Against the built-in simulated market: the bars newest first with their
// indicators, the averages null where the window is not full, and the cache
// written under the data folder.
TEST(ChartCommands, KLineJsonEndToEnd) {
    QTemporaryDir dir;
    const CommandRun run =
        Tickerly({QStringLiteral("kline"), QStringLiteral("SH600000"), QStringLiteral("--kind"),
                  QStringLiteral("W"), QStringLiteral("--fq"), QStringLiteral("hfq"),
                  QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = JsonOf(run);
    // The id comes back in lower case, here SH600000 as sh600000.
    EXPECT_EQ(o.value(QLatin1String("id")).toString(), QStringLiteral("sh600000"));
    EXPECT_EQ(o.value(QLatin1String("kind")).toString(), QStringLiteral("W"));
    EXPECT_EQ(o.value(QLatin1String("fq")).toString(), QStringLiteral("hfq"));
    const QJsonArray bars = o.value(QLatin1String("bars")).toArray();
    ASSERT_GT(bars.size(), 100);
    const int n = int(bars.size());
    // The dates compared as strings must strictly fall, so index 0 is the newest bar and n - 1 the
    // oldest.
    for (int i = 1; i < n; ++i)
        ASSERT_GT(bars[i - 1][QLatin1String("date")].toString(), bars[i][QLatin1String("date")].toString());
    for (int i = 0; i < n; ++i) {
        const QJsonObject b = bars[i].toObject();
        ASSERT_EQ(b.size(), 27) << i;
        // Bar i has n - i bars from itself to the oldest, so a 60-bar window is full when i + 59 <
        // n. Example: with n = 200, ma60 is null from i = 141 and ma5 from i = 196.
        const bool full60 = i + 59 < n;
        EXPECT_EQ(b.value(QLatin1String("ma60")).isNull(), !full60) << i;
        EXPECT_EQ(b.value(QLatin1String("ma5")).isNull(), i + 4 >= n) << i;
        // Each bar's y must equal the close of the next older bar; the oldest bar has none to
        // compare.
        if (i + 1 < n) {
            EXPECT_EQ(b.value(QLatin1String("y")).toDouble(), bars[i + 1][QLatin1String("c")].toDouble())
                << i;
        }
    }
    // The averages of the newest bar against its closes.
    double sum = 0;
    // ma5 of the newest bar is the mean of the closes of bars 0 to 4.
    for (int i = 0; i < 5; ++i)
        sum += bars[i][QLatin1String("c")].toDouble();
    EXPECT_NEAR(bars[0][QLatin1String("ma5")].toDouble(), sum / 5, 1e-9);
    // MACD and KDJ of the oldest bars are 0.
    EXPECT_EQ(bars[n - 1][QLatin1String("diff")].toDouble(), 0);
    EXPECT_EQ(bars[n - 8][QLatin1String("kdj_k")].toDouble(), 0);
    // RSV from each bar's nine-bar window; K and D start from 0 at the ninth bar.
    const auto at = [&](int i, const char* key) { return bars[i][QLatin1String(key)].toDouble(); };
    // RSV of bar i uses it and the eight older bars: (close − lowest low) / (highest high − lowest
    // low) × 100, with 0 for a flat window. Example: high 12, low 8 and close 11 give 75.
    const auto rsvOf = [&](int i) {
        double h9 = at(i, "h"), l9 = at(i, "l");
        for (int k = i + 1; k < i + 9; ++k) {
            h9 = std::max(h9, at(k, "h"));
            l9 = std::min(l9, at(k, "l"));
        }
        return h9 == l9 ? 0.0 : (at(i, "c") - l9) / (h9 - l9) * 100;
    };
    // Samples the oldest full window, the next newer one, a middle bar and the newest bar.
    for (int i : {n - 9, n - 10, n / 2, 0}) {
        EXPECT_NEAR(at(i, "rsv"), rsvOf(i), 1e-9) << i;
        EXPECT_GE(at(i, "rsv"), 0) << i;
        EXPECT_LE(at(i, "rsv"), 100) << i;
    }
    // Bar n - 8 has only eight bars up to the oldest, so its RSV is 0.
    EXPECT_EQ(at(n - 8, "rsv"), 0);
    // From a start of 0, K = RSV / 3 and D = K / 3 = RSV / 9. Each later K keeps two thirds of the
    // previous K.
    EXPECT_NEAR(at(n - 9, "kdj_k"), rsvOf(n - 9) / 3, 1e-9);
    EXPECT_NEAR(at(n - 9, "kdj_d"), rsvOf(n - 9) / 9, 1e-9);
    EXPECT_NEAR(at(n - 10, "kdj_k"), at(n - 9, "kdj_k") * 2 / 3 + rsvOf(n - 10) / 3, 1e-9);
    // The cache file name joins the kind and the fq: W with hfq gives KLineWhfq.txt.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("data/sh600000/KLineWhfq.txt"))));
}

// The band and RSI members of every bar against their definitions, worked
// out from the bars' closes as printed.
TEST(ChartCommands, KLineJsonBandAndRsiFollowTheirDefinitions) {
    QTemporaryDir dir;
    const CommandRun run = Tickerly({QStringLiteral("kline"), QStringLiteral("sz000001"),
                                     QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray bars = JsonOf(run).value(QLatin1String("bars")).toArray();
    const int n = int(bars.size());
    ASSERT_GT(n, 60);
    const auto close = [&](int i) { return bars[i][QLatin1String("c")].toDouble(); };
    for (int i = 0; i < n; ++i) {
        const QJsonObject b = bars[i].toObject();
        // A bar is banded when it and the 19 older bars make 20, that is when i + 20 <= n. With n
        // = 100 that holds up to i = 80.
        const bool banded = i + 20 <= n;
        for (const char* member : {"boll_mid", "boll_up", "boll_dn"})
            ASSERT_EQ(b.value(QLatin1String(member)).isNull(), !banded) << member << " " << i;
        if (!banded)
            continue;
        double sum = 0;
        for (int j = i; j < i + 20; ++j)
            sum += close(j);
        const double mid = sum / 20;
        double squares = 0;
        for (int j = i; j < i + 20; ++j)
            squares += (close(j) - mid) * (close(j) - mid);
        // The deviation divides by 20, not 19.
        const double sd = std::sqrt(squares / 20);
        EXPECT_NEAR(b.value(QLatin1String("boll_mid")).toDouble(), mid, 1e-9) << i;
        EXPECT_NEAR(b.value(QLatin1String("boll_up")).toDouble(), mid + 2 * sd, 1e-7) << i;
        EXPECT_NEAR(b.value(QLatin1String("boll_dn")).toDouble(), mid - 2 * sd, 1e-7) << i;
    }
    const struct {
        const char* member;
        int period;
    } lines[] = {{"rsi6", 6}, {"rsi12", 12}, {"rsi24", 24}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.member);
        EXPECT_TRUE(bars[n - 1][QLatin1String(line.member)].isNull()) << "the oldest bar has no RSI";
        double au = 0, ad = 0;
        // Walks from the second oldest bar to the newest, taking each change against the next
        // older close. au and ad start from the first change and then smooth with weight 1/period.
        // Example for period 6: a first change of +0.3 gives 0.3 and 0.3, so RSI 100. A next
        // change of −0.6 gives au = 1.5 / 6 = 0.25 and ad = (0.6 + 1.5) / 6 = 0.35, so about
        // 71.43.
        for (int i = n - 2; i >= 0; --i) {
            const double change = close(i) - close(i + 1);
            const double u = std::max(change, 0.0);
            const double d = std::abs(change);
            au = i == n - 2 ? u : (u + (line.period - 1) * au) / line.period;
            ad = i == n - 2 ? d : (d + (line.period - 1) * ad) / line.period;
            const QJsonValue rsi = bars[i][QLatin1String(line.member)];
            // With no movement at all so far, RSI must be null rather than a division by zero.
            if (ad == 0) {
                ASSERT_TRUE(rsi.isNull()) << i;
            } else {
                ASSERT_NEAR(rsi.toDouble(), au / ad * 100, 1e-7) << i;
            }
        }
    }
}

TEST(ChartCommands, MinutesJsonEndToEnd) {
    QTemporaryDir dir;
    for (const char* days : {"1", "5"}) {
        const CommandRun run = Tickerly({QStringLiteral("minutes"), QStringLiteral("sz000001"),
                                         QStringLiteral("--days"), QLatin1String(days),
                                         QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--json")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject o = JsonOf(run);
        EXPECT_EQ(o.value(QLatin1String("id")).toString(), QStringLiteral("sz000001"));
        // Asking for 1 day must give kind T, and 5 days kind 5.
        EXPECT_EQ(o.value(QLatin1String("kind")).toString(), QLatin1String(*days == '1' ? "T" : "5"));
        EXPECT_FALSE(o.value(QLatin1String("name")).toString().isEmpty());
        EXPECT_GT(o.value(QLatin1String("prevClose")).toDouble(), 0);
        const QJsonArray slots = o.value(QLatin1String("slots")).toArray();
        if (*days == '1') {
            // One day has 242 or 243 slots, and five days exactly 1210 = 5 × 242.
            EXPECT_TRUE(slots.size() == 242 || slots.size() == 243) << slots.size();
        } else {
            EXPECT_EQ(slots.size(), 1210);
        }
        int received = 0;
        for (const QJsonValue& v : slots) {
            const QJsonObject s = v.toObject();
            ASSERT_EQ(s.size(), 6);
            ASSERT_EQ(s.value(QLatin1String("t")).toString().size(), 12);
            // Only slots marked ini need a positive p and vp.
            if (s.value(QLatin1String("ini")).toBool()) {
                ++received;
                EXPECT_GT(s.value(QLatin1String("p")).toDouble(), 0);
                EXPECT_GT(s.value(QLatin1String("vp")).toDouble(), 0);
            }
        }
        EXPECT_GT(received, 0);
    }
}

TEST(ChartCommands, RefusedIdsAndFailedFetchesExitNonZero) {
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{QStringLiteral("kline"), QStringLiteral("hk00700")}, "not a Shanghai or Shenzhen"},
        {{QStringLiteral("minutes"), QStringLiteral("../sh600000")}, "not a Shanghai or Shenzhen"},
        {{QStringLiteral("kline"), QStringLiteral("sh600000"), QStringLiteral("--kind"), QStringLiteral("X")},
         "bad value for --kind"},
        {{QStringLiteral("minutes"), QStringLiteral("sh600000"), QStringLiteral("--days"),
          QStringLiteral("3")},
         "bad value for --days"},
        {{QStringLiteral("kline")}, "a security id is needed"},
        {{QStringLiteral("kline"), QStringLiteral("sh699999")},
         "no bars for sh699999"}, // unknown to the market
        {{QStringLiteral("minutes"), QStringLiteral("sh699999")}, "no minute data"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Tickerly(c.args + QStringList{QStringLiteral("--data-dir"), dir.path()});
        // Each case must exit non-zero, put its message on standard error, and print nothing on
        // standard output.
        EXPECT_NE(run.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // The refused hk00700 must leave no folder under data.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("data"))).exists(QStringLiteral("hk00700")));

    // Every request fails.
    QTemporaryDir down;
    QFile config(down.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("[Hosts]\nDefault=http://127.0.0.1:1\n");
    config.close();
    // Both commands must fail with some message and print nothing, even with --json.
    for (const char* command : {"kline", "minutes"}) {
        const CommandRun run =
            Tickerly({QLatin1String(command), QStringLiteral("sh600000"), QStringLiteral("--data-dir"),
                      down.path(), QStringLiteral("--json")});
        EXPECT_NE(run.exitCode, 0) << command;
        EXPECT_FALSE(run.err.isEmpty()) << command;
        EXPECT_TRUE(run.out.isEmpty()) << command;
    }
}

// The bar cache is best effort: when it cannot be written (here "data" is a
// file, which stops root as well as anyone else) the bars are printed, the
// reason goes to standard error, and the command succeeds.
TEST(ChartCommands, KLineSaysWhenItsCacheCannotBeSaved) {
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CommandRun run = Tickerly({QStringLiteral("kline"), QStringLiteral("sh600000"),
                                     QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--json")});
    // The command must still succeed and print more than 100 bars.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_GT(JsonOf(run).value(QLatin1String("bars")).toArray().size(), 100);
    // The message must name the cache file, KLineDqfq.txt here, where neither --kind nor --fq is
    // given.
    EXPECT_TRUE(run.err.contains("KLineDqfq.txt")) << run.err.toStdString();
    // The blocking file must still be a file after the run.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}
