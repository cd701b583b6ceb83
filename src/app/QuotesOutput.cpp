/*
 * Turns fetched records into what the quotes command prints. QuotesJson writes one object per
 * record with every name from TStockRec::ValueNames mapped to Value's text. QuotesTable keeps the
 * eight kTableColumns and passes the rows, header first, to AlignedTable. AlignedTable pads cells
 * by terminal width so that wide characters still line up.
 */
#include "app/QuotesOutput.h"

#include "core/quote/StockRec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <algorithm>
#include <vector>

namespace {
// Each name serves both as the header text and as the field name passed to Value.
const char* const kTableColumns[] = {"StockID",   "StockName", "CurrentPrice", "UpDown",
                                     "UpDownAmt", "DealQty",   "DealAmt",      "Time"};

// Terminal columns of a text: East Asian wide characters take two.
int DisplayWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // These ranges are the Hangul Jamo, CJK, Hangul syllable, CJK compatibility and fullwidth
        // blocks; for example "招商银行" counts 8. Iteration is per UTF-16 unit, so a character
        // outside the BMP counts as two width-1 units.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

QString Padded(const QString& text, int width) {
    // A text wider than `width` gets no padding; it is never cut.
    return text + QString(std::max(0, width - DisplayWidth(text)), QLatin1Char(' '));
}
} // namespace

QString QuotesJson(const QList<const TStockRec*>& records) {
    QJsonArray array;
    for (const TStockRec* rec : records) {
        QJsonObject object;
        for (const char* name : TStockRec::ValueNames())
            object.insert(QLatin1String(name), rec->Value(QLatin1String(name)));
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QString QuotesTable(const QList<const TStockRec*>& records) {
    std::vector<QStringList> rows;
    QStringList header;
    for (const char* column : kTableColumns)
        header << QLatin1String(column);
    rows.push_back(header);
    for (const TStockRec* rec : records) {
        QStringList row;
        for (const char* column : kTableColumns)
            row << rec->Value(QLatin1String(column));
        rows.push_back(row);
    }
    return AlignedTable(rows);
}

QString AlignedTable(const std::vector<QStringList>& rows) {
    std::vector<int> widths;
    for (const QStringList& row : rows) {
        // Rows may differ in length; `widths` grows to the longest row.
        widths.resize(std::max(widths.size(), size_t(row.size())), 0);
        for (int i = 0; i < row.size(); ++i)
            widths[size_t(i)] = std::max(widths[size_t(i)], DisplayWidth(row[i]));
    }
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (int i = 0; i < row.size(); ++i)
            cells << Padded(row[i], widths[size_t(i)]);
        // trimmed drops the last cell's padding, along with any space at either end of the line.
        // For example, with widths 4 and 6, "ab" and "x" become "ab    x".
        text += cells.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    }
    return text;
}
