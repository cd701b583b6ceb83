// The built ticker on a real X display against a market that misbehaves in
// every way the fault injector knows: the window must keep answering its hot
// keys, the rows must keep their last values, the files must stay whole, and
// Alt+Q must still end the program.
#include "marketsim/FaultInjector.h"
#include "marketsim/MarketModel.h"
#include "marketsim/MarketSimServer.h"
#include "support/XDisplayEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <memory>
#include <xcb/xcb.h>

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

// The window's pixels as the X server holds them, read by a client of the
// test's own; empty when the window cannot be read.
QByteArray WindowPixels(const QString& id) {
    const QByteArray display = XDisplayEnvironment::Instance()->display().toLatin1();
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> c(
        xcb_connect(display.constData(), nullptr), xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return {};
    const xcb_window_t window = id.toUInt();
    std::unique_ptr<xcb_get_geometry_reply_t, void (*)(void*)> geometry(
        xcb_get_geometry_reply(c.get(), xcb_get_geometry(c.get(), window), nullptr), std::free);
    if (!geometry)
        return {};
    std::unique_ptr<xcb_get_image_reply_t, void (*)(void*)> image(
        xcb_get_image_reply(c.get(),
                            xcb_get_image(c.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                          geometry->height, ~0u),
                            nullptr),
        std::free);
    if (!image)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xcb_get_image_data(image.get())),
                      xcb_get_image_data_length(image.get()));
}

// Waits until the window looks the same twice, a quote cycle and more apart.
QByteArray SettledPixels(const QString& id) {
    QByteArray last = WindowPixels(id);
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(1500);
        const QByteArray now = WindowPixels(id);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

const QByteArray kWatchList = "[set]\nBK=\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n"
                              "Stocks=sh600030,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;"
                              "sz000001,\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n";

} // namespace

TEST(FaultE2E, TheTickerAnswersItsKeysThroughEveryFaultAndKeepsItsFiles) {
    REQUIRE_X_DISPLAY();
    // A market stopped at one moment answers every good request alike, so any
    // change of the window while a fault is on is the fault's doing.
    const QDateTime moment(QDate(2026, 12, 15), QTime(10, 30, 17));
    MarketSimServer market(std::make_shared<const MarketModel>([moment] { return moment; }));
    // No quote gets through until the window has been seen without any.
    market.faults().set({marketsim::Fault::Reset});
    ASSERT_TRUE(market.start(0));
    const QByteArray base = market.baseUrl().toUtf8();
    QTemporaryDir data;
    QTemporaryDir home;
    // The sector open, so that its rows, and their values, are on the window.
    const QByteArray config =
        "[LastInfo]\nRefreshInterval=1\nFMain_Left=200\nFMain_Top=150\n[Hosts]\nDefault=" + base +
        "\n[set]\nBKExpand=\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97,-1;\n";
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

    const QByteArray withoutQuotes = SettledPixels(id);
    ASSERT_FALSE(withoutQuotes.isEmpty());
    market.faults().set({});
    ASSERT_TRUE(WaitFor([&] { return WindowPixels(id) != withoutQuotes; }, 10000)) << "the quotes arrive";
    const QByteArray withQuotes = SettledPixels(id);

    for (const QString& name : marketsim::FaultNames()) {
        SCOPED_TRACE(name.toStdString());
        QList<marketsim::Fault> faults;
        QString error;
        ASSERT_TRUE(marketsim::ParseFaults(name, faults, error));
        market.faults().set(faults);
        QThread::msleep(2500); // two quote cycles meet the fault
        EXPECT_TRUE(WindowPixels(id) == withQuotes) << "the rows keep their last values";
        Tool("xdotool", {"key", "alt+z"});
        EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsUnMapped"; }, 1000)) << "Alt+Z hides within 1 s";
        Tool("xdotool", {"key", "alt+z"});
        EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsViewable"; }, 1000)) << "Alt+Z shows within 1 s";
        EXPECT_TRUE(WaitFor([&] { return WindowPixels(id) == withQuotes; }, 1000)) << "shown again as it was";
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
