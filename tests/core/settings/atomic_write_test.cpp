#include "core/settings/AtomicFile.h"
#include "core/settings/IniFile.h"

#include "SettingsTestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace {
QString Repeated(const QString& entry, int times) {
    QString s;
    for (int i = 0; i < times; ++i)
        s += entry;
    return s;
}

// Identity, size and time stamp: changes with every write, in place or by replacement.
std::tuple<ino_t, off_t, long, long> StampOf(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return {};
    return {st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
}

// Runs in the forked child: rewrites the watch list until killed.
[[noreturn]] void RewriteForever(const QString& file, const QString& a, const QString& b) {
    for (int i = 0;; ++i)
        IniWriteString(file, "set", "Stocks", i % 2 ? a : b);
}

// Waits until the writer has replaced the file `count` times (bounded, so a stuck writer fails the test).
bool SawReplacements(const QString& file, int count) {
    auto last = StampOf(file);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (count > 0 && std::chrono::steady_clock::now() < deadline) {
        const auto now = StampOf(file);
        if (now != last) {
            last = now;
            --count;
        }
        std::this_thread::yield();
    }
    return count == 0;
}
} // namespace

TEST(IniAtomicWrite, WriterKilledMidRewriteLeavesOneCompleteVersion) {
    QTemporaryDir dir;
    const QString file = dir.filePath("SelfStock.ini");
    const QString a = Repeated(QStringLiteral("sh600000,板块甲;"), 20000);
    const QString b = Repeated(QStringLiteral("sz000001,板块乙;"), 21000);
    WriteBytes(file, QStringLiteral("; 自选股\n[set]\nBK=板块甲;板块乙;\nStocks=%1\n").arg(a).toUtf8());

    for (int round = 0; round < 4; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            RewriteForever(file, a, b);
        const bool sawWrites = SawReplacements(file, 2 + round);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(sawWrites);

        const QString stocks = IniReadString(file, "set", "Stocks", "");
        EXPECT_TRUE(stocks == a || stocks == b)
            << "round " << round << ": " << stocks.size() << " characters";
        EXPECT_EQ(IniReadString(file, "set", "BK", ""), QStringLiteral("板块甲;板块乙;"));
        EXPECT_TRUE(QString::fromUtf8(ReadBytes(file)).startsWith(QStringLiteral("; 自选股\n[set]\n")));
    }
}

// A target that is not a regular file, reached directly or through a link,
// is refused and stays what it was; a link to a regular file is followed and
// stays a link.
TEST(AtomicWrite, RefusesATargetThatIsNoRegularFile) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString regular = dir.filePath("regular.txt");
    {
        QFile f(regular);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    struct Case {
        const char* name;
        QString target; // what the link points at; the name itself when empty
        bool written;
    };
    const Case cases[] = {
        {"fifo", {}, false},
        {"link-to-fifo", fifo, false},
        {"folder", {}, false},
        {"link-to-folder", folder, false},
        {"link-to-regular", regular, true},
        {"new.txt", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        if (!c.target.isEmpty()) {
            ASSERT_TRUE(QFile::link(c.target, path));
        }
        const QString reached = c.target.isEmpty() ? path : c.target;
        const bool wasFifo =
            QFileInfo(reached).exists() && !QFileInfo(reached).isFile() && !QFileInfo(reached).isDir();
        QString error;
        EXPECT_EQ(WriteFileAtomically(path, "new", error), c.written) << error.toStdString();
        EXPECT_EQ(QFileInfo(path).isSymLink(), !c.target.isEmpty());
        if (c.written) {
            QFile f(reached);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "new");
            continue;
        }
        EXPECT_FALSE(error.isEmpty());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(reached).constData(), &st), 0);
        EXPECT_TRUE(wasFifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
        EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp-*"}, QDir::AllEntries | QDir::Hidden).size(), 0);
    }
}
