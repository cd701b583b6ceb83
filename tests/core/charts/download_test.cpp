/*
 * Tests the day-bar download flow against a local HTTP service. The checks cover which date
 * windows are requested, when the on-disk cache answers alone, how failures leave history to be
 * fetched again, when a rescaled history discards the cache, and that concurrent writers and bad
 * cache files never leave a broken file. RecordingBarService serves generated bars and records
 * each request's param. It sets its base with SetSimulatedBase on construction and clears it on
 * destruction, so each test creates it before downloading. FileBars reads the saved file back to
 * count what was stored.
 */
#include "core/charts/KLineCache.h"
#include "core/charts/KLineDownload.h"
#include "core/net/Hosts.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {
// A bar service over a fixed weekday history from 2020-01-02, recording every
// request's param. Prices before `rebaseBefore` are scaled by `scale`, as an
// ex-dividend day rewrites the forward-adjusted history.
class RecordingBarService {
public:
    // The handler takes FLock because it shares FParams and the settings with the setters the test
    // calls. A request is recorded before the failure check, so failed requests show up in
    // TakeParams too.
    RecordingBarService() {
        FServer.server().Get("/appstock/app/fqkline/get",
                             [this](const httplib::Request& req, httplib::Response& res) {
                                 std::lock_guard lock(FLock);
                                 const QString param = QString::fromStdString(req.get_param_value("param"));
                                 FParams << param;
                                 // Each failing request answers status 500 and uses up one of the
                                 // FFailing count.
                                 if (FFailing > 0) {
                                     --FFailing;
                                     res.status = 500;
                                     return;
                                 }
                                 res.set_content(Reply(param).toStdString(), "application/javascript");
                             });
        FServer.start();
        SetSimulatedBase(FServer.baseUrl());
    }
    ~RecordingBarService() { SetSimulatedBase(QString()); }

    // Moves the newest day served; bars after it are never generated.
    void SetLastDay(QDate d) {
        std::lock_guard lock(FLock);
        FLast = d;
    }
    // Scales every price dated before `before` by `scale` in later replies.
    void Rebase(QDate before, double scale) {
        std::lock_guard lock(FLock);
        FRebaseBefore = before;
        FScale = scale;
    }
    void FailNext(int n) {
        std::lock_guard lock(FLock);
        FFailing = n;
    }
    // Returns the requests recorded so far and clears them, so each check sees only the requests
    // made since the previous take.
    QStringList TakeParams() {
        std::lock_guard lock(FLock);
        return std::exchange(FParams, {});
    }

private:
    // Fields 2 and 3 of the param are the start and end dates in ISO form. A bar is produced for
    // each weekday from max(start, 2020-01-02) to min(end, FLast).
    QString Reply(const QString& param) const {
        const QStringList f = param.split(u',');
        const QDate start = QDate::fromString(f.value(2), Qt::ISODate);
        const QDate end = QDate::fromString(f.value(3), Qt::ISODate);
        QStringList bars;
        for (QDate d = std::max(start, QDate(2020, 1, 2)); d <= std::min(end, FLast); d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            // The base price cycles through 10.0 to 14.9 by Julian day. The bar is open p, close
            // p+0.1, high p+0.2, low p-0.1, and the volume is day of month times 1000, so
            // 2026-12-11 gives 11000.
            const double base = 10 + (d.toJulianDay() % 50) / 10.0;
            const double p = d < FRebaseBefore ? base * FScale : base;
            bars << QStringLiteral("[\"%1\",\"%2\",\"%3\",\"%4\",\"%5\",\"%6\"]")
                        .arg(d.toString(Qt::ISODate))
                        .arg(p, 0, 'f', 2)
                        .arg(p + 0.1, 0, 'f', 2)
                        .arg(p + 0.2, 0, 'f', 2)
                        .arg(p - 0.1, 0, 'f', 2)
                        .arg(d.day() * 1000);
        }
        return QStringLiteral("kline_dayqfq={\"code\":0,\"msg\":\"\",\"data\":{\"sh600000\":{\"day\":[") +
               bars.join(u',') + QStringLiteral("],\"qt\":{}}}}");
    }

    LoopbackServer FServer;
    mutable std::mutex FLock;
    QStringList FParams;
    QDate FLast{2026, 12, 11};
    // A date this early means no served bar is scaled until Rebase is called.
    QDate FRebaseBefore{1900, 1, 1};
    double FScale = 1;
    int FFailing = 0;
};

const QString kId = QStringLiteral("sh600000");
const QDate kFriday(2026, 12, 11);

// Loads the D cache for the given fq and returns its bar count; 0 when nothing was saved.
int FileBars(const QString& fq) {
    TDayDataList list;
    LoadLocalData(kId, fq, QStringLiteral("D"), list);
    return list.Count();
}
} // namespace

// Windows are whole calendar years in threes, back from the current year. The 2015–2017 window
// gets no bars, since the service starts at 2020-01-02, and the requests stop after it.
TEST(BarDownload, ThreeYearWindowsBackToAnEmptyOneThenTheCacheServes) {
    ScopedDataDir dir;
    RecordingBarService service;
    TDayDataList list;
    const TBarDownload first = DownLoadDayLineData(kId, QStringLiteral("nofq"), QStringLiteral("D"), list,
                                                   DefaultBarFetch(), kFriday);
    EXPECT_EQ(service.TakeParams(), QStringList({QStringLiteral("sh600000,day,2024-01-01,2026-12-31,900,"),
                                                 QStringLiteral("sh600000,day,2021-01-01,2023-12-31,900,"),
                                                 QStringLiteral("sh600000,day,2018-01-01,2020-12-31,900,"),
                                                 QStringLiteral("sh600000,day,2015-01-01,2017-12-31,900,")}));
    EXPECT_TRUE(first.saved);
    // Weekdays from 2020-01-02 to 2026-12-11 number well over 1500.
    ASSERT_GT(list.Count(), 1500);
    EXPECT_EQ(list[0].d, QStringLiteral("20261211"));
    EXPECT_EQ(list[list.Count() - 1].d, QStringLiteral("20200102"));
    // Strictly falling dates show that no bar is doubled where two windows meet.
    for (int i = 1; i < list.Count(); ++i)
        ASSERT_GT(list[i - 1].d, list[i].d);
    EXPECT_EQ(FileBars(QStringLiteral("nofq")), list.Count());

    // The same day again: the cache is current, no request.
    TDayDataList again;
    EXPECT_TRUE(DownLoadDayLineData(kId, QStringLiteral("nofq"), QStringLiteral("D"), again,
                                    DefaultBarFetch(), kFriday)
                    .fromCache);
    EXPECT_TRUE(service.TakeParams().isEmpty());
    EXPECT_EQ(again.Count(), list.Count());

    // After a day's trading: from the last cached date to the end of its year only.
    service.SetLastDay(QDate(2026, 12, 14));
    TDayDataList next;
    DownLoadDayLineData(kId, QStringLiteral("nofq"), QStringLiteral("D"), next, DefaultBarFetch(),
                        QDate(2026, 12, 14));
    // The window starts at the last cached date itself (2026-12-11) and ends on 2026-12-31, so
    // only one new bar comes back.
    EXPECT_EQ(service.TakeParams(), QStringList({QStringLiteral("sh600000,day,2026-12-11,2026-12-31,900,")}));
    EXPECT_EQ(next.Count(), list.Count() + 1);
    EXPECT_EQ(next[0].d, QStringLiteral("20261214"));
}

TEST(BarDownload, AFailedRequestLeavesTheHistoryToBeFetchedAgain) {
    ScopedDataDir dir;
    RecordingBarService service;
    {
        // The newest window fails: nothing is known, nothing is saved as complete.
        service.FailNext(1);
        TDayDataList list;
        const TBarDownload r = DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), list,
                                                   DefaultBarFetch(), kFriday);
        // Only one request is made, because the newest window failed and the download went no
        // further.
        EXPECT_EQ(r.failed, 1);
        EXPECT_EQ(service.TakeParams().size(), 1);
        EXPECT_EQ(FileBars(QStringLiteral("qfq")), 0);
    }
    TDayDataList full;
    DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), full, DefaultBarFetch(), kFriday);
    service.TakeParams();
    const int all = full.Count();
    ASSERT_GT(all, 1500);

    // Drop the cache, fetch again with the second window failing: the newest
    // years are kept, marked partial, so the next run asks for every window
    // even though the cache's newest bar is today's.
    QFile::remove(KLineCachePath(kId, QStringLiteral("qfq"), QStringLiteral("D")));
    // Clears the failure count; the second window's failure below comes from the wrapped fetch
    // instead.
    service.FailNext(0);
    TDayDataList part;
    {
        std::atomic<int> calls{0};
        const TBarFetch base = DefaultBarFetch();
        // Wraps the default fetch and fails its second call by clearing ok, without sending a
        // request, so the service records only the other calls.
        const TBarFetch failSecond = [&](const QString& url, bool& ok) {
            if (++calls == 2) {
                ok = false;
                return QString();
            }
            return base(url, ok);
        };
        const TBarDownload r =
            DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), part, failSecond, kFriday);
        EXPECT_EQ(r.failed, 1);
        EXPECT_TRUE(r.saved);
    }
    service.TakeParams();
    const int partCount = FileBars(QStringLiteral("qfq"));
    EXPECT_GT(partCount, 0);
    // Fewer bars than the full history: only the first window's bars were saved.
    EXPECT_LT(partCount, all);
    TDayDataList completed;
    DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), completed, DefaultBarFetch(),
                        kFriday);
    // All four windows are asked for again, even though the partial cache already ends on
    // 2026-12-11.
    EXPECT_EQ(service.TakeParams().size(), 4);
    EXPECT_EQ(FileBars(QStringLiteral("qfq")), all);

    // A failing run never shrinks the cache.
    service.SetLastDay(QDate(2026, 12, 14));
    service.Rebase(QDate(2026, 12, 14), 0.98); // and its reset download fails
    // Ten failures outlast the probe and all four windows of the reset download.
    service.FailNext(10);
    TDayDataList failed;
    DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), failed, DefaultBarFetch(),
                        QDate(2026, 12, 14));
    EXPECT_EQ(FileBars(QStringLiteral("qfq")), all);
}

TEST(BarDownload, ARebasedHistoryDropsTheCache) {
    ScopedDataDir dir;
    RecordingBarService service;
    TDayDataList list;
    DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), list, DefaultBarFetch(), kFriday);
    service.TakeParams();
    // An ex-dividend day on Monday rescales every earlier forward-adjusted price.
    service.SetLastDay(QDate(2026, 12, 14));
    service.Rebase(QDate(2026, 12, 14), 0.98);
    TDayDataList next;
    const TBarDownload r = DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), next,
                                               DefaultBarFetch(), QDate(2026, 12, 14));
    EXPECT_TRUE(r.cacheReset);
    // The probe's prices no longer match the cache, so the cache is reset and the whole history is
    // downloaded again.
    EXPECT_EQ(service.TakeParams().size(), 1 + 4); // the probe, then the whole history
    ASSERT_EQ(next.Count(), list.Count() + 1);
    // No bar keeps the old price base.
    EXPECT_NEAR(next[1].o, list[0].o * 0.98, 0.006);
    EXPECT_NEAR(next[next.Count() - 1].o, list[list.Count() - 1].o * 0.98, 0.006);
    TDayDataList cached;
    LoadLocalData(kId, QStringLiteral("qfq"), QStringLiteral("D"), cached);
    // The saved file holds the rescaled prices, not the old ones.
    EXPECT_EQ(cached[1].o, next[1].o);
}

// The worker and the task queue refresh the same file: writers never
// interleave and the file always reads back whole, with the most bars written.
TEST(BarCache, ConcurrentWritersOfOneFile) {
    // Six threads each write 20 lists to the same hfq M file and read it back in every round.
    ScopedDataDir dir;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 6; ++t) {
        writers.emplace_back([t, &failures] {
            for (int round = 0; round < 20; ++round) {
                TDayDataList list;
                // Counts run from 200 to 236. 236 is reached at t = 1, round 16, where (20 + 16) %
                // 37 = 36, so the final read expects 236 bars.
                const int count = 200 + (t * 20 + round) % 37;
                for (int i = 0; i < count; ++i) {
                    TDayData b;
                    b.d = QDate(2026, 12, 31).addDays(-i).toString(QStringLiteral("yyyyMMdd"));
                    // The price 10 + t tells apart the bars of each writer.
                    b.o = b.h = b.l = b.c = 10 + t;
                    b.v = i;
                    list.Append(b);
                }
                const QString path = KLineCachePath(kId, QStringLiteral("hfq"), QStringLiteral("M"));
                // The lock is held for the save and the read-back, and is released at the end of
                // each round.
                const auto lock = LockCacheFile(path);
                QString error;
                // Only a failed save that reports an error text counts as a failure.
                if (!SaveToIni(kId, QStringLiteral("hfq"), QStringLiteral("M"), list, true, &error) &&
                    !error.isEmpty())
                    ++failures;
                TDayDataList back;
                if (LoadLocalData(kId, QStringLiteral("hfq"), QStringLiteral("M"), back).broken)
                    ++failures;
            }
        });
    }
    for (std::thread& w : writers)
        w.join();
    EXPECT_EQ(failures.load(), 0);
    TDayDataList back;
    const TCacheRead read = LoadLocalData(kId, QStringLiteral("hfq"), QStringLiteral("M"), back);
    EXPECT_FALSE(read.broken);
    EXPECT_EQ(back.Count(), 236);
}

// A cache holding a piece this program would not write (a date that is no
// day, a price past any real one) counts as absent, however many bars it
// holds: the history is fetched afresh and replaces it.
TEST(BarDownload, APoisonedCacheIsFetchedAfreshAndReplaced) {
    // Each case fills 3001 pieces, more than the service serves, so a count under 3000 shows that
    // the bad file was not kept.
    const struct {
        const char* name;
        QByteArray head; // the newest pieces
        QByteArray rest; // repeated 3000 times after them
    } cases[] = {
        {"date past every day", "20261e3081e308,1,1,1,1,1;", "20261e3081e308,1,1,1,1,1;"},
        {"good newest bar, then bad dates", "20261211,10,10,10,10,5;", "2026abcabc,1,1,1,1,1;"},
        {"impossible price", "20261211,1e308,10,10,10,5;", "20200102,10,10,10,10,5;"},
        {"non-finite volume", "20261211,10,10,10,10,5;", "20200102,10,10,10,10,inf;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedDataDir dir;
        RecordingBarService service;
        const QString path = KLineCachePath(kId, QStringLiteral("qfq"), QStringLiteral("D"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile poisoned(path);
        ASSERT_TRUE(poisoned.open(QIODevice::WriteOnly));
        // All pieces go on one line ending in a newline, which is the same layout the parse test
        // reads.
        poisoned.write(c.head + c.rest.repeated(3000) + "\n");
        poisoned.close();

        TDayDataList list;
        const TBarDownload r = DownLoadDayLineData(kId, QStringLiteral("qfq"), QStringLiteral("D"), list,
                                                   DefaultBarFetch(), kFriday);
        EXPECT_FALSE(r.fromCache);
        EXPECT_EQ(service.TakeParams().size(), 4);
        EXPECT_TRUE(r.saved) << r.saveError.toStdString();
        ASSERT_GT(list.Count(), 1500);
        EXPECT_LT(list.Count(), 3000);
        EXPECT_EQ(list[0].d, QStringLiteral("20261211"));
        TDayDataList back;
        const TCacheRead read = LoadLocalData(kId, QStringLiteral("qfq"), QStringLiteral("D"), back);
        EXPECT_FALSE(read.broken);
        EXPECT_EQ(back.Count(), list.Count());
    }
}
