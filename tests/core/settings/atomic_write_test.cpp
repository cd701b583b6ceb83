#include "core/settings/IniFile.h"

#include "SettingsTestFiles.h"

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
