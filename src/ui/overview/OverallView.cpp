/*
 * Builds the overall view's eight blocks (three text boxes, two intraday charts, three tables),
 * lays them out from what each needs, and composes their images into the window's one translucent
 * image. The order of construction matters: every block exists before LayOut measures them, and
 * FBuilt keeps PaintToForm from composing until then. Data arrives in cycles posted to a worker;
 * each cycle taken over updates only the blocks whose feed succeeded, and then restarts the timer,
 * so the next request waits 4 s after a completion. Hiding stops the timer and frees every block's
 * image; showing redraws all blocks and asks for a cycle at once.
 */
#include "ui/overview/OverallView.h"

#include "core/charts/IniPara.h"
#include "core/overview/OverviewColumns.h"
#include "core/settings/Settings.h"
#include "ui/boards/QuillGrid.h"
#include "ui/charts/TimeKLineObj.h"
#include "ui/overview/BKYDRowPaint.h"
#include "ui/overview/InfoBox.h"
#include "ui/overview/OverviewBoxes.h"
#include "ui/ticker/GridColors.h"

#include <QPainter>

namespace {
constexpr int kDefaultFontSize = 9;
const QString kTableFont = QStringLiteral("Tahoma");
} // namespace

// The worker runs FetchOverview; its completion hands the parsed cycle to OnOverallDataReady by
// move, so the tables can swap their rows out of it.
TFOverallView::TFOverallView(TAddToWatchList addToWatchList)
    : TFBasAlphaFrm(QStringLiteral("FOverallView")), FAddToWatchList(std::move(addToWatchList)),
      FFontSize(Settings()->FontSize),
      FThrdOverallView(
          QStringLiteral("TThrdOverallView"), FetchOverview,
          [this](const TOverviewRequest&, TOverviewCycle cycle) { OnOverallDataReady(std::move(cycle)); }) {
    setWindowTitle(QStringLiteral("全景信息"));
    resize(677, 693);
    // The interval is set but the timer is not started here; the first cycle is asked for by
    // showEvent.
    Timer1.setInterval(4000);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    BuildViews();
}

TFOverallView::~TFOverallView() {
    // The timer stops before the worker is cancelled, so no tick can post another cycle meanwhile.
    Timer1.stop();
    FThrdOverallView.Cancel();
}

void TFOverallView::BuildViews() {
    // These positions and sizes are replaced by LayOut through SetBorderRec.
    FInfoBox = std::make_unique<TInfoBox>(10, 10, 300, 120, true);
    FInfoBox_Idx = std::make_unique<TInfoBox>(320, 10, 300, 120, true);
    FInfoBox_AmtWay = std::make_unique<TInfoBox>(10, 70, 300, 120, true);
    // Made at start-up and hidden most of the day: only a view on show keeps pictures.
    for (TInfoBox* box : {FInfoBox.get(), FInfoBox_Idx.get(), FInfoBox_AmtWay.get()})
        box->OnShow = [this] { return isVisible(); };
    BuildCharts();
    BuildTables();
    // Set only once all eight blocks exist: PaintToForm dereferences each of them, and a grid may
    // call OnRePaint while the others are still being made.
    FBuilt = true;
    LayOut();
    FillBoxes();
}

void TFOverallView::BuildCharts() {
    // Both charts get the same settings; only the data they are given later differs.
    for (auto* chart : {&FTimeKLineSH, &FTimeKLineSZ}) {
        *chart = std::make_unique<TTimeKLineObj>();
        TTimeKLineObj& c = **chart;
        c.SetFontSize(FFontSize);
        c.SetFontName(kTableFont);
        c.FPaintToParentForm = false;
        c.OnShow = [this] { return isVisible(); };
        c.IniParaToTLinePara(ProgramIniPara());
        // A small chart: the name and change above the price line and the
        // right-hand scale, nothing else.
        c.FShowMinInfo = true;
        c.FShowBasInfo = c.FShowLineType = c.FShowInfo = c.FShowTime = c.FShowLMark = false;
        c.FShowRMark = true;
        c.FShowClientV = false;
    }
}

void TFOverallView::BuildTables() {
    // Created at (0, 0): the window places them and hands them their own coordinates.
    const auto make = [this](TDataLst* rows, const std::vector<TBoardColumn>& columns) {
        auto grid = std::make_unique<TQuillGrid>(this, rows, 0, 0, 320, 250, true);
        grid->SetFontSize(FFontSize);
        grid->SetFontName(kTableFont);
        grid->SetPaintToParentForm(false);
        grid->SetDrawOnlyWhenShown(true);
        // A grid that redraws itself has the window recompose, since the grids do not paint to the
        // window themselves.
        grid->OnRePaint = [this] { PaintToForm(); };
        grid->SetLoading(true);
        for (const TBoardColumn& c : columns)
            grid->AddColumn(c);
        grid->SetLoading(false);
        grid->SetShowTitle(true);
        return grid;
    };
    FBKGrid = make(&FBKData, OverviewSectorColumns());
    FYDCount_Grid = make(&FYDCount_Data, OverviewCountColumns());
    FBK_YD_Grid = make(&FBK_YD_Data, OverviewMessageColumns());
    // Message rows are drawn by PaintBKYDRow, which also sets each row's height.
    FBK_YD_Grid->SetCustomDraw(true);
    FBK_YD_Grid->OnCustomPaint = PaintBKYDRow;
}

TOverviewNeeds TFOverallView::MeasureNeeds() const {
    const int s = Settings()->FontSize;
    // A scratch box filled with the widest figures each block can show, so the room measured does
    // not depend on the data at hand; it uses the mood box's font name so it measures as the real
    // boxes paint.
    TInfoBox scratch(0, 0, 20, 18, true);
    scratch.SetFontName(FInfoBox->FontName());
    TOverviewNeeds n;
    FillMoodBox(scratch, WidestMood(), s);
    n.Mood = scratch.UsedRect();
    FillIndexBox(scratch, WidestIndexes(), s);
    n.Index = scratch.UsedRect();
    FillAmtWayBox(scratch, WidestNorthbound(), s);
    n.AmtWay = scratch.UsedRect();
    // The loading text is united into all three needs, so each box has room for both its figures
    // and the loading message.
    FillLoadingBox(scratch, s);
    for (QRectF* box : {&n.Mood, &n.Index, &n.AmtWay})
        *box = box->united(scratch.UsedRect());
    // The chart height comes from row heights at the current font size and at the default size 9.
    n.ChartHeight = OverviewChartHeight(scratch.GetRowH(s), scratch.GetRowH(kDefaultFontSize));
    n.SectorWidth = FBKGrid->NeedSize().width();
    n.CountWidth = FYDCount_Grid->NeedSize().width();
    return n;
}

void TFOverallView::LayOut() {
    // The whole layout is recomputed; each block is sized to its rectangle at (0, 0), because
    // blocks paint in their own coordinates and the window places their images.
    FLayout = LayOutOverview(MeasureNeeds());
    FInfoBox->SetBorderRec(FLayout.Mood);
    FInfoBox_Idx->SetBorderRec(FLayout.Index);
    FInfoBox_AmtWay->SetBorderRec(FLayout.AmtWay);
    FTimeKLineSH->RefleshSize(QRect(QPoint(0, 0), FLayout.ChartSH.size()));
    FTimeKLineSZ->RefleshSize(QRect(QPoint(0, 0), FLayout.ChartSZ.size()));
    FBKGrid->SetBorderRec(QRect(QPoint(0, 0), FLayout.BKGrid.size()));
    FYDCount_Grid->SetBorderRec(QRect(QPoint(0, 0), FLayout.YDCount.size()));
    FBK_YD_Grid->SetBorderRec(QRect(QPoint(0, 0), FLayout.BKYD.size()));
    resize(FLayout.Window);
}

void TFOverallView::FillBoxes() {
    const int s = Settings()->FontSize;
    // A block with no good figures yet shows the loading text instead.
    if (FMood)
        FillMoodBox(*FInfoBox, *FMood, s);
    else
        FillLoadingBox(*FInfoBox, s);
    if (FIndexes)
        FillIndexBox(*FInfoBox_Idx, *FIndexes, s);
    else
        FillLoadingBox(*FInfoBox_Idx, s);
    if (FNorthbound)
        FillAmtWayBox(*FInfoBox_AmtWay, *FNorthbound, s);
    else
        FillLoadingBox(*FInfoBox_AmtWay, s);
}

void TFOverallView::RepaintForm(TPaintType) {
    // A hidden view is drawn whole when it is shown again.
    if (!isVisible())
        return;
    // Charts and grids redraw their own images first, the boxes are refilled from the last good
    // figures, and then everything is composed once.
    FTimeKLineSH->RePaint(ptReSize);
    FTimeKLineSZ->RePaint(ptReSize);
    for (TQuillGrid* grid : {FBKGrid.get(), FYDCount_Grid.get(), FBK_YD_Grid.get()})
        grid->PaintMap(false);
    FillBoxes();
    PaintToForm();
}

void TFOverallView::FontSizeChange() {
    // The boxes are not handed the size here; FillBoxes reads it from the settings when
    // RepaintForm refills them.
    FFontSize = Settings()->FontSize;
    FTimeKLineSH->SetFontSize(FFontSize);
    FTimeKLineSZ->SetFontSize(FFontSize);
    for (TQuillGrid* grid : {FBKGrid.get(), FYDCount_Grid.get(), FBK_YD_Grid.get()}) {
        grid->SetFontSize(FFontSize);
        // Rows are refreshed at the new size before LayOut asks the grids for the width they need.
        grid->RefleshRows();
    }
    LayOut();
    RepaintForm(ptReSize);
}

void TFOverallView::FontNameChange() {
    // Only the boxes follow the font name; the charts and tables keep kTableFont.
    for (TInfoBox* box : {FInfoBox.get(), FInfoBox_Idx.get(), FInfoBox_AmtWay.get()})
        box->SetFontName(Settings()->Font);
    LayOut();
    RepaintForm(ptReSize);
}

void TFOverallView::PaintToForm() {
    // Nothing is composed before all blocks exist or while the window is hidden, when the blocks
    // have released their images.
    if (!FBuilt || !isVisible())
        return;
    const auto s = Settings();
    // A fresh background-filled image on each call; a block whose image is null draws nothing on
    // it.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(ColorAtAlpha(s->BackColor, s->BackAlpha));
    {
        QPainter p(&image);
        p.drawImage(FLayout.Mood.topLeft(), FInfoBox->Bitmap());
        p.drawImage(FLayout.Index.topLeft(), FInfoBox_Idx->Bitmap());
        p.drawImage(FLayout.AmtWay.topLeft(), FInfoBox_AmtWay->Bitmap());
        p.drawImage(FLayout.ChartSH.topLeft(), FTimeKLineSH->TopBmp());
        p.drawImage(FLayout.ChartSZ.topLeft(), FTimeKLineSZ->TopBmp());
        p.drawImage(FLayout.BKGrid.topLeft(), FBKGrid->Bitmap());
        p.drawImage(FLayout.BKYD.topLeft(), FBK_YD_Grid->Bitmap());
        // Blocks are drawn in this order, so where rectangles overlap a later block covers an
        // earlier one.
        p.drawImage(FLayout.YDCount.topLeft(), FYDCount_Grid->Bitmap());
    }
    // The painter's scope has ended, so the image is complete before the base window takes it.
    TFBasAlphaFrm::PaintToForm(image);
}

void TFOverallView::GetData() {
    // A cycle already out delivers soon enough; a second would only be dropped.
    if (FThrdOverallView.Busy())
        return;
    // Counted only when a cycle is actually posted, so CyclesStarted and CyclesDone can be
    // compared.
    ++FCyclesStarted;
    FThrdOverallView.Post({});
}

void TFOverallView::Timer1Timer() {
    // Stopped at each tick and restarted only by OnOverallDataReady, so ticks never pile up behind
    // a slow cycle.
    Timer1.stop();
    if (isVisible())
        GetData();
}

void TFOverallView::OnOverallDataReady(TOverviewCycle cycle) {
    ++FCyclesDone;
    const int s = Settings()->FontSize;
    // Each part replaces the stored figures only when it arrived; a missing part keeps the last
    // good ones, which FillBoxes also reuses after a font change.
    if (cycle.Mood) {
        FMood = cycle.Mood;
        FillMoodBox(*FInfoBox, *FMood, s);
    }
    if (cycle.Indexes) {
        FIndexes = std::move(cycle.Indexes);
        FillIndexBox(*FInfoBox_Idx, *FIndexes, s);
    }
    if (cycle.Northbound) {
        FNorthbound = cycle.Northbound;
        FillAmtWayBox(*FInfoBox_AmtWay, *FNorthbound, s);
    }
    if (cycle.SHTimeLine)
        FTimeKLineSH->AllDataChange(*cycle.SHTimeLine);
    if (cycle.SZTimeLine)
        FTimeKLineSZ->AllDataChange(*cycle.SZTimeLine);
    // Each entry pairs a table's success flag and parsed rows with the rows the table shows and
    // its grid.
    const std::tuple<bool, TDataLst*, TDataLst*, TQuillGrid*> tables[] = {
        {cycle.HasSectors, &cycle.Sectors, &FBKData, FBKGrid.get()},
        {cycle.HasMessages, &cycle.Messages, &FBK_YD_Data, FBK_YD_Grid.get()},
        {cycle.HasCounts, &cycle.Counts, &FYDCount_Data, FYDCount_Grid.get()}};
    for (const auto& [has, parsed, shown, grid] : tables) {
        if (!has)
            continue; // a failed reply keeps the rows the table shows
        // Swapped rather than copied: the shown list takes the new rows and the cycle, dropped
        // afterwards, takes the old ones.
        shown->Swap(*parsed);
        grid->RefleshRows();
        grid->PaintMap(false);
    }
    PaintToForm();
    // A cycle that ends after the window hid does not restart the timer; showEvent asks for the
    // next one.
    if (isVisible())
        Timer1.start();
}

void TFOverallView::KeepMinimumSize() {
    // A width or height under 50 is reset to 669 or 690; e.g. 30 by 500 becomes 669 by 500.
    if (width() < 50)
        resize(669, height());
    if (height() < 50)
        resize(width(), 690);
}

void TFOverallView::showEvent(QShowEvent* event) {
    TFBasAlphaFrm::showEvent(event);
    KeepMinimumSize();
    // All blocks are redrawn first, since hiding released their images; Timer1Timer then asks for
    // a cycle at once rather than waiting 4 s.
    RepaintForm(ptReSize);
    Timer1Timer();
}

void TFOverallView::hideEvent(QHideEvent* event) {
    // A running cycle still completes and is taken over; no other starts.
    Timer1.stop();
    for (TQuillGrid* grid : {FBKGrid.get(), FYDCount_Grid.get(), FBK_YD_Grid.get()})
        grid->ReleaseBitmap();
    for (TInfoBox* box : {FInfoBox.get(), FInfoBox_Idx.get(), FInfoBox_AmtWay.get()})
        box->ReleaseBitmap();
    FTimeKLineSH->ReleaseBitmaps();
    FTimeKLineSZ->ReleaseBitmaps();
    // The base window is handed a null image in place of the last composed one.
    TFBasAlphaFrm::PaintToForm(QImage());
    TFBasAlphaFrm::hideEvent(event);
}

void TFOverallView::resizeEvent(QResizeEvent* event) {
    TFBasAlphaFrm::resizeEvent(event);
    KeepMinimumSize();
    // Blocks keep their layout positions whatever the window's size; any extra area is background.
    PaintToForm();
}
