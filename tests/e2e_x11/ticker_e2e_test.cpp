// The built program on a real X display: its window, its global hot keys and
// its exit, with the simulated market serving the quotes.
#include "support/XDisplayEnvironment.h"
#include "support/x11/OtherXClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

namespace {
// In the X protocol, Mod1 is bit 3 of the modifier mask, and Latin-1 keysyms equal their character
// codes.
constexpr unsigned kMod1 = 8;       // Alt
constexpr unsigned kKeysymD = 0x64; // 'd'

// Polls every 50 ms and checks the condition once more before the first timeout test, so an
// already true condition returns at once.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QString ReadFile(const QString& name) {
    QFile file(name);
    // An unreadable or missing file yields an empty string, so contains() checks on it simply
    // fail.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class TickerE2ETest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip from SetUp also skips the test body, so no test starts the program without a
        // display.
        REQUIRE_X_DISPLAY();
        ASSERT_TRUE(FData.isValid());
        // No [Hosts]: the program serves itself from the simulated market.
        QFile config(FData.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // The data folder holds no [Hosts] section, and the window is placed at 200,150; the first
        // test checks that position on screen and again in the file after exit.
        config.write("[LastInfo]\nRefreshInterval=1\nFMain_Left=200\nFMain_Top=150\n");
    }

    // Kills a program that a failed assertion left running, so it cannot hold its hot keys into
    // the next test.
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
        // The per-user stores stay inside the test's folder.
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
        // TICKERLY_BINARY is a compile-time definition holding the path of the built program.
        FProgram.start(QStringLiteral(TICKERLY_BINARY), {QStringLiteral("--data-dir"), FData.path()});
        ASSERT_TRUE(FProgram.waitForStarted(5000));
    }

    QString Tool(const QString& program, const QStringList& args, bool* ok = nullptr) {
        const std::optional<QString> output = XDisplayEnvironment::Instance()->run(program, args);
        if (ok)
            *ok = output.has_value();
        return output.value_or(QString());
    }

    // The id of the ticker's window, found by its title; empty until it exists.
    QString MainWindowId() {
        const QStringList ids =
            Tool(QStringLiteral("xdotool"), {"search", "--name", "^Vantelo"}).split('\n', Qt::SkipEmptyParts);
        return ids.isEmpty() ? QString() : ids.first();
    }

    QString MapState(const QString& id) {
        const QString info = Tool(QStringLiteral("xwininfo"), {"-id", id});
        const qsizetype at = info.indexOf(QStringLiteral("Map State: "));
        // Skips the 11 characters of "Map State: ", so a line "Map State: IsViewable" yields
        // "IsViewable".
        return at < 0 ? QString() : info.mid(at + 11).section('\n', 0, 0).trimmed();
    }

    void PressKeys(const QString& keys) {
        bool ok = false;
        Tool(QStringLiteral("xdotool"), {"key", keys}, &ok);
        ASSERT_TRUE(ok) << keys.toStdString();
    }

    QString WaitForMainWindow() {
        QString id;
        // Stores each search result in id before checking it. If the wait runs out, the last id
        // found is returned whether or not it is viewable.
        WaitFor([&] { return !(id = MainWindowId()).isEmpty() && MapState(id) == "IsViewable"; }, 15000);
        return id;
    }

    void ExitWithAltQ() {
        PressKeys(QStringLiteral("alt+q"));
        // Also checks a normal exit with code 0, not just that the process ended.
        ASSERT_TRUE(FProgram.waitForFinished(5000)) << "Alt+Q ends the program within a few seconds";
        EXPECT_EQ(FProgram.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(FProgram.exitCode(), 0);
    }

    QTemporaryDir FData;
    QTemporaryDir FHome;
    QProcess FProgram;
};
} // namespace

TEST_F(TickerE2ETest, AltZTogglesTheWindowAndAltQEndsTheProgram) {
    Start();
    const QString id = WaitForMainWindow();
    ASSERT_FALSE(id.isEmpty()) << "the main window appears";
    const QString title = Tool(QStringLiteral("xdotool"), {"getwindowname", id}).trimmed();
    EXPECT_EQ(title, QStringLiteral("Vantelo — 模拟行情")) << "the window says the quotes are simulated";
    const QString geometry = Tool(QStringLiteral("xdotool"), {"getwindowgeometry", id});
    // xdotool prints the position in the form "Position: X,Y".
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 200,150"))) << geometry.toStdString();

    PressKeys(QStringLiteral("alt+z"));
    EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsUnMapped"; }, 5000)) << "Alt+Z hides";
    PressKeys(QStringLiteral("alt+z"));
    EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsViewable"; }, 5000)) << "Alt+Z shows again";

    ExitWithAltQ();
    // Read after exit so that the program's final writes are included.
    const QString config = ReadFile(FData.filePath(QStringLiteral("config.ini")));
    EXPECT_TRUE(config.contains(QStringLiteral("FMain_Left=200"))) << config.toStdString();
    // The key was absent from the config written in SetUp, so finding it shows the exit path saved
    // the grid state.
    EXPECT_TRUE(config.contains(QStringLiteral("BKExpand="))) << "the grid wrote its state at exit";
}

TEST_F(TickerE2ETest, KeyHeldByAnotherProgramIsReported) {
    // The other client grabs Alt+D before Start, so the program finds the combination already held
    // when it registers its keys.
    OtherXClient other(XDisplayEnvironment::Instance()->display());
    ASSERT_TRUE(other.grab(kKeysymD, kMod1)) << "the other client takes Alt+D first";
    Start();
    ASSERT_FALSE(WaitForMainWindow().isEmpty());

    const QString log = FData.filePath(QStringLiteral("log.txt"));
    // The program may write the log line some time after the window appears, hence the polling.
    EXPECT_TRUE(WaitFor([&] { return ReadFile(log).contains("Alt+D (hkHideAll)"); }, 5000))
        << ReadFile(log).toStdString();
    EXPECT_TRUE(ReadFile(log).contains("taken by another program"));
    EXPECT_TRUE(WaitFor(
        [&] {
            // The title is anchored at both ends, so only a window with exactly this name counts.
            return !Tool(QStringLiteral("xdotool"), {"search", "--name", "^提示信息$"}).isEmpty();
        },
        5000))
        << "the user is told once, in a message box";

    ExitWithAltQ();
    // At exit the run-log lines of the session follow the start-up trace.
    EXPECT_TRUE(ReadFile(log).contains("TFMain.RegisterHotKeys     Alt+D (hkHideAll)"));
}

TEST_F(TickerE2ETest, AltSTogglesTheOverallViewAndAltDHidesIt) {
    Start();
    ASSERT_FALSE(WaitForMainWindow().isEmpty());
    // Looks up the overall view's window by its exact title, returning the first match or an empty
    // string.
    const auto overview = [&] {
        const QStringList ids = Tool(QStringLiteral("xdotool"), {"search", "--name", "^全景信息$"})
                                    .split('\n', Qt::SkipEmptyParts);
        return ids.isEmpty() ? QString() : ids.first();
    };
    PressKeys(QStringLiteral("alt+s"));
    QString id;
    // The id found here is reused for the later checks; the same window is expected to be shown
    // and hidden each time.
    EXPECT_TRUE(WaitFor([&] { return !(id = overview()).isEmpty() && MapState(id) == "IsViewable"; }, 5000))
        << "Alt+S shows the overall view";
    PressKeys(QStringLiteral("alt+s"));
    EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsUnMapped"; }, 5000)) << "Alt+S hides it again";
    PressKeys(QStringLiteral("alt+s"));
    // A hard assertion here, because the Alt+D check below needs the view shown first.
    ASSERT_TRUE(WaitFor([&] { return MapState(id) == "IsViewable"; }, 5000));
    PressKeys(QStringLiteral("alt+d"));
    // Alt+D, the hide-everything key, must unmap this view as well.
    EXPECT_TRUE(WaitFor([&] { return MapState(id) == "IsUnMapped"; }, 5000)) << "hide-everything hides it";
    ExitWithAltQ();
}
