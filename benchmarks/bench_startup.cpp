// The ticker as a user meets it.
//   StartToFirstPaintedQuotes: from the start of the preparation to the first
//   grid paint after a completed quote cycle, in this process, against the
//   built-in simulated market; a first start in an empty folder (its sector is
//   collapsed, so the paint shows the titles) and a later start whose sector
//   is open (the paint shows every quote).
//   Running200For60s (opt-in: TICKERLY_BENCH_LONG=1, length TICKERLY_BENCH_SECONDS,
//   default 60): the built program with 200 securities in an open sector,
//   RefreshInterval 2, quotes from a simulator in this process; reports its
//   resident and its private (anonymous) memory at the end, with every window
//   created and hidden, and its average CPU over the run, as a share of one core.

#include "app/Startup.h"
#include "core/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/settings/RegistryValues.h"
#include "marketsim/MarketSimServer.h"
#include "marketsim/SecurityTables.h"
#include "platform/NoHotKeyService.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <unistd.h>

namespace {
void EnsureGuiApp() {
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

const QString kSector = QStringLiteral("我的板块");

bool ProcessEventsUntil(const std::function<bool()>& pred, int capMs) {
    QElapsedTimer timer;
    timer.start();
    while (!pred()) {
        if (timer.elapsed() > capMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

TStartupOptions BenchOptions(const QString& dataDir) {
    TStartupOptions options;
    options.DataDir = dataDir;
    options.MainEnv.HotKeys = [](QObject* parent) { return std::make_unique<NoHotKeyService>(parent); };
    options.FirstRun.OpenDocument = [](const QString&) { return true; };
    options.FirstRun.ShowWelcome = [] {};
    options.ColorDepth = [] { return 32; };
    return options;
}

// Milliseconds from the preparation to the first paint after a completed cycle.
double TimeOneStart(const QString& dataDir) {
    QElapsedTimer timer;
    timer.start();
    TStartup startup(BenchOptions(dataDir));
    startup.StartupPrepare();
    startup.CreateForms();
    bool painted = false;
    QObject::connect(startup.Main(), &TFMain::quotesRefreshed, [&] { painted = true; });
    startup.AfterCreateForms();
    ProcessEventsUntil([&] { return painted; }, 10000);
    const double ms = timer.nsecsElapsed() / 1e6;
    startup.ShutDown();
    AppClosing = false;
    DataReady = false;
    return painted ? ms : -1;
}

void BM_StartToFirstPaintedQuotes(benchmark::State& state) {
    EnsureGuiApp();
    const bool openSector = state.range(0) == 1;
    QTemporaryDir registry;
    RedirectRegistryValues(registry.filePath(QStringLiteral("registry.ini")));
    QTemporaryDir kept; // the later start's folder, prepared by one start first
    if (openSector) {
        TimeOneStart(kept.path());
        IniWriteString(kept.filePath(QStringLiteral("config.ini")), QStringLiteral("set"),
                       QStringLiteral("BKExpand"), kSector + QStringLiteral(",-1;"));
    }
    for (auto _ : state) {
        QTemporaryDir fresh;
        const double ms = TimeOneStart(openSector ? kept.path() : fresh.path());
        if (ms < 0) {
            state.SkipWithError("no quote cycle completed");
            break;
        }
        state.SetIterationTime(ms / 1000);
    }
    RedirectRegistryValues(QString());
}
BENCHMARK(BM_StartToFirstPaintedQuotes)
    ->ArgName("open_sector")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// ---- the long run of the built program

QString WatchList200() {
    QStringList entries;
    const auto ashares = marketsim::AShareRows();
    for (size_t i = 0; i < 190; ++i) {
        const char* code = ashares[i % ashares.size()].code;
        entries << (code[0] == '6' ? "sh" : "sz") + QLatin1String(code) + u',' + kSector;
    }
    const auto hk = marketsim::HongKongRows();
    for (size_t i = 0; i < 10; ++i)
        entries << QStringLiteral("hk") + QLatin1String(hk[i % hk.size()].code) + u',' + kSector;
    return entries.join(u';');
}

void PrepareLongRunFolder(const QString& data, const QString& configHome, const QString& baseUrl) {
    const QString config = data + QStringLiteral("/config.ini");
    const QString selfStock = data + QStringLiteral("/SelfStock.ini");
    IniWriteString(config, QStringLiteral("Hosts"), QStringLiteral("Default"), baseUrl);
    IniWriteInteger(config, QStringLiteral("LastInfo"), QStringLiteral("RefreshInterval"), 2);
    IniWriteString(config, QStringLiteral("LastInfo"), QStringLiteral("ShowVerHelp"), QStringLiteral("14.7"));
    IniWriteString(config, QStringLiteral("set"), QStringLiteral("BKExpand"),
                   kSector + QStringLiteral(",-1;"));
    IniWriteString(selfStock, QStringLiteral("set"), QStringLiteral("BK"), kSector + u';');
    IniWriteString(selfStock, QStringLiteral("set"), QStringLiteral("Stocks"), WatchList200());
    // The program's own store of "registry" values: not a new user, so no welcome.
    QDir().mkpath(configHome + QStringLiteral("/Pellucid"));
    QFile store(configHome + QStringLiteral("/Pellucid/Tickerly.conf"));
    if (store.open(QIODevice::WriteOnly))
        store.write("[General]\nNewUser=false\n");
}

// utime + stime of a process, in seconds.
double CpuSeconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// A "Key:   1234 kB" line of a /proc file of the process, in MB.
double ProcMB(qint64 pid, const char* file, const QByteArray& key) {
    QFile proc(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!proc.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : proc.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double ResidentMB(qint64 pid) {
    return ProcMB(pid, "status", "VmRSS:");
}

// The program's own memory: most of the resident set is Qt, ICU and OpenSSL
// pages shared with every other process that maps them.
double AnonymousMB(qint64 pid) {
    return ProcMB(pid, "smaps_rollup", "Anonymous:");
}

bool LogHas(const QString& data, const QString& line) {
    QFile log(data + QStringLiteral("/log.txt"));
    return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).split(u'\n').contains(line);
}

void BM_Running200For60s(benchmark::State& state) {
    EnsureGuiApp();
    const int seconds = qEnvironmentVariableIntValue("TICKERLY_BENCH_SECONDS") > 0
                            ? qEnvironmentVariableIntValue("TICKERLY_BENCH_SECONDS")
                            : 60;
    MarketSimServer sim;
    sim.start(0);
    for (auto _ : state) {
        QTemporaryDir data, configHome;
        PrepareLongRunFolder(data.path(), configHome.path(), sim.baseUrl());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        env.remove(QStringLiteral("DISPLAY"));
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(QStringLiteral(TICKERLY_BINARY), {QStringLiteral("--data-dir"), data.path()});
        if (!run.waitForStarted(5000) ||
            !ProcessEventsUntil([&] { return LogHas(data.path(), QStringLiteral("AfterCreateForm")); },
                                20000)) {
            state.SkipWithError("the program did not start");
            break;
        }
        const double cpu0 = CpuSeconds(run.processId());
        QElapsedTimer timer;
        timer.start();
        QThread::sleep(seconds);
        const double wall = timer.nsecsElapsed() / 1e9;
        const double cpu = CpuSeconds(run.processId()) - cpu0;
        state.counters["rss_MB"] = ResidentMB(run.processId());
        state.counters["anonymous_MB"] = AnonymousMB(run.processId());
        state.counters["cpu_pct_of_core"] = 100.0 * cpu / wall;
        state.SetIterationTime(wall);
        run.terminate();
        if (!run.waitForFinished(5000))
            run.kill();
        run.waitForFinished(2000);
    }
}

bool LongRunWanted() {
    return qEnvironmentVariableIntValue("TICKERLY_BENCH_LONG") == 1;
}
} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (LongRunWanted())
        benchmark::RegisterBenchmark("BM_Running200For60s", BM_Running200For60s)
            ->UseManualTime()
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    else
        std::fprintf(stderr, "bench_startup: the 60 s run of 200 securities is skipped; "
                             "set TICKERLY_BENCH_LONG=1 to run it\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
