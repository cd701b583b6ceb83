// Construction, change handling and the layout arithmetic of the ticker grid.
#include "ui/ticker/StockGrid.h"

#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
// GridFont clamps the FontSize setting to this range, so 30 becomes 25 and 5 becomes 8.
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 25;
// Blank space around the grid: above the first row, left of the rows, and
// added to the column extent for the window width.
constexpr float kMargin = 10;
constexpr float kWindowExtra = 20;

// Truncates toward zero rather than rounding, so 99.9 gives 99.
int Trunc(float x) {
    return int(std::trunc(x));
}

// The column's width is that of its widest expected text: Maxchars copies of
// a character that stands for the field's kind of content.
QString SampleText(const TStockField& f) {
    // A DataType of 'C' is measured with a CJK character, 'N' with a digit and anything else with
    // 'A'. A negative Maxchars gives an empty text, and so a zero width.
    QChar sample = u'A';
    if (f.DataType == u'C')
        sample = QChar(0x4E2D); // 中
    else if (f.DataType == u'N')
        sample = u'3';
    return QString(std::max(f.Maxchars, 0), sample);
}
} // namespace

TStockGrid::TStockGrid(TStockGridModel& model, TStockList& quotes,
                       std::shared_ptr<const TTextMeasurer> measurer)
    : FModel(model), FQuotes(quotes), FMeasurer(std::move(measurer)) {
    if (!FMeasurer)
        FMeasurer = std::make_shared<TFontTextMeasurer>();
    // The lambda captures this, so the destructor must break this connection before the grid goes
    // away.
    FModelChanged = QObject::connect(&FModel, &TStockGridModel::changed,
                                     [this](TGridChange change) { OnModelChanged(change); });
}

TStockGrid::~TStockGrid() {
    QObject::disconnect(FModelChanged);
}

// Fields lays out the columns and the width; Layout sets the tops and height and then paints;
// Paint only paints.
void TStockGrid::OnModelChanged(TGridChange change) {
    switch (change) {
    case TGridChange::Fields:
        LayoutColumns();
        break;
    case TGridChange::Layout:
        UpdateBKTop();
        break;
    case TGridChange::Paint:
        PaintMap();
        break;
    }
}

QFont TStockGrid::GridFont(const TSettings& s, bool bold) {
    QFont font(s.Font);
    font.setPointSizeF(std::clamp(s.FontSize, kMinFontSize, kMaxFontSize));
    font.setBold(bold);
    return font;
}

int TStockGrid::RowHeightPx() const {
    return Trunc(FGeometry.RowHeight);
}

void TStockGrid::SetWindowWidth(int width) {
    // SizeChanged is told only when the size actually changes.
    if (width == FWindowSize.width())
        return;
    FWindowSize.setWidth(width);
    if (FActions.SizeChanged)
        FActions.SizeChanged(FWindowSize);
}

void TStockGrid::SetWindowHeight(int height) {
    if (height == FWindowSize.height())
        return;
    FWindowSize.setHeight(height);
    if (FActions.SizeChanged)
        FActions.SizeChanged(FWindowSize);
}

void TStockGrid::SetFontSize(int /*value*/) {
    const QFont font = GridFont(*Settings(), false);
    // The row height is set first, because UpdateBKTop uses it.
    FGeometry.RowHeight = MeasureTextHeight(*FMeasurer, font, QStringLiteral("中"));
    LayoutColumns();
    UpdateBKTop();
}

void TStockGrid::LayoutColumns() {
    const QFont font = GridFont(*Settings(), false);
    TStockFieldList& fields = FModel.FieldList();
    // Room for the margin-trading flag left of the first column.
    float x = MeasureTextWidth(*FMeasurer, font, QStringLiteral("R")) + kMargin;
    // With no shown fields this stays 0, and the window width becomes 20.
    FGeometry.ColumnsRight = 0;
    for (const TStockField* f : fields.ShownFields()) {
        const float width = MeasureTextWidth(*FMeasurer, font, SampleText(*f));
        FGeometry.SetColumn(f, {x, width});
        x += width;
        FGeometry.ColumnsRight = x;
    }
    // For example, a flag width of 8 gives x = 18; columns 40 and 30 wide then give ColumnsRight =
    // 88 and a window width of 108.
    SetWindowWidth(Trunc(FGeometry.ColumnsRight + kWindowExtra));
}

float TStockGrid::BKHeight(const TBK* bk) const {
    const float rowHeight = FGeometry.RowHeight;
    // A collapsed sector with titles hidden takes no height.
    const float title = FModel.ShowBKTitle() ? rowHeight : 0;
    const float rows = bk->Expand() ? rowHeight * float(bk->Count()) : 0;
    return title + rows;
}

void TStockGrid::PlaceRows(const TBK* bk) {
    const float rowHeight = FGeometry.RowHeight;
    const float rowsTop = FGeometry.Sector(bk).RowsTop;
    // Each top is truncated on its own: a row height of 17.5 from 30 gives 30, 47 and 65.
    for (int i = 0; i < bk->Count(); ++i)
        FGeometry.SetRowTop(bk->Row(i), std::trunc(rowHeight * float(i) + rowsTop));
}

void TStockGrid::UpdateBKTop() {
    if (FModel.Loading())
        return;
    const float rowHeight = FGeometry.RowHeight;
    // The first sector starts one margin below the title row, or at the margin when the title row
    // is hidden.
    float y = FModel.ShowTitle() ? float(RowHeightPx()) + kMargin : kMargin;
    // Sorting comes first because PlaceRows follows list order, and ForgetRemoved drops places of
    // sectors and rows that are gone.
    FModel.SortAllBKs();
    FGeometry.ForgetRemoved(FModel);
    for (const auto& bk : FModel.BKs()) {
        // The rows start one row below the sector top when sector titles are shown.
        FGeometry.SetSector(bk.get(), {y, FModel.ShowBKTitle() ? y + rowHeight : y});
        PlaceRows(bk.get());
        y += BKHeight(bk.get());
    }
    // The height is the last sector's bottom plus the margin, truncated; then the grid paints.
    SetWindowHeight(Trunc(y + kMargin));
    PaintMap();
}
