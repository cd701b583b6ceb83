// The all-day export: a real .xlsx, read back as the zip it is.

#include "core/boards/UnusualSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs unzip with -p to print one archive member to stdout, waiting up to 20 seconds. A missing
// member or a failed run gives whatever was printed, usually nothing.
QString ZipMember(const QString& zip, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, member});
    unzip.waitForFinished(20000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// Undoes the four XML entities. "&amp;" is replaced last so that a text like "&amp;lt;" ends as
// "&lt;" rather than "<".
QString Unescaped(QString text) {
    return text.replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// Cell reference ("A2") -> its text, through the shared strings.
QMap<QString, QString> SheetCells(const QString& xlsx) {
    // Shared strings in file order, so a cell's <v> index selects its text.
    QStringList strings;
    // Only plain <si><t> items match; a rich-text item would be skipped and shift every later
    // index.
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>(.*?)</t></si>"));
    for (const auto& m : si.globalMatch(ZipMember(xlsx, QStringLiteral("xl/sharedStrings.xml"))))
        strings << Unescaped(m.captured(1));
    QMap<QString, QString> cells;
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*t=\"s\"[^>]*><v>([0-9]+)</v></c>"));
    for (const auto& m : cell.globalMatch(ZipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"))))
        cells.insert(m.captured(1), strings.value(m.captured(2).toInt()));
    return cells;
}

// Five columns with pixel widths and two rows. The second name holds "<", "&" and ">" to check
// escaping through the file.
TSheetTable DetailTable() {
    TSheetTable t;
    t.Title = QStringLiteral("全天异动明线");
    t.Columns = {{QStringLiteral("时间"), 102},
                 {QStringLiteral("股票名称"), 117},
                 {QStringLiteral("类型"), 120},
                 {QStringLiteral("数量"), 124},
                 {QStringLiteral("方向"), 74}};
    t.Rows = {{"09:30:00", "浦发银行", "火箭发射", "5.23%", "利好"},
              {"09:35:12", "平安<&>银行", "大笔卖出", "1,235手", "利空"}};
    return t;
}

TEST(UnusualSheet, WritesTheLayoutAsAWorkbook) {
    // The checks read the workbook back through unzip, so without it there is nothing to verify.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("明细.xlsx"));
    QString error;
    ASSERT_TRUE(WriteSheetXlsx(path, DetailTable(), error)) << error.toStdString();
    // Layout as traced below: the title is in A1, merged over A1:E1, headers are on row 2, row 3
    // is blank, and data starts on row 4.
    const QMap<QString, QString> cells = SheetCells(path);
    EXPECT_EQ(cells.value("A1"), QStringLiteral("全天异动明线"));
    const char* const header[][2] = {
        {"A2", "时间"}, {"B2", "股票名称"}, {"C2", "类型"}, {"D2", "数量"}, {"E2", "方向"}};
    for (const auto& [ref, text] : header)
        EXPECT_EQ(cells.value(QLatin1String(ref)), QString::fromUtf8(text)) << ref;
    EXPECT_FALSE(cells.contains("A3")) << "row 3 stays empty";
    EXPECT_EQ(cells.value("A4"), QStringLiteral("09:30:00"));
    EXPECT_EQ(cells.value("D4"), QStringLiteral("5.23%"));
    EXPECT_EQ(cells.value("B5"), QStringLiteral("平安<&>银行"));
    EXPECT_EQ(cells.value("E5"), QStringLiteral("利空"));
    const QString sheet = ZipMember(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QLatin1String("<mergeCell ref=\"A1:E1\"/>"))) << sheet.toStdString();
    EXPECT_TRUE(
        ZipMember(path, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"全天异动明线\"")));
    // Widths: pixels / 8, or 1.2 a title character when that is wider.
    EXPECT_DOUBLE_EQ(SheetColumnWidth({QStringLiteral("方向"), 74}), 9.0);
    EXPECT_DOUBLE_EQ(SheetColumnWidth({QStringLiteral("股票名称股票名称"), 8}), 9.6);
}

TEST(UnusualSheet, AFileThatCannotBeWrittenIsAFailureAndLeavesNothing) {
    QTemporaryDir dir;
    // The parent folders do not exist, so the file cannot be created.
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/x.xlsx"));
    QString error;
    EXPECT_FALSE(WriteSheetXlsx(missingFolder, DetailTable(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));
    // A folder in the file's place is not replaced.
    const QString taken = dir.filePath(QStringLiteral("taken.xlsx"));
    ASSERT_TRUE(QDir().mkdir(taken));
    error.clear();
    EXPECT_FALSE(WriteSheetXlsx(taken, DetailTable(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(taken).isDir());
}

} // namespace
