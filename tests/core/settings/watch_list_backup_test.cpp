/*
 * Tests exporting and importing the watch list through a text file. Dialogs replaces the info and
 * yes/no dialogs: it records every text shown or asked and answers questions with a preset value.
 * Export writes a [set] section with a Stocks key and reports success or failure. Import asks
 * before overwriting, replaces only Stocks in SelfStock.ini and leaves the other keys there as
 * they were.
 */
#include "core/settings/WatchListBackup.h"

#include "SettingsTestFiles.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
// The returned callbacks capture this, so a Dialogs must outlive every call that uses them.
struct Dialogs {
    QStringList shown;
    QStringList asked;
    bool answer = true;
    InfoMessage info() {
        return [this](const QString& text) { shown.append(text); };
    }
    YesNoQuestion ask() {
        return [this](const QString& text) {
            asked.append(text);
            return answer;
        };
    }
};

const QString kStocks = QStringLiteral("sh600519,白酒;sz000725,我的板块;");
} // namespace

TEST(WatchListBackup, ExportWritesSetStocksAndSaysWhetherItWorked) {
    ScopedDataDir data;
    Dialogs dialogs;
    EXPECT_TRUE(ExportWatchList(data.file("backup.txt"), kStocks, dialogs.info()));
    // The exported file is exactly one section line and one Stocks line, each ending in a bare
    // newline.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(data.file("backup.txt"))), "[set]\nStocks=" + kStocks + "\n");
    // A plain file named "plain" makes "plain/backup.txt" impossible to create, so the second
    // export returns false and shows a different message.
    WriteBytes(data.file("plain"), "x");
    EXPECT_FALSE(ExportWatchList(data.file("plain/backup.txt"), kStocks, dialogs.info()));
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0], QStringLiteral("已成功备份自选股"));
    EXPECT_NE(dialogs.shown[1], QStringLiteral("已成功备份自选股"));
}

TEST(WatchListBackup, ImportReplacesTheWatchListOnlyAfterConfirmation) {
    ScopedDataDir data;
    const QString self = data.file("SelfStock.ini");
    WriteBytes(self, "[set]\nBK=a;\nStocks=sh600000,a;\n");
    WriteBytes(data.file("empty.txt"), "[set]\nStocks=\n");
    // The backup is GBK-encoded, uses the section name "Set" and ends lines with CRLF, so import
    // has to accept that encoding, a differently cased section and those line ends.
    WriteBytes(data.file("backup.txt"), Gbk("[Set]\r\nStocks=" + kStocks + "\r\n"));

    struct Case {
        const char* file;
        bool answer;
        QStringList shown;
        int asked;
        QString stocksAfter;
    };
    // The rows run in order against the same SelfStock.ini. A missing or empty backup shows a
    // message without asking, a "no" answer leaves the stocks untouched, and only the last row
    // replaces them.
    const Case cases[] = {
        {"missing.txt", true, {QStringLiteral("备份文件中不存在自选股")}, 0, "sh600000,a;"},
        {"empty.txt", true, {QStringLiteral("备份文件中不存在自选股")}, 0, "sh600000,a;"},
        {"backup.txt", false, {}, 1, "sh600000,a;"},
        {"backup.txt", true, {QStringLiteral("要重新打开软件才生效")}, 1, kStocks},
    };
    for (const Case& c : cases) {
        Dialogs dialogs;
        dialogs.answer = c.answer;
        ImportWatchList(data.file(c.file), dialogs.info(), dialogs.ask());
        EXPECT_EQ(dialogs.shown, c.shown) << c.file;
        EXPECT_EQ(dialogs.asked.size(), c.asked) << c.file;
        if (c.asked) {
            EXPECT_EQ(dialogs.asked[0], QStringLiteral("导入后会覆盖现有的自选股，是否导入"));
        }
        EXPECT_EQ(IniReadString(self, "set", "Stocks", ""), c.stocksAfter) << c.file;
    }
    // BK was present before the import and must survive it.
    EXPECT_EQ(IniReadString(self, "set", "BK", ""), "a;"); // sectors are not imported
}
