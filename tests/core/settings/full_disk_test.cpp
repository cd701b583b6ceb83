/*
 * Runs four writers in a forked child on a nearly full tmpfs: one INI key, several INI keys, the
 * RR list and a JSON property file. The child sends each fault it finds to the parent as a line on
 * a pipe. The parent fails on any line or on a nonzero exit, skips the test when the mount is not
 * allowed, and then checks that log.txt names every file.
 */
#include "core/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/settings/JsonObjectFile.h"
#include "core/settings/RRList.h"

#include "SettingsTestFiles.h"

#include <QDir>
#include <QObject>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Every writer of the user's files meets a file system with no space left:
// each must report the failure and leave the old file exactly as it was.
// The small file system is a tmpfs mounted in a private mount namespace of a
// child process, so nothing outside the test sees it.

namespace {

// Its values differ from the original Para.ini content (250 against 100, and a different title),
// so a write that got through would show as a changed file.
class TChartPara : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ShowDays MEMBER FShowDays)
    Q_PROPERTY(QString Title MEMBER FTitle)

public:
    int FShowDays = 250;
    QString FTitle = QStringLiteral("日线");
};

// Exit code the child returns when it cannot set up the tmpfs, so the parent can skip instead of
// failing.
constexpr int kCannotMount = 77;

struct WriterCase {
    const char* file;
    QByteArray original;
    // Performs one write on the given path and returns the success that the writer reports.
    std::function<bool(const QString& file)> write;
};

// Called in both the child and the parent; the parent uses only the file names, to check the log.
QList<WriterCase> WriterCases() {
    return {
        {"config.ini", "[LastInfo]\nSoftName=Vantelo\nForeAlpha=100\nBackAlpha=20\nFont=Arial\n",
         [](const QString& file) { return IniWriteString(file, "LastInfo", "ForeAlpha", "90"); }},
        {"SelfStock.ini", "[set]\nBK=我的板块;\nStocks=sh600030,我的板块;\n",
         [](const QString& file) {
             return IniWriteStrings(file, "set",
                                    {{"BK", "我的板块;新板块;"}, {"Stocks", "sz000001,新板块;"}});
         }},
        {"RRLst.ini", "SH600030\nSZ000001\n",
         [](const QString& file) {
             return SaveRRListFile(file, {"SH600000", "SH600030", "SZ000001"});
         }},
        {"Para.ini", R"({"ShowDays":100,"Title":"K"})",
         [](const QString& file) {
             TChartPara para;
             return SaveObjectToJsonFile(&para, file);
         }},
    };
}

// Fills the file system until a write fails for want of space.
bool FillUp(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + "/filler").constData(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'x');
    // Blocks of 4096 bytes are written until write stops returning a positive count; only a stop
    // with ENOSPC counts as full, and any other error makes the fill fail.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Runs in the child; each line written to `out` is one fault.
int CheckWritersOnFullDisk(const QString& folder, int out) {
    const auto fault = [out](const QString& text) {
        const QByteArray line = text.toUtf8() + '\n';
        [[maybe_unused]] const ssize_t n = ::write(out, line.constData(), size_t(line.size()));
    };
    // unshare gives the child its own mount namespace. Remounting / as recursively private keeps
    // the new mount from reaching the parent's namespace, and the 64k tmpfs then covers folder for
    // this child only.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0) {
        fault(QStringLiteral("cannot mount a small tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return kCannotMount;
    }
    // The originals are written before filling, so each file exists with known bytes when space
    // runs out.
    const QList<WriterCase> cases = WriterCases();
    for (const WriterCase& c : cases)
        WriteBytes(folder + '/' + c.file, c.original);
    if (!FillUp(folder)) {
        fault(QStringLiteral("the tmpfs did not fill up"));
        return 1;
    }
    // Both checks run for every writer, so one writer's fault does not hide another's.
    for (const WriterCase& c : cases) {
        const QString file = folder + '/' + c.file;
        if (c.write(file))
            fault(QStringLiteral("%1: the write claimed success").arg(c.file));
        const QByteArray now = ReadBytes(file);
        if (now != c.original)
            fault(QStringLiteral("%1: now holds %2 bytes: %3").arg(c.file).arg(now.size()).arg(now));
    }
    // Only the four originals and the filler may remain. sort() compares case-sensitively, so the
    // capitalised names come before config.ini.
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    if (left != QStringList({"Para.ini", "RRLst.ini", "SelfStock.ini", "config.ini", "filler"}))
        fault(QStringLiteral("files left behind: ") + left.join(' '));
    return 0;
}

} // namespace

TEST(FullDisk, EveryWriterKeepsTheOldFileAndReportsTheFailure) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("small");
    ASSERT_TRUE(QDir().mkpath(folder));
    SetAppPath(dir.path()); // log.txt stays on the roomy file system
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // The child leaves through _exit, so the copy of the test process never returns into gtest.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::_exit(CheckWritersOnFullDisk(folder, pipeEnds[1]));
    }
    ::close(pipeEnds[1]);
    QByteArray faults;
    char buffer[4096];
    // The read ends at end of file only because the parent closed its own write end; the child's
    // end closes when it exits.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        faults.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount)
        GTEST_SKIP() << "needs a private mount namespace (root or user namespaces): " << faults.toStdString();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.toStdString();

    // log.txt lies outside the tmpfs, on the parent's file system, so what the writers logged from
    // inside the child is visible here.
    const QString log = QString::fromUtf8(ReadBytes(dir.filePath("log.txt")));
    for (const WriterCase& c : WriterCases())
        EXPECT_TRUE(log.contains(QLatin1String(c.file))) << c.file << " not in the run log:\n"
                                                         << log.toStdString();
}

#include "full_disk_test.moc"
