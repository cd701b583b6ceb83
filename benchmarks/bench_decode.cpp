// Decoding a quote cycle's A-share reply: 50 securities, ~700 bytes each (the
// real Shenzhen statements with six recent trades, as during trading hours),
// into a watch list that already holds the records. Throughput counts the
// reply as the server sends it (GBK bytes).

#include "core/quote/QuoteDecoders.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSecurities = 50;

QStringList FixtureStatements() {
    QStringDecoder gbk("GBK");
    const QString text = gbk(ReadFixture(QStringLiteral("quote-reply-real-sz.gbk")));
    QStringList statements;
    for (const QString& s : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty())
            statements << s.trimmed();
    return statements;
}

QString Trades(int seed) {
    QStringList entries;
    for (int i = 0; i < 6; ++i)
        entries << QStringLiteral("14:59:%1/11.%2/%3/%4/%5/%6")
                       .arg(50 + i)
                       .arg(80 + (seed + i) % 20)
                       .arg(10 + (seed * 7 + i) % 90)
                       .arg(i % 2 ? 'S' : 'B')
                       .arg(11800 + seed + i)
                       .arg(i);
    return entries.join(QLatin1Char('|'));
}

// Every digit of the price, volume, book and time fields moves on, so a
// cycle that alternates the two replies rewrites every changing field.
QString Moved(const QString& field) {
    QString out = field;
    for (QChar& c : out)
        if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
            c = c == QLatin1Char('9') ? QLatin1Char('1') : QChar(c.unicode() + 1);
    return out;
}

QString BuildReply(bool moved) {
    const QStringList base = FixtureStatements();
    QString reply;
    for (int k = 0; k < kSecurities; ++k) {
        const QString& s = base[k % base.size()];
        const qsizetype open = s.indexOf(QLatin1Char('"'));
        QStringList fields =
            s.mid(open + 1, s.lastIndexOf(QLatin1Char('"')) - open - 1).split(QLatin1Char('~'));
        const QString code = QStringLiteral("%1").arg(k < 25 ? 1 + k : 600000 + k, 6, 10, QLatin1Char('0'));
        const QString id = (k < 25 ? QStringLiteral("sz") : QStringLiteral("sh")) + code;
        fields[2] = code;
        fields[29] = Trades(moved ? k + 1 : k);
        if (moved)
            for (int i : {3,  6,  7,  8,  9,  10, 12, 14, 16, 18, 19, 20, 22,
                          24, 26, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 49})
                fields[i] = Moved(fields[i]);
        reply += QStringLiteral("v_%1=\"%2\";\n").arg(id, fields.join(QLatin1Char('~')));
    }
    return reply;
}

qint64 GbkSize(const QString& text) {
    QStringEncoder gbk("GBK");
    return QByteArray(gbk(text)).size();
}

void Report(benchmark::State& state, qint64 bytesPerIteration) {
    state.SetBytesProcessed(state.iterations() * bytesPerIteration);
    // Securities per second, inverted: the time one security takes.
    state.counters["per_security"] = benchmark::Counter(
        double(state.iterations()) * kSecurities, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same reply every cycle: prices that did not move since the last cycle.
void BM_DecodeAShareReplySteady(benchmark::State& state) {
    ScopedDataDir dir;
    TStockList list;
    const QString reply = BuildReply(false);
    DecodeAShareReply(list, reply);
    for (auto _ : state)
        DecodeAShareReply(list, reply);
    Report(state, GbkSize(reply));
    state.counters["statement_bytes"] = double(GbkSize(reply)) / kSecurities;
}
BENCHMARK(BM_DecodeAShareReplySteady);

// Two replies in turn: every price, volume, book level and the time change.
void BM_DecodeAShareReplyMoving(benchmark::State& state) {
    ScopedDataDir dir;
    TStockList list;
    const QString replies[2] = {BuildReply(false), BuildReply(true)};
    DecodeAShareReply(list, replies[0]);
    int turn = 0;
    for (auto _ : state)
        DecodeAShareReply(list, replies[++turn & 1]);
    Report(state, (GbkSize(replies[0]) + GbkSize(replies[1])) / 2);
}
BENCHMARK(BM_DecodeAShareReplyMoving);

} // namespace

BENCHMARK_MAIN();
