// The built ticker on a real X display against a market that misbehaves in
// every way the fault injector knows: the window must keep answering its hot
// keys, the files must stay whole, and Alt+Q must still end the program.
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketSimServer.h"
#include "support/XDisplayEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

QByteArray ReadBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QString Tool(const QString& program, const QStringList& args) {
    return XDisplayEnvironment::Instance()->run(program, args).value_or(QString());
}

QString MapState(const QString& id) {
    const QString info = Tool(QStringLiteral("xwininfo"), {"-id", id});
    const qsizetype at = info.indexOf(QStringLiteral("Map State: "));
    return at < 0 ? QString() : info.mid(at + 11).section('\n', 0, 0).trimmed();
}

const QByteArray kWatchList = "[set]\nBK=\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n"
                              "Stocks=sh600030,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;"
                              "sz000001,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n";

} // namespace

TEST(FaultE2E, TheTickerAnswersItsKeysThroughEveryFaultAndKeepsItsFiles) {
    REQUIRE_X_DISPLAY();
    MarketSimServer market;
    ASSERT_TRUE(market.start(0));
    const QByteArray base = market.baseUrl().toUtf8();
    QTemporaryDir data;
    QTemporaryDir home;
    const QByteArray config =
        "[LastInfo]\nRefreshInterval=1\nFMain_Left=200\nFMain_Top=150\n[Hosts]\nDefault=" + base + "\n";
    WriteBytes(data.filePath("config.ini"), config);
    WriteBytes(data.filePath("SelfStock.ini"), kWatchList);
    QDir().mkpath(home.filePath("config/Pellucid"));
    WriteBytes(home.filePath("config/Pellucid/Tickerly.conf"), "[General]\nNewUser=false\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", XDisplayEnvironment::Instance()->display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", home.path());
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(TICKERLY_BINARY), {"--data-dir", data.path()});
    ASSERT_TRUE(program.waitForStarted(5000));
    const auto cleanup = qScopeGuard([&] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    });

    QString id;
    ASSERT_TRUE(WaitFor(
        [&] {
            id = Tool("xdotool", {"search", "--name", "^Vantelo"}).section('\n', 0, 0).trimmed();
            return !id.isEmpty() && MapState(id) == "IsViewable";
        },
        15000));

    for (const QString& name : marketsim::FaultNames()) {
        SCOPED_TRACE(name.toStdString());
        QList<marketsim::Fault> faults;
        QString error;
        ASSERT_TRUE(marketsim::ParseFaults(name, faults, error));
        market.faults().set(faults);
        QThread::msleep(2500); // two quote cycles meet the fault
        Tool("xdotool", {"key", "alt+z"});
        EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsUnMapped"; }, 1000)) << "Alt+Z hides within 1 s";
        Tool("xdotool", {"key", "alt+z"});
        EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsViewable"; }, 1000)) << "Alt+Z shows within 1 s";
    }

    // The last fault is still on: a request may be in the middle of it.
    Tool("xdotool", {"key", "alt+q"});
    EXPECT_TRUE(program.waitForFinished(2000)) << "Alt+Q ends the program within 2 s";
    market.stop();

    const QByteArray watchList = ReadBytes(data.filePath("SelfStock.ini"));
    EXPECT_TRUE(watchList.contains("sh600030,") && watchList.contains("sz000001,"))
        << watchList.toStdString();
    const QByteArray configAfter = ReadBytes(data.filePath("config.ini"));
    EXPECT_TRUE(configAfter.startsWith("[LastInfo]\nRefreshInterval=1\n")) << configAfter.toStdString();
    EXPECT_TRUE(configAfter.contains("Default=" + base));
    EXPECT_LT(QFileInfo(data.filePath("log.txt")).size(), 1024 * 1024);
}
