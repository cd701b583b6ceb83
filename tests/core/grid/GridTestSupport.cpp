/*
 * Implements the GridTest helpers over the fixture's private quote list and data folder. Build
 * turns the compact layout text into sectors and rows through the model's own operations. Describe
 * writes the grid back in that form, so tests compare layouts as strings. Quote adds records to
 * the shared quote list, and the file helpers read and write inside the private folder.
 */
#include "GridTestSupport.h"

#include <QFile>
#include <QStringList>

void GridTest::Build(const QString& layout) {
    TStockGridModel& g = Grid();
    TBK* current = nullptr;
    TRow* currentRow = nullptr;
    for (const QString& part : layout.split(u'|')) {
        // Splitting only at the first colon keeps ids that themselves contain colons, such as
        // "21_i:100.HSI", whole in the rows part.
        QString head = part.section(u':', 0, 0);
        const QString rows = part.section(u':', 1);
        const bool isCurrent = head.contains(u'*');
        const bool expanded = head.contains(u'+');
        // Markers are stripped only after they are read, so "B*+" creates a sector named "B" that
        // is current and expanded.
        head.remove(u'*').remove(u'+');
        TBK* bk = g.AddBK(head, true);
        EXPECT_NE(bk, nullptr) << head.toStdString();
        // A failed add has already been reported as a non-fatal failure; its rows are skipped so
        // the rest of the layout still builds.
        if (!bk)
            continue;
        bk->SetExpand(expanded);
        for (QString id : rows.split(u',', Qt::SkipEmptyParts)) {
            const bool rowCurrent = id.contains(u'*');
            const bool updated = id.contains(u'!');
            // "b*!" becomes row "b" that is current and has shown data.
            id.remove(u'*').remove(u'!');
            EXPECT_TRUE(g.AddSelfStock(id, bk, false)) << id.toStdString();
            TRow* row = bk->FindRow(id);
            row->UpdatedData = updated;
            if (rowCurrent)
                currentRow = row;
        }
        if (isCurrent)
            current = bk;
    }
    // The current row's sector is made current first, so a sector marked "*" later in the layout
    // still wins.
    if (currentRow) {
        g.SetCurRow(currentRow);
        currentRow->BK()->SetCurBK(true);
    }
    if (current)
        current->SetCurBK(true);
}

// With marks false only names and ids are written; "!" is never written back, so Build and
// Describe are not exact inverses.
QString GridTest::Describe(bool marks) {
    QStringList parts;
    for (const auto& bk : Grid().BKs()) {
        QString text = bk->BkName();
        const bool current = marks && bk->CurBK();
        if (current)
            text += u'*';
        if (marks && bk->Expand())
            text += u'+';
        QStringList ids;
        for (const auto& row : bk->Rows())
            ids << row->StockID() + (current && row->CurRow() ? QStringLiteral("*") : QString());
        parts << text + u':' + ids.join(u',');
    }
    return parts.join(u'|');
}

TStockRec* GridTest::Quote(const QString& id) {
    // The id is set on every call, found or newly added.
    TStockRec* rec = FQuotes.FindOrAdd(id);
    rec->SetStockID(id);
    return rec;
}

QString GridTest::ReadFileText(const QString& name) const {
    QFile f(FDir.file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void GridTest::WriteFileBytes(const QString& name, const QByteArray& bytes) const {
    QFile f(FDir.file(name));
    // On failure the assertion returns from this function before anything is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
