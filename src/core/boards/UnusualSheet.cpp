/*
 * Writes a TSheetTable as an .xlsx workbook with libxlsxwriter. The workbook is first built in a
 * temporary directory, and its bytes are then handed to WriteFileAtomically for the target path.
 * FillSheet lays out one sheet: column widths with a text format, the title in row index 0, the
 * column titles in row index 1, and the records from row index 3. Each format is created per
 * workbook by the small format helpers, and the title format is added again at each call.
 */
#include "core/boards/UnusualSheet.h"

#include "core/settings/AtomicFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <xlsxwriter.h>

namespace {
constexpr lxw_color_t kExcelColourIndex15 = 0xC0C0C0; // the default palette's grey-25%
const char kFontName[] = "宋体";

lxw_format* TextFormat(lxw_workbook* book) {
    lxw_format* f = workbook_add_format(book);
    format_set_font_name(f, kFontName);
    format_set_font_size(f, 9);
    // The "@" number format keeps every cell as text, including later edits in columns that carry
    // this format.
    format_set_num_format(f, "@");
    return f;
}

lxw_format* HeaderFormat(lxw_workbook* book) {
    lxw_format* f = TextFormat(book);
    format_set_bg_color(f, kExcelColourIndex15);
    format_set_border(f, LXW_BORDER_THIN);
    return f;
}

lxw_format* TitleFormat(lxw_workbook* book) {
    lxw_format* f = TextFormat(book);
    format_set_font_size(f, 12);
    format_set_bold(f);
    return f;
}

// Sheet names may not hold []:*?/\ and are at most 31 characters.
QByteArray SheetName(const QString& title) {
    QString name = title;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    return (name.isEmpty() ? QStringLiteral("Sheet1") : name.left(31)).toUtf8();
}

lxw_error FillSheet(lxw_workbook* book, const TSheetTable& table) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(table.Title).constData());
    // A null sheet is reported as a memory error, so the caller gets a libxlsxwriter message.
    if (!sheet)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    lxw_format* text = TextFormat(book);
    lxw_format* header = HeaderFormat(book);
    const auto columns = static_cast<lxw_col_t>(table.Columns.size());
    for (lxw_col_t c = 0; c < columns; ++c) {
        const TSheetColumn& column = table.Columns[c];
        worksheet_set_column(sheet, c, c, SheetColumnWidth(column), text);
        worksheet_write_string(sheet, 1, c, column.Title.toUtf8().constData(), header);
    }
    // Every column after the table's columns also gets the text format, at the default width.
    worksheet_set_column(sheet, columns, LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH, text);
    const lxw_col_t last = columns > 0 ? columns - 1 : 0;
    const QByteArray title = table.Title.toUtf8();
    // With more than one column the title is merged across all of them. Otherwise it goes into a
    // single cell, using column 0 even when the table has no columns.
    lxw_error status = columns > 1
                           ? worksheet_merge_range(sheet, 0, 0, 0, last, title.constData(), TitleFormat(book))
                           : worksheet_write_string(sheet, 0, 0, title.constData(), TitleFormat(book));
    // Rows are 0-based here, so index 2, the third row, stays empty.
    lxw_row_t row = 3;
    for (const QStringList& record : table.Rows) {
        for (lxw_col_t c = 0; c < columns && status == LXW_NO_ERROR; ++c)
            status = worksheet_write_string(sheet, row, c, record.value(int(c)).toUtf8().constData(), text);
        if (status != LXW_NO_ERROR)
            return status;
        ++row;
    }
    return status;
}
} // namespace

double SheetColumnWidth(const TSheetColumn& column) {
    // The pixel width is divided as an integer. For example, 100 pixels and a 4-character title
    // give max(12, 4.8) = 12, while 20 pixels and the same title give 4.8.
    return std::max(double(column.PixelWidth / 8), 1.2 * column.Title.size());
}

bool WriteSheetXlsx(const QString& path, const TSheetTable& table, QString& error) {
    // The scratch directory, together with the draft, is removed when this function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        error = scratch.errorString();
        return false;
    }
    const QByteArray draft = QFile::encodeName(scratch.filePath(QStringLiteral("sheet.xlsx")));
    const QByteArray tmpdir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    // The options field is a char pointer, while libxlsxwriter only reads the path.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(draft.constData(), &options);
    if (!book) {
        error = QStringLiteral("the workbook could not be made");
        return false;
    }
    const lxw_error filled = FillSheet(book, table);
    // The workbook is closed even when filling failed, so it is always freed. A fill error takes
    // precedence over a close error.
    const lxw_error closed = workbook_close(book);
    const lxw_error status = filled != LXW_NO_ERROR ? filled : closed;
    if (status != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(status));
        return false;
    }
    QFile written(QString::fromLocal8Bit(draft));
    if (!written.open(QIODevice::ReadOnly)) {
        error = written.errorString();
        return false;
    }
    return WriteFileAtomically(path, written.readAll(), error);
}
