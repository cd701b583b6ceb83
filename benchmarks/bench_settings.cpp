// Start-up reading of the settings and of a 500-security watch list: config.ini
// by LoadSettings, SelfStock.ini's sectors and list, and for every security its
// three alert thresholds and four cost keys in StockInfo.ini, as the records
// read them. Goal: under 20 ms in total.

#include "core/settings/IniFile.h"
#include "core/settings/LoadSettings.h"
#include "support/TestSupport.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {
// The watch list holds 500 securities. Every one of them is written to both SelfStock.ini and
// StockInfo.ini.
constexpr int kSecurities = 500;

// Odd i gives "sh" plus 600000+i (i=1 → sh600001). Even i gives "sz" plus i padded to six digits
// (i=2 → sz000002). The two forms never collide.
QString SecurityId(int i) {
    return i % 2 ? QStringLiteral("sh%1").arg(600000 + i)
                 : QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0'));
}

// The file is truncated and the text is written as UTF-8.
void WriteFile(const QString& path, const QString& text) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
    f.close();
    // Files of an earlier run: their time stamps are well in the past.
    const std::filesystem::path p(path.toStdString());
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::hours(24));
}

// The text includes both a "[Set]" and a "[set]" section, whose names differ only in letter case.
// Each section holds different keys.
QString ConfigText() {
    return QStringLiteral(
        "[LastInfo]\nProxyType=0\nProxyServer=\nProxyPort=80\nProxyAuth=0\nProxyUsername=\nProxyPassword=\n"
        "ForeAlpha=90\nBackAlpha=25\nRefreshInterval=3\nPlusAlpha=30\nFontSize=10\nFont=宋体\n"
        "ForeColor=$00323232\nTitleFontColor=$00323232\nBackColor=clBlue\nrise=$005F5FFF\nfall=$00007F00\n"
        "flat=$00646464\nSaveFlow=1\nAutoCloseMsg=0\nCloseMsgTime=10\nRemindAll=0\nRemindType=0\nIconIndex="
        "2\n"
        "UnusualFilter=8201,8202,8193,4,32,64\nTwinkle=1\nSelTagType=1\nSelTagColor=$00FAB4B4\nShowFieldType="
        "1\n"
        "ShowFieldType0=StockCode;StockName;CurrentPrice;UpDown\nOrderField=\nOrderType=\nUsePool=1\n"
        "ShowFixBK815=1\nShowFixBK816=0\nShowFixBK817=0\nShowFixStockCount=20\nFMain_Left=1200\nFMain_Top="
        "40\n"
        "[HotKey]\nhkMain=Alt+Z\nhkDetail=Alt+X\n[KLine]\nStartDay=0\nEndDay=100\nShowDays=100\n"
        "[FstToVl]\nFstToVlOn=1\nFstToVlValue=0.05\n[Set]\nStampTax=0.0005\n[set]\nCommission=0.00025\n"
        "RRDate=20241201\nBKExpand=我的板块,-1;白酒,0;\n");
}

// Security i belongs to sector 板块(i%10) and gets one StockInfo section with seven keys. For i=3,
// that is sh600003 in 板块3, with UpTo 10.03, BuyPrice 8.03, BuyQry 300 and an empty SelPrice.
void WriteWatchListFiles(const ScopedDataDir& data) {
    QString stocks;
    QString stockInfo;
    for (int i = 0; i < kSecurities; ++i) {
        const QString id = SecurityId(i);
        stocks += id + QLatin1Char(',') + QStringLiteral("板块%1").arg(i % 10) + QLatin1Char(';');
        stockInfo +=
            QStringLiteral("[%1]\nUpTo=%2\nDowTo=-999\nUpDowTo=5.5\nBuyPrice=%3\nSelPrice=\nBuyQry=%4\n"
                           "Note=备注%5\n")
                .arg(id)
                .arg(10 + i * 0.01)
                .arg(8 + i * 0.01)
                .arg(100 * (i % 7))
                .arg(i);
    }
    QString sectors;
    for (int s = 0; s < 10; ++s)
        sectors += QStringLiteral("板块%1;").arg(s);
    WriteFile(data.file("config.ini"), ConfigText());
    // The two-argument arg fills %1 with the ten sectors and %2 with the 500 entries in a single
    // pass.
    WriteFile(data.file("SelfStock.ini"), QStringLiteral("[set]\nBK=%1\nStocks=%2\n").arg(sectors, stocks));
    WriteFile(data.file("StockInfo.ini"), stockInfo);
}

// What start-up does: the settings, then the watch list and each record's keys.
void LoadSettingsAndWatchList(const ScopedDataDir& data) {
    LoadSettings();
    const QString self = data.file("SelfStock.ini");
    const QString info = data.file("StockInfo.ini");
    // BK is read only for its cost, and DoNotOptimize keeps the call from being dropped.
    benchmark::DoNotOptimize(IniReadString(self, "set", "BK", QString()));
    const QString stocks = IniReadString(self, "set", "Stocks", QString());
    double sum = 0;
    int count = 0;
    // Each entry ends in ';', so the last split part is empty. SkipEmptyParts leaves exactly 500
    // entries.
    for (const QStringView entry : QStringView(stocks).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The id is the text before the first comma, because the sector name follows that comma.
        const QString id = entry.left(entry.indexOf(QLatin1Char(','))).toString();
        // Each missing threshold falls back to -999. Here only UpTo varies: for i=3 the sum gains
        // 10.03 - 999 + 5.5.
        sum += IniReadFloat(info, id, "UpTo", -999) + IniReadFloat(info, id, "DowTo", -999) +
               IniReadFloat(info, id, "UpDowTo", -999);
        // Only the lengths of the four strings are summed. The empty SelPrice adds 0.
        count += IniReadString(info, id, "BuyPrice", QString()).size() +
                 IniReadString(info, id, "SelPrice", QString()).size() +
                 IniReadString(info, id, "BuyQry", QString()).size() +
                 IniReadString(info, id, "Note", QString()).size();
    }
    // Keeping sum and count alive makes every read above count toward the result, so no read can
    // be dropped.
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(count);
}

// A fresh start: no file has been parsed yet.
void BM_StartupSettingsAndWatchList(benchmark::State& state) {
    ScopedDataDir data;
    WriteWatchListFiles(data);
    for (auto _ : state) {
        // Clearing the cache on every pass makes each pass parse all three files again, as a fresh
        // start does.
        IniClearCache();
        LoadSettingsAndWatchList(data);
    }
}
BENCHMARK(BM_StartupSettingsAndWatchList)->Unit(benchmark::kMillisecond);

// A re-read once the files are parsed (settings dialog, records created later).
void BM_RereadSettingsAndWatchList(benchmark::State& state) {
    ScopedDataDir data;
    WriteWatchListFiles(data);
    // Without IniClearCache, only the first pass reads cold; the later passes measure reads of
    // files already parsed.
    for (auto _ : state)
        LoadSettingsAndWatchList(data);
}
BENCHMARK(BM_RereadSettingsAndWatchList)->Unit(benchmark::kMillisecond);

// Times LoadSettings alone with a cold cache, which shows its share of the start-up total.
void BM_LoadSettingsOnly(benchmark::State& state) {
    ScopedDataDir data;
    WriteWatchListFiles(data);
    for (auto _ : state) {
        IniClearCache();
        LoadSettings();
    }
}
BENCHMARK(BM_LoadSettingsOnly)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
