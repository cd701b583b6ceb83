// The built program on a real X display: start-up trace, first quotes on the
// screen, Alt+Q, what a second start finds, and a run killed mid-cycle.
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"
#include "support/XDisplayEnvironment.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <signal.h>

namespace {
// What the windows of a run are called.
const QString kMainTitle = QStringLiteral("Vantelo");
const QString kWelcomeTitle = QStringLiteral("欢迎新用户");
// The title row, the sector title and the simulated-data mark are above this line.
constexpr int kRowsTop = 45;

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString IniValue(const QString& file, const char* section, const char* key) {
    return IniReadString(file, QString::fromLatin1(section), QString::fromLatin1(key), QString());
}

// Text pixels in the rise and fall colours (red #FF5F5F, green #007F00 at
// the text alpha, over whatever the window's background turned into).
struct TQuoteColours {
    int rise = 0;
    int fall = 0;
};

TQuoteColours CountQuoteColours(const QImage& screen, const QRect& area) {
    TQuoteColours n;
    const QRect r = area.intersected(screen.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = screen.pixelColor(x, y);
            n.rise += c.red() - std::max(c.green(), c.blue()) >= 40;
            n.fall += c.green() - std::max(c.red(), c.blue()) >= 25;
        }
    return n;
}

class TickerlyE2E : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FData.isValid() && FConfigHome.isValid());
        FDir = FData.path() + QLatin1Char('/');
    }
    void TearDown() override {
        if (FRun.state() != QProcess::NotRunning) {
            FRun.kill();
            FRun.waitForFinished(3000);
        }
    }

    XDisplayEnvironment& X() { return *XDisplayEnvironment::Instance(); }
    QString File(const char* name) const { return FDir + QString::fromLatin1(name); }
    int Count(const QString& line) const { return int(FileLines(File("log.txt")).count(line)); }

    void Start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", X().display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        // The program's registry values live here, so every test is a new user.
        env.insert("XDG_CONFIG_HOME", FConfigHome.path());
        FRun.setProcessEnvironment(env);
        FRun.setProcessChannelMode(QProcess::ForwardedChannels);
        FRun.start(QStringLiteral(TICKERLY_BINARY), {QStringLiteral("--data-dir"), FData.path()});
        ASSERT_TRUE(FRun.waitForStarted(5000));
    }

    // The first visible window whose name matches, or an empty text.
    QString FindWindow(const QString& name) {
        QString id;
        ProcessEventsUntil(
            [&] {
                const auto out = X().run("xdotool", {"search", "--onlyvisible", "--name", name});
                id = out ? out->section(QLatin1Char('\n'), 0, 0).trimmed() : QString();
                return !id.isEmpty();
            },
            15000, 50);
        return id;
    }

    QRect WindowRect(const QString& id) {
        const QString shell = X().run("xdotool", {"getwindowgeometry", "--shell", id}).value_or(QString());
        const auto value = [&](const char* key) {
            const QRegularExpression re(QStringLiteral("^%1=(\\d+)$").arg(QLatin1String(key)),
                                        QRegularExpression::MultilineOption);
            return re.match(shell).captured(1).toInt();
        };
        return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
    }

    void Keys(const QString& window, const QStringList& keys) {
        X().run("xdotool", {"windowactivate", "--sync", window});
        for (const QString& key : keys)
            ASSERT_TRUE(X().run("xdotool", {"key", "--clearmodifiers", key})) << key.toStdString();
    }

    // Waits until the rows of the main window show quotes in rise or fall colours.
    TQuoteColours WaitForQuotesOnScreen(const QString& window) {
        TQuoteColours seen;
        ProcessEventsUntil(
            [&] {
                const QRect r = WindowRect(window);
                seen = CountQuoteColours(X().screenshot(), r.adjusted(0, kRowsTop, 0, 0));
                return seen.rise + seen.fall >= 100;
            },
            15000, 50);
        return seen;
    }

    void ExitWithAltQ() {
        ASSERT_TRUE(X().run("xdotool", {"key", "alt+q"}));
        ASSERT_TRUE(FRun.waitForFinished(5000)) << "Alt+Q must end the program within a few seconds";
        EXPECT_EQ(FRun.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(FRun.exitCode(), 0);
    }

    QTemporaryDir FData;
    QTemporaryDir FConfigHome;
    QString FDir;
    QProcess FRun;
};
} // namespace

TEST_F(TickerlyE2E, StartsShowsQuotesEndsOnAltQAndKeepsWhatItSaved) {
    REQUIRE_X_DISPLAY();

    // ---- a first start in an empty folder, with no [Hosts]: the simulator serves
    Start();
    const QString welcome = FindWindow(kWelcomeTitle);
    ASSERT_FALSE(welcome.isEmpty()) << "a new user is welcomed with the hot-key help";
    Keys(welcome, {"Escape"});
    ASSERT_TRUE(ProcessEventsUntil([&] { return Count("AfterCreateForm") == 1; }, 15000, 50));
    EXPECT_TRUE(InOrder(FileLines(File("log.txt")),
                        {"---------------------", "BeforCreateForm", "GetCurDate1", "GetTradeDate1",
                         "BeforCreateForm1", "BeforCreateForm2", "BeforCreateForm3", "BeforCreateForm4",
                         "GetRR1", "BeforCreateForm5", "BeforCreateForm6", "FMain", "FErrorMsg",
                         "FAddSelfStock", "FThreshold", "FMsgLst", "AfterCreateForm"}))
        << FileLines(File("log.txt")).join('\n').toStdString();

    const QString main = FindWindow(kMainTitle);
    ASSERT_FALSE(main.isEmpty());
    // A first start shows its sector collapsed: open it, select a row and delete it.
    Keys(main, {"ctrl+e", "Down", "Delete"});
    const TQuoteColours first = WaitForQuotesOnScreen(main);
    EXPECT_GE(first.rise + first.fall, 100) << "rise " << first.rise << ", fall " << first.fall;
    ExitWithAltQ();

    EXPECT_FALSE(IniValue(File("config.ini"), "LastInfo", "FMain_Left").isEmpty());
    EXPECT_FALSE(IniValue(File("config.ini"), "LastInfo", "FMain_Top").isEmpty());
    EXPECT_EQ(IniValue(File("config.ini"), "set", "BKExpand"), QStringLiteral("我的板块,-1;"));
    const QByteArray watchList = FileBytes(File("SelfStock.ini"));
    EXPECT_EQ(QString::fromUtf8(watchList).count(QStringLiteral(",我的板块")), 13) << watchList.toStdString();

    // ---- a second start: the list and its open sector are as they were left
    Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Count("AfterCreateForm") == 2; }, 15000, 50));
    const QString again = FindWindow(kMainTitle);
    ASSERT_FALSE(again.isEmpty());
    const TQuoteColours second = WaitForQuotesOnScreen(again);
    EXPECT_GE(second.rise + second.fall, 100) << "the sector opens as it was left";
    ExitWithAltQ();
    EXPECT_EQ(FileBytes(File("SelfStock.ini")), watchList);

    // ---- a run killed while its cycles run loses nothing that was saved
    ASSERT_TRUE(IniWriteInteger(File("config.ini"), "LastInfo", "RefreshInterval", 1));
    const char* const files[] = {"config.ini", "SelfStock.ini", "StockInfo.ini", "RRLst.ini"};
    QList<QByteArray> saved;
    for (const char* f : files)
        saved.append(FileBytes(File(f)));
    Start();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Count("AfterCreateForm") == 3; }, 15000, 50));
    ASSERT_FALSE(FindWindow(kMainTitle).isEmpty());
    QThread::msleep(1500);
    ::kill(pid_t(FRun.processId()), SIGKILL);
    ASSERT_TRUE(FRun.waitForFinished(5000));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FileBytes(File(files[i])), saved[i]) << files[i];
    EXPECT_TRUE(QDir(FData.path()).entryList({"*.tmp", "*.new", "*~"}, QDir::Files).isEmpty());
}

TEST_F(TickerlyE2E, TerminateEndsThroughTheNormalShutDown) {
    REQUIRE_X_DISPLAY();

    // ---- while the welcome window of a new user runs its own loop
    Start();
    ASSERT_FALSE(FindWindow(kWelcomeTitle).isEmpty());
    ::kill(pid_t(FRun.processId()), SIGTERM);
    ASSERT_TRUE(FRun.waitForFinished(10000)) << "SIGTERM must end the program within a few seconds";
    EXPECT_EQ(FRun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FRun.exitCode(), 0);
    EXPECT_FALSE(IniValue(File("config.ini"), "LastInfo", "FMain_Left").isEmpty()) << "positions are saved";

    // ---- while the cycles run
    ASSERT_TRUE(IniWriteInteger(File("config.ini"), "LastInfo", "RefreshInterval", 1));
    ASSERT_TRUE(IniWriteInteger(File("config.ini"), "LastInfo", "FMain_Left", 321));
    Start();
    const QString welcome = FindWindow(kWelcomeTitle);
    if (!welcome.isEmpty())
        Keys(welcome, {"Escape"});
    const QString main = FindWindow(kMainTitle);
    ASSERT_FALSE(main.isEmpty());
    X().run("xdotool", {"windowmove", "--sync", main, "150", "120"});
    QThread::msleep(1500);
    ::kill(pid_t(FRun.processId()), SIGTERM);
    ASSERT_TRUE(FRun.waitForFinished(10000));
    EXPECT_EQ(FRun.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FRun.exitCode(), 0);
    EXPECT_NE(IniValue(File("config.ini"), "LastInfo", "FMain_Left"), QStringLiteral("321"))
        << "the moved window's position is saved";
    EXPECT_TRUE(QDir(FData.path()).entryList({"*.tmp", "*.new", "*~"}, QDir::Files).isEmpty());
}
