// The built program on a real X display: Alt+X shows the quote detail window
// for the grid's security, the window repaints with the next quote cycle's
// values, and Alt+X hides it again. The simulated market serves the quotes.
#include "support/XDisplayEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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
        QThread::msleep(100);
    }
    return true;
}

int ColourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

class DetailE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(FData.isValid() && FHome.isValid());
        // No [Hosts]: the program serves itself from the simulated market,
        // whose prices move every second; a quote cycle every second.
        QFile config(FData.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[LastInfo]\nRefreshInterval=1\nFMain_Left=100\nFMain_Top=100\n"
                     "FDetailInfo_Left=700\nFDetailInfo_Top=100\n");
    }

    void TearDown() override {
        if (FProgram.state() != QProcess::NotRunning) {
            FProgram.kill();
            FProgram.waitForFinished(5000);
        }
    }

    void Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), XDisplayEnvironment::Instance()->display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), FHome.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), FHome.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), FHome.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), FHome.path());
        // A returning user: a new one is first welcomed by a modal help window.
        QDir().mkpath(FHome.filePath(QStringLiteral("config/Pellucid")));
        QFile store(FHome.filePath(QStringLiteral("config/Pellucid/Tickerly.conf")));
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        store.write("[General]\nNewUser=false\n");
        store.close();
        FProgram.setProcessEnvironment(env);
        FProgram.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        FProgram.start(QStringLiteral(TICKERLY_BINARY), {QStringLiteral("--data-dir"), FData.path()});
        ASSERT_TRUE(FProgram.waitForStarted(5000));
    }

    QString Tool(const QStringList& args) {
        return XDisplayEnvironment::Instance()->run(QStringLiteral("xdotool"), args).value_or(QString());
    }

    // The first window whose title matches, empty while there is none.
    QString WindowNamed(const QString& pattern) {
        const QStringList ids = Tool({"search", "--name", pattern}).split('\n', Qt::SkipEmptyParts);
        return ids.isEmpty() ? QString() : ids.first();
    }

    QString MapState(const QString& id) {
        const QString info =
            XDisplayEnvironment::Instance()->run(QStringLiteral("xwininfo"), {"-id", id}).value_or(QString());
        const qsizetype at = info.indexOf(QStringLiteral("Map State: "));
        return at < 0 ? QString() : info.mid(at + 11).section('\n', 0, 0).trimmed();
    }

    QString WaitForViewable(const QString& pattern) {
        QString id;
        WaitFor([&] { return !(id = WindowNamed(pattern)).isEmpty() && MapState(id) == "IsViewable"; },
                15000);
        return id;
    }

    // The window's area on the screen, as the X server has it.
    QRect Geometry(const QString& id) {
        const QString info = Tool({"getwindowgeometry", id});
        const auto position = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+)")).match(info);
        const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(info);
        if (!position.hasMatch() || !size.hasMatch())
            return {};
        return {position.captured(1).toInt(), position.captured(2).toInt(), size.captured(1).toInt(),
                size.captured(2).toInt()};
    }

    QImage Grab(const QRect& area) { return XDisplayEnvironment::Instance()->screenshot().copy(area); }

    void Press(const QString& keys) {
        ASSERT_TRUE(XDisplayEnvironment::Instance()->run("xdotool", {"key", keys}));
    }

    QTemporaryDir FData;
    QTemporaryDir FHome;
    QProcess FProgram;
};
} // namespace

TEST_F(DetailE2ETest, AltXShowsTheDetailWindowWhichFollowsTheQuoteCycle) {
    Start();
    ASSERT_FALSE(WaitForViewable(QStringLiteral("^Vantelo")).isEmpty()) << "the main window appears";

    Press(QStringLiteral("alt+x"));
    const QString id = WaitForViewable(QStringLiteral("^FDetailInfo$"));
    ASSERT_FALSE(id.isEmpty()) << "Alt+X shows the detail window";
    const QRect area = Geometry(id);
    ASSERT_GT(area.width(), 50);
    ASSERT_GT(area.height(), 100);
    EXPECT_EQ(area.topLeft(), QPoint(700, 100)) << "at its remembered place";

    // Drawn: the grid's security with its figures, not an empty background.
    QImage first;
    ASSERT_TRUE(WaitFor([&] { return ColourCount(first = Grab(area)) > 8; }, 10000))
        << "the window paints its blocks";
    // The simulated prices and trades move every second; a later cycle repaints.
    QImage later;
    EXPECT_TRUE(WaitFor([&] { return (later = Grab(area)) != first && ColourCount(later) > 8; }, 20000))
        << "the window shows the next cycle's values";

    Press(QStringLiteral("alt+x"));
    EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsUnMapped"; }, 5000)) << "Alt+X hides it again";

    Press(QStringLiteral("alt+q"));
    ASSERT_TRUE(FProgram.waitForFinished(10000)) << "Alt+Q ends the program";
    EXPECT_EQ(FProgram.exitCode(), 0);
}
