#pragma once
// The all-day window's tables as a spreadsheet (.xlsx): one sheet named after
// the table's title; row 1 the title over the title columns, merged, 12 pt
// bold; row 2 the column titles on grey with thin borders; row 3 empty; the
// records from row 4. Every cell is text in 宋体 9 pt. A column is as wide as
// its pixel width / 8 or 1.2 characters per title character, the larger.

#include <QString>
#include <QStringList>
#include <vector>

struct TSheetColumn {
    QString Title;
    int PixelWidth = 0;
};

struct TSheetTable {
    QString Title;
    std::vector<TSheetColumn> Columns;
    std::vector<QStringList> Rows; // one text per column
};

// The file at `path` is replaced only by a complete workbook. False with
// `error` set when it was not written.
bool WriteSheetXlsx(const QString& path, const TSheetTable& table, QString& error);

// The widths in characters the sheet gives its columns.
double SheetColumnWidth(const TSheetColumn& column);
