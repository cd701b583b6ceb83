/*
 * Supports the ticker grid tests. It provides an offscreen application environment, a measurer
 * whose sizes depend only on point size and character count, and a GridTest fixture whose grid is
 * built over the fixture's own model and quote list. The fixture sets DataReady for its lifetime.
 * Its quote records are filled under the quote list's mutex, and its position helpers read the
 * grid's last layout.
 */
#include "GridTestSupport.h"
#include "support/OffscreenApplication.h"

#include "core/AppGlobals.h"

#include <QApplication>

namespace {
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new OffscreenApplicationEnvironment("test_ui_ticker"));

// Code points from 0x2E80 up count as full-width; everything below counts as half-width.
bool IsWide(QChar c) {
    return c.unicode() >= 0x2E80;
}
} // namespace

// At 9 points, "中" adds 9 + 0.3 = 9.3 and "3" adds 4.5 + 0.3 = 4.8, so seven "3"s measure 33.6.
float TFakeMeasurer::Width(const QFont& font, const QString& text) const {
    const float em = float(font.pointSizeF());
    float width = 0;
    for (QChar c : text)
        width += (IsWide(c) ? em : em / 2) + 0.3f;
    return width;
}

float TFakeMeasurer::Height(const QFont& font, const QString&) const {
    return float(font.pointSizeF()) * 1.5f + 0.4f;
}

GridTest::GridTest(std::shared_ptr<const TTextMeasurer> measurer)
    : FGrid(FModel, FQuotes, std::move(measurer)) {
    DataReady = true;
}

GridTest::~GridTest() {
    DataReady = false;
}

// The code is the id without its two-letter prefix; the name is "名" plus the id's last two
// characters.
TStockRec* GridTest::SetQuote(const QString& id, const QString& price, const QString& yesterdayClose,
                              const QString& upDown) {
    std::lock_guard lock(FQuotes.mutex());
    TStockRec* rec = FQuotes.FindOrAdd(id);
    rec->SetStockID(id);
    rec->StockCode = id.mid(2);
    rec->StockName = QStringLiteral("名") + id.right(2);
    rec->CurrentPrice = price;
    rec->YesterdayLastPrice = yesterdayClose;
    rec->UpDown = upDown;
    return rec;
}

TBK* GridTest::AddSector(const QString& name, const QStringList& ids, bool expand) {
    TBK* bk = FModel.AddBK(name, false);
    for (const QString& id : ids)
        FModel.AddSelfStock(id, bk, false);
    bk->SetExpand(expand);
    return bk;
}

TColumnPlace GridTest::Column(const char* field) const {
    return FGrid.Geometry().Column(FModel.FieldList().FindField(QString::fromLatin1(field)));
}

// The point is 30 pixels in from the left and at the row's vertical middle, truncated to whole
// pixels.
QPoint GridTest::RowPoint(const TRow* row) const {
    return QPoint(30, int(RowTop(row) + RowHeight() / 2));
}
