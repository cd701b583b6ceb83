// The settings dialog: opening it over a main window with its grid (target
// <= 150 ms, Release), and a live font-size change that lays the ticker out
// again and repaints it (one frame).

#include "support/TestSupport.h"

#include "OffscreenBenchmarkMain.h"
#include "core/cycle/QuoteRequests.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/LoadSettings.h"
#include "core/settings/RegistryValues.h"
#include "platform/NoHotKeyService.h"
#include "ui/settings/FormSetting.h"
#include "ui/ticker/Main.h"

#include <QApplication>
#include <QSlider>
#include <benchmark/benchmark.h>

namespace {
// Sets up a main window with its grid. Registry values go to a file in the temporary data folder,
// the data files are ensured before the settings load, and the window uses this set-up's quote
// list.
struct TSetup {
    TSetup() {
        RedirectRegistryValues(dir.file(QStringLiteral("registry.ini")));
        EnsureDataFiles();
        LoadSettings();
        TMainEnvironment env;
        env.Quotes = &quotes;
        // The group sender does nothing, so no quote request leaves the process.
        env.GroupSender = [](TStockList&, const TQuoteRequest&) {};
        // A stub hot-key service takes the place of a real one.
        env.HotKeys = [](QObject* parent) { return std::make_unique<NoHotKeyService>(parent); };
        main = std::make_unique<TFMain>(std::move(env));
        main->CreateGrid();
    }
    // The main window is destroyed before the registry redirection is cleared. dir is the first
    // member declared, so it is destroyed last.
    ~TSetup() {
        main.reset();
        RedirectRegistryValues(QString());
    }
    ScopedDataDir dir;
    TStockList quotes;
    std::unique_ptr<TFMain> main;
};

void BM_OpenDialog(benchmark::State& state) {
    TSetup setup;
    for (auto _ : state) {
        // Building, showing and one event pass are timed. Destroying the dialog is excluded by
        // pausing the clock.
        auto dialog = std::make_unique<TFFormSetting>(*setup.main);
        dialog->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond);

void BM_LiveFontSize(benchmark::State& state) {
    TSetup setup;
    TFFormSetting dialog(*setup.main);
    // The slider is found by object name; findChild returns null if no child has that name.
    auto* slider = dialog.findChild<QSlider*>(QStringLiteral("trbFontSize"));
    int n = 0;
    for (auto _ : state)
        slider->setValue(9 + (n++ % 2) * 3);
}
BENCHMARK(BM_LiveFontSize)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // Each benchmark builds its own TSetup, so no shared set-up or tear-down is passed.
    return RunOffscreenBenchmarks(argc, argv);
}
