// The alert dialog ("提醒") on a watch list of 500 A-shares whose
// StockInfo.ini holds thresholds and cost records for each: opening it,
// choosing another entry (which saves the shown one), "应用", "应用全部股票"
// and "清除所有股票设置". Goal: every action at most 50 ms.
#include "OffscreenBenchmarkMain.h"
#include "core/quote/StockRec.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"
#include "ui/alerts/Remind.h"
#include "ui/base/MsgBoxes.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <mutex>

namespace {
constexpr int kSecurities = 500;

QString SecurityId(int i) {
    return i % 2 ? QStringLiteral("sh%1").arg(600000 + i)
                 : QStringLiteral("sz%1").arg(i, 6, 10, QLatin1Char('0'));
}

// Files of an earlier run: their time stamps are well in the past.
void WriteOldFile(const QString& path, const QString& text) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
    f.close();
    const std::filesystem::path p(path.toStdString());
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::hours(24));
}

struct DialogSetup {
    ScopedDataDir dir;
    ScopedSettings settings;
    TStockList stocks;
    std::unique_ptr<TFRemind> dialog;

    DialogSetup() {
        SetMsgBoxHook([](TMsgBoxKind, const QString&) { return true; });
        WriteStockInfo(true);
        WriteOldFile(dir.file("config.ini"), QStringLiteral("[LastInfo]\nRemindAll=0\nRemindType=0\n"));
        std::lock_guard lock(stocks.mutex());
        for (int i = 0; i < kSecurities; ++i) {
            TStockRec* rec = stocks.FindOrAdd(SecurityId(i));
            rec->SetStockID(SecurityId(i));
            rec->StockName = QStringLiteral("证券%1").arg(i);
            rec->CurrentPrice = QStringLiteral("10.00");
            rec->YesterdayLastPrice = QStringLiteral("9.80");
        }
    }
    ~DialogSetup() { SetMsgBoxHook({}); }

    // Cost records for every security; thresholds too, unless none was ever saved.
    void WriteStockInfo(bool withThresholds) const {
        QString info;
        for (int i = 0; i < kSecurities; ++i) {
            info += QStringLiteral("[%1]\n").arg(SecurityId(i));
            if (withThresholds)
                info +=
                    QStringLiteral("UpTo=%1\nDowTo=-999\nUpDowTo=-999\n").arg(i % 3 ? -999 : 10 + i * 0.01);
            info += QStringLiteral("BuyPrice=%1\nSelPrice=\nBuyQry=%2\nNote=备注%3\n")
                        .arg(8 + i * 0.01)
                        .arg(100 * (i % 7))
                        .arg(i);
        }
        WriteOldFile(dir.file("StockInfo.ini"), info);
    }

    void Open() {
        dialog = std::make_unique<TFRemind>(stocks, SecurityId(kSecurities / 2));
        dialog->show();
    }
    template <class T> T* Child(const char* name) const { return dialog->findChild<T*>(QLatin1String(name)); }
    void Click(const char* button) const { Child<QPushButton>(button)->click(); }
    void SetField(const char* field, const QString& text) const { Child<QLineEdit>(field)->setText(text); }
};

void BM_OpenDialog(benchmark::State& state) {
    DialogSetup setup;
    for (auto _ : state) {
        setup.Open();
        state.PauseTiming();
        setup.dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

// The shown security's fields were changed, so choosing another entry saves
// them before it shows the next one.
void BM_ChooseAnotherEntry(benchmark::State& state) {
    DialogSetup setup;
    setup.Open();
    auto* list = setup.Child<QListWidget>("lstStock");
    int row = 0;
    for (auto _ : state) {
        setup.SetField("edtUpTo", QString::number(20 + row % 7));
        row = (row + 37) % kSecurities;
        list->setCurrentRow(row);
    }
}
BENCHMARK(BM_ChooseAnotherEntry)->Unit(benchmark::kMillisecond);

void BM_Apply(benchmark::State& state) {
    DialogSetup setup;
    setup.Open();
    int n = 0;
    for (auto _ : state) {
        setup.SetField("edtDowTo", QString::number(5 + ++n % 2));
        setup.Click("btnApply");
    }
}
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond);

void BM_ApplyToAll(benchmark::State& state) {
    DialogSetup setup;
    setup.Open();
    int n = 0;
    for (auto _ : state) {
        setup.SetField("edtUpDowTo", QString::number(5 + ++n % 2));
        setup.Click("btnApplyAll");
    }
}
BENCHMARK(BM_ApplyToAll)->Unit(benchmark::kMillisecond);

// No security has a threshold key yet: every one is added to its section.
void BM_ApplyToAllFirstTime(benchmark::State& state) {
    DialogSetup setup;
    setup.Open();
    for (auto _ : state) {
        state.PauseTiming();
        setup.WriteStockInfo(false);
        setup.SetField("edtUpDowTo", QStringLiteral("5"));
        state.ResumeTiming();
        setup.Click("btnApplyAll");
    }
}
BENCHMARK(BM_ApplyToAllFirstTime)->Unit(benchmark::kMillisecond);

// Each round clears thresholds that were set again before it.
void BM_ClearAll(benchmark::State& state) {
    DialogSetup setup;
    setup.Open();
    for (auto _ : state) {
        state.PauseTiming();
        setup.SetField("edtUpDowTo", QStringLiteral("5"));
        setup.Click("btnApplyAll");
        state.ResumeTiming();
        setup.Click("btnClearAll");
    }
}
BENCHMARK(BM_ClearAll)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
