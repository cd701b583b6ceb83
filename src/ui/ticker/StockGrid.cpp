// Construction, change handling and the layout arithmetic of the ticker grid.
#include "ui/ticker/StockGrid.h"

#include "core/quote/StockRec.h"
#include "core/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 25;
// Blank space around the grid: above the first row, left of the rows, and
// added to the column extent for the window width.
constexpr float kMargin = 10;
constexpr float kWindowExtra = 20;

int Trunc(float x) {
    return int(std::trunc(x));
}

// The column's width is that of its widest expected text: Maxchars copies of
// a character that stands for the field's kind of content.
QString SampleText(const TStockField& f) {
    QChar sample = u'A';
    if (f.DataType == u'C')
        sample = QChar(0x4E2D); // 中
    else if (f.DataType == u'N')
        sample = u'3';
    return QString(std::max(f.Maxchars, 0), sample);
}

struct TQuietScope {
    explicit TQuietScope(int& counter) : FCounter(counter) { ++FCounter; }
    ~TQuietScope() { --FCounter; }
    int& FCounter;
};
} // namespace

TStockGrid::TStockGrid(TStockGridModel& model, TStockList& quotes,
                       std::shared_ptr<const TTextMeasurer> measurer)
    : FModel(model), FQuotes(quotes), FMeasurer(std::move(measurer)) {
    if (!FMeasurer)
        FMeasurer = std::make_shared<TFontTextMeasurer>();
    FModelChanged = QObject::connect(&FModel, &TStockGridModel::changed,
                                     [this](TGridChange change) { OnModelChanged(change); });
}

TStockGrid::~TStockGrid() {
    QObject::disconnect(FModelChanged);
}

void TStockGrid::OnModelChanged(TGridChange change) {
    if (FQuiet > 0)
        return;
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
    return Trunc(FModel.RowHeight());
}

void TStockGrid::SetWindowWidth(int width) {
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
    {
        // The new height is laid out below, once the columns are measured too.
        TQuietScope quiet(FQuiet);
        FModel.SetRowHeight(MeasureTextHeight(*FMeasurer, font, QStringLiteral("中")));
    }
    LayoutColumns();
    UpdateBKTop();
}

void TStockGrid::LayoutColumns() {
    const QFont font = GridFont(*Settings(), false);
    TStockFieldList& fields = FModel.FieldList();
    // Room for the margin-trading flag left of the first column.
    float x = MeasureTextWidth(*FMeasurer, font, QStringLiteral("R")) + kMargin;
    for (TStockField* f : fields.ShownFields()) {
        f->Left = x;
        f->Width = MeasureTextWidth(*FMeasurer, font, SampleText(*f));
        x += f->Width;
        fields.Width = x;
    }
    SetWindowWidth(Trunc(fields.Width + kWindowExtra));
}

float TStockGrid::BKHeight(const TBK* bk) const {
    const float rowHeight = FModel.RowHeight();
    const float title = FModel.ShowBKTitle() ? rowHeight : 0;
    const float rows = bk->Expand() ? rowHeight * float(bk->Count()) : 0;
    return title + rows;
}

void TStockGrid::PlaceRows(TBK* bk) {
    const float rowHeight = FModel.RowHeight();
    for (int i = 0; i < bk->Count(); ++i)
        bk->Row(i)->Top = std::trunc(rowHeight * float(i) + bk->RowsTop);
}

void TStockGrid::UpdateBKTop() {
    if (FModel.Loading())
        return;
    const float rowHeight = FModel.RowHeight();
    float y = FModel.ShowTitle() ? float(RowHeightPx()) + kMargin : kMargin;
    FModel.SortAllBKs();
    for (const auto& bk : FModel.BKs()) {
        bk->Top = y;
        bk->RowsTop = FModel.ShowBKTitle() ? y + rowHeight : y;
        PlaceRows(bk.get());
        y += BKHeight(bk.get());
    }
    SetWindowHeight(Trunc(y + kMargin));
    PaintMap();
}
