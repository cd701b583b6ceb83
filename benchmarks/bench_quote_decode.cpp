// The whole decode of one quote cycle's A-share reply, from the GBK bytes as
// the server sends them to updated records, every field: the reference reply
// of 50 securities (tests/fixtures/quote-reply-50.gbk, 23,580 bytes).

#include "core/util/GbkText.h"
#include "core/quote/QuoteDecoders.h"
#include "support/TestSupport.h"

#include <QStringDecoder>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSecurities = 50;

QByteArray Reference() {
    return ReadFixture(QStringLiteral("quote-reply-50.gbk"));
}

// The same reply with every digit 1-9 moved on by one (ASCII only, so the GBK
// names stay intact): decoding the two in turn rewrites every changing field.
QByteArray Moved(QByteArray bytes) {
    bool inQuote = false;
    for (char& c : bytes) {
        if (c == '"')
            inQuote = !inQuote;
        else if (inQuote && c >= '1' && c <= '9')
            c = c == '9' ? '1' : char(c + 1);
    }
    return bytes;
}

void Report(benchmark::State& state, qint64 bytes) {
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["per_security"] = benchmark::Counter(
        double(state.iterations()) * kSecurities, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The reply of the last cycle again: most fields compare equal and stay.
void BM_QuoteReplyFromGbkSteady(benchmark::State& state) {
    ScopedDataDir dir;
    TStockList list;
    const QByteArray reply = Reference();
    DecodeAShareReply(list, GbkToText(reply));
    for (auto _ : state)
        DecodeAShareReply(list, GbkToText(reply));
    Report(state, reply.size());
}
BENCHMARK(BM_QuoteReplyFromGbkSteady);

// Two replies in turn: every price, volume, book level, trade and the time change.
void BM_QuoteReplyFromGbkMoving(benchmark::State& state) {
    ScopedDataDir dir;
    TStockList list;
    const QByteArray replies[2] = {Reference(), Moved(Reference())};
    DecodeAShareReply(list, GbkToText(replies[0]));
    int turn = 0;
    for (auto _ : state)
        DecodeAShareReply(list, GbkToText(replies[++turn & 1]));
    Report(state, replies[0].size());
}
BENCHMARK(BM_QuoteReplyFromGbkMoving);

// The conversion alone, ours and Qt's, for the share of the whole.
void BM_GbkToTextOnly(benchmark::State& state) {
    const QByteArray reply = Reference();
    for (auto _ : state) {
        const QString text = GbkToText(reply);
        benchmark::DoNotOptimize(text.constData());
    }
    Report(state, reply.size());
}
BENCHMARK(BM_GbkToTextOnly);

void BM_QtGbkDecoderOnly(benchmark::State& state) {
    const QByteArray reply = Reference();
    for (auto _ : state) {
        QStringDecoder gbk("GBK");
        const QString text = gbk.decode(reply);
        benchmark::DoNotOptimize(text.constData());
    }
    Report(state, reply.size());
}
BENCHMARK(BM_QtGbkDecoderOnly);

} // namespace

BENCHMARK_MAIN();
