// The quote detail window: a full paint of all four blocks at the default
// font size, and switching the shown security to one the watch list holds.
// Goal in a Release build: 2 ms a paint; a switch never waits on the network.
#include "OffscreenBenchmarkMain.h"
#include "core/settings/SettingsStore.h"
#include "support/TestSupport.h"
#include "ui/charts/DetailInfo.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Every field the detail window shows gets a fixed text. The code is "60" plus i padded to four
// digits, so i = 7 gives "600007". Sell levels step up from 10.38 and buy levels step down from
// 10.37, one cent apart. Six trades from 14:59:50 alternate B and S.
void Fill(TStockRec& r, int i) {
    r.StockName = QString::fromUtf16(u"浦发银行");
    r.StockCode = QStringLiteral("60%1").arg(i, 4, 10, QLatin1Char('0'));
    r.YesterdayLastPrice = QStringLiteral("10.00");
    r.CurrentPrice = QStringLiteral("10.37");
    r.TodayStartPrice = QStringLiteral("10.02");
    r.TopPrice = QStringLiteral("10.45");
    r.LowPrice = QStringLiteral("9.98");
    r.UpDown = QStringLiteral("3.70%");
    r.UpDownAmt = QStringLiteral("0.37");
    r.DealQty = QString::fromUtf16(u"123.4万");
    r.DealAmt = QString::fromUtf16(u"12.79亿");
    r.OutQty = QStringLiteral("7000000");
    r.InQty = QStringLiteral("5340000");
    r.BSMarketValue = QString::fromUtf16(u"1803.93亿");
    r.TotalMarketValue = QString::fromUtf16(u"2227.09亿");
    QString* const sells[] = {&r.Sell1Price, &r.Sell2Price, &r.Sell3Price, &r.Sell4Price, &r.Sell5Price};
    QString* const buys[] = {&r.Buy1Price, &r.Buy2Price, &r.Buy3Price, &r.Buy4Price, &r.Buy5Price};
    for (int k = 0; k < 5; ++k) {
        *sells[k] = QString::number(10.38 + k / 100.0, 'f', 2);
        *buys[k] = QString::number(10.37 - k / 100.0, 'f', 2);
    }
    r.Buy4Qty = r.Buy5Qty = r.Sell4Qty = r.Sell5Qty = QStringLiteral("300");
    r.Buy1Qty = r.Buy2Qty = r.Buy3Qty = QStringLiteral("1200");
    r.Sell1Qty = r.Sell2Qty = r.Sell3Qty = QStringLiteral("800");
    for (int k = 0; k < 6; ++k)
        r.BSDetail[size_t(k)] = {QStringLiteral("14:59:5%1").arg(k),
                                 QStringLiteral("10.37"),
                                 QStringLiteral("12"),
                                 k % 2 ? QStringLiteral("S") : QStringLiteral("B"),
                                 QString(),
                                 QString()};
}

// All 50 records, sh600000 to sh600049, are in List before the window is built. Because Window is
// declared after List, it is destroyed first, while the records it shows still exist.
struct TBench {
    TBench() {
        for (int i = 0; i < 50; ++i) {
            auto rec = std::make_unique<TStockRec>();
            rec->SetStockID(QStringLiteral("sh60%1").arg(i, 4, 10, QLatin1Char('0')));
            Fill(*rec, i);
            List.Add(std::move(rec));
        }
        Window = std::make_unique<TFDetailInfo>(List, [] { return nullptr; });
        Window->SetStockID(QStringLiteral("sh600000"));
        Window->show();
    }
    ScopedDataDir Dir;
    TStockList List;
    std::unique_ptr<TFDetailInfo> Window;
};

// Made and dropped in main, while the application exists.
std::unique_ptr<TBench> GBench;

// This is valid only between the setUp and tearDown callbacks in main. Outside that span GBench is
// empty.
TBench& Bench() {
    return *GBench;
}

void BM_DetailFullPaint(benchmark::State& state) {
    TBench& b = Bench();
    for (auto _ : state)
        b.Window->RefleshDetailForm();
}
BENCHMARK(BM_DetailFullPaint)->Unit(benchmark::kMillisecond);

void BM_DetailSwitchSecurity(benchmark::State& state) {
    TBench& b = Bench();
    int i = 0;
    for (auto _ : state)
        b.Window->SetStockID(QStringLiteral("sh60%1").arg(i++ % 50, 4, 10, QLatin1Char('0')));
}
BENCHMARK(BM_DetailSwitchSecurity)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The window is built after QApplication exists and is freed before it ends, because
    // RunOffscreenBenchmarks calls setUp after creating the application and tearDown before
    // returning.
    return RunOffscreenBenchmarks(
        argc, argv, [] { GBench = std::make_unique<TBench>(); }, [] { GBench.reset(); });
}
