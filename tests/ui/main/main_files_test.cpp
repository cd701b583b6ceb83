// Watch-list export and import from the main window, and the help document.
#include "MainTestSupport.h"

#include "core/grid/StockGridModel.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "ui/ticker/ExportFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {
// Returns empty bytes for a missing or unreadable file, so an absent file compares equal before
// and after.
QByteArray FileBytes(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class MainFilesTest : public MainWindowTest {};

// Only a trailing .txt counts, in any letter case. "backup.txt.old" and "backuptxt" still get the
// suffix added.
TEST(ExportFileName, AddsTxtUnlessPresentInAnyCase) {
    const std::pair<QString, QString> cases[] = {
        {"backup", "backup.txt"},
        {"backup.txt", "backup.txt"},
        {"backup.TXT", "backup.TXT"},
        {"backup.Txt", "backup.Txt"},
        {"backup.txt.old", "backup.txt.old.txt"},
        {"backuptxt", "backuptxt.txt"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(EnsureTxtSuffix(chosen), written) << chosen.toStdString();
}

TEST_F(MainFilesTest, ExportWritesTheGridsListUnderTheChosenNamePlusTxt) {
    auto main = NewMain();
    // The save dialog answers with a name lacking the suffix, so the file must appear with .txt
    // added and not under the bare name.
    FSaveName = FDir.file("my backup");
    main->ExportSelfStock();
    const QString written = FDir.file("my backup.txt");
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(FSaveName));
    // The exported file holds the grid's list under section "set", key "Stocks", the same place
    // the import reads from.
    EXPECT_EQ(IniReadString(written, "set", "Stocks", {}), main->GridModel()->GetBKSelfStock());
    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Text, QStringLiteral("已成功备份自选股"));
}

TEST_F(MainFilesTest, CancelledDialogsDoNothing) {
    auto main = NewMain();
    // With FSaveName and FOpenName left empty, both dialogs count as cancelled. No box may appear,
    // and the stored list must stay byte for byte the same.
    const QByteArray before = FileBytes(SelfStockIniFile());
    main->ExportSelfStock();
    main->ImportSelfStock();
    EXPECT_TRUE(FBoxes.Shown.isEmpty());
    EXPECT_EQ(FileBytes(SelfStockIniFile()), before);
}

TEST_F(MainFilesTest, ImportWithoutStocksSaysSoAndChangesNothing) {
    auto main = NewMain();
    FOpenName = FDir.file("other.txt");
    // The backup has a "set" section but no "Stocks" key, which must be rejected with an Info box.
    IniWriteString(FOpenName, "set", "BK", QStringLiteral("甲;"));
    const QByteArray before = FileBytes(SelfStockIniFile());
    const QString shown = main->GridModel()->GetBKSelfStock();

    main->ImportSelfStock();

    ASSERT_EQ(FBoxes.Shown.size(), 1);
    EXPECT_EQ(FBoxes.Shown[0].Kind, TMsgBoxKind::Info);
    EXPECT_EQ(FBoxes.Shown[0].Text, QStringLiteral("备份文件中不存在自选股"));
    EXPECT_EQ(FileBytes(SelfStockIniFile()), before);
    EXPECT_EQ(main->GridModel()->GetBKSelfStock(), shown);
}

TEST_F(MainFilesTest, ImportReplacesTheStoredListOnlyWhenConfirmed) {
    auto main = NewMain();
    FOpenName = FDir.file("backup.txt");
    const QString stocks = QStringLiteral("sh600000,甲;sz000001,乙");
    IniWriteString(FOpenName, "set", "Stocks", stocks);
    const QString shown = main->GridModel()->GetBKSelfStock();

    // The first import is declined, so the stored list must differ from the backup. The second is
    // accepted and must copy it exactly.
    FBoxes.Answer = false;
    main->ImportSelfStock();
    EXPECT_NE(IniReadString(SelfStockIniFile(), "set", "Stocks", {}), stocks);

    FBoxes.Answer = true;
    main->ImportSelfStock();
    EXPECT_EQ(IniReadString(SelfStockIniFile(), "set", "Stocks", {}), stocks);
    ASSERT_FALSE(FBoxes.Shown.isEmpty());
    EXPECT_EQ(FBoxes.Shown.last().Text, QStringLiteral("要重新打开软件才生效"));
    // The running grid keeps its old list; the imported one is stored only for the next start.
    EXPECT_EQ(main->GridModel()->GetBKSelfStock(), shown) << "the running grid waits for the next start";
}

// Through the menu item: once the import is in SelfStock.ini, the grid's own
// changes until the restart, and its save when it goes, leave it alone.
TEST_F(MainFilesTest, AnImportFromTheMenuIsNotWrittenOverByTheGrid) {
    auto main = NewMain();
    FOpenName = FDir.file("backup.txt");
    const QString stocks = QStringLiteral("sh600000,甲;sz000001,乙");
    IniWriteString(FOpenName, "set", "Stocks", stocks);
    QAction* import = nullptr;
    // The item is found by object name among all actions under the popup menu, sub-menus included.
    for (QAction* a : main->MainPopupMenu()->findChildren<QAction*>())
        if (a->objectName() == QStringLiteral("PopInPutSelfStock"))
            import = a;
    ASSERT_NE(import, nullptr);
    import->trigger();
    ASSERT_EQ(IniReadString(SelfStockIniFile(), "set", "Stocks", {}), stocks);
    TStockGridModel& grid = *main->GridModel();
    // Adding a stock and a sector, then destroying the window, exercises each path by which the
    // grid could save over the import.
    grid.AddSelfStock(QStringLiteral("sh600036"), grid.GetCurBK(), true);
    grid.AddBK(QStringLiteral("新板块"), true);
    main.reset();
    EXPECT_EQ(IniReadString(SelfStockIniFile(), "set", "Stocks", {}), stocks);
}

TEST_F(MainFilesTest, MissingHelpDocumentTellsWhereToGetIt) {
    auto main = NewMain();
    // Both calls find no help document. Without the flag, the message must omit the data
    // directory. With it, the same text is followed by the directory in native separators.
    main->OpenHelpDoc(false);
    main->OpenHelpDoc(true);
    ASSERT_EQ(FBoxes.Shown.size(), 2);
    EXPECT_TRUE(FBoxes.Shown[0].Text.contains(QStringLiteral("帮助.doc")));
    EXPECT_FALSE(FBoxes.Shown[0].Text.contains(FDir.path().chopped(1)));
    EXPECT_TRUE(FBoxes.Shown[1].Text.startsWith(FBoxes.Shown[0].Text));
    EXPECT_TRUE(FBoxes.Shown[1].Text.contains(QDir::toNativeSeparators(FDir.path())));
}
