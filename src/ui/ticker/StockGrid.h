#pragma once
// The ticker grid on screen: the layout arithmetic, the picture of the main
// window and the answers to mouse and keyboard. The model (sectors, rows,
// fields, sort order) lives in the core; this class positions it, records the
// whole window as one picture per paint, and turns input into model
// calls or into requests that the main window carries out.
//
// Main thread only. Quote values are copied out of the watch list under its
// lock, then drawn.

#include "core/grid/StockGridModel.h"
#include "ui/ticker/GridGeometry.h"
#include "ui/ticker/GridPicture.h"
#include "ui/ticker/TextCache.h"
#include "ui/ticker/TextMeasurer.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <memory>

class QKeyEvent;
class QPainter;
class TStockList;
struct TSettings;

// What the grid asks of the window that shows it. An unset action does nothing.
struct TStockGridActions {
    // The layout chose a new window size.
    std::function<void(QSize)> SizeChanged;
    // A paint recorded a new picture: the window should draw it again
    // (DrawPicture) from its own paint event.
    std::function<void()> Repainted;
    // Drawn over the picture each time it is drawn; the size is the window's.
    std::function<void(QPainter&, QSize)> PaintOverlay;
    // The middle button: hide the window when it is visible.
    std::function<void()> HideWindow;
    // Double-click on a row: the quote detail window.
    std::function<void(const QString& stockId)> OpenDetail;
    // Ctrl-click ("T", intraday) and Shift-click ("D", daily bars): the chart window.
    std::function<void(const QString& stockId, const QString& mode)> OpenChart;
    // A refused action to tell the user about (shown in the information box).
    std::function<void(const QString& text)> ShowInfo;
};

class TStockGrid {
public:
    // The grid listens to the model's changes for its lifetime, so the model
    // must outlive it. Without a measurer the font engine measures.
    TStockGrid(TStockGridModel& model, TStockList& quotes,
               std::shared_ptr<const TTextMeasurer> measurer = nullptr);
    ~TStockGrid();
    TStockGrid(const TStockGrid&) = delete;
    TStockGrid& operator=(const TStockGrid&) = delete;

    TStockGridModel& Model() { return FModel; }
    TStockGridActions& Actions() { return FActions; }

    // ---- layout
    // Row height and column widths from the Font and FontSize settings, the
    // window width, then the vertical layout. The argument is not used: the
    // settings are the source.
    void SetFontSize(int value = 0);
    // Column positions of the current scheme and the window width.
    void LayoutColumns();
    // Sector and row tops, the window height, then a paint. Nothing while loading.
    void UpdateBKTop();
    // The window's size as the layout set it, or as the window was resized by hand.
    QSize WindowSize() const { return FWindowSize; }
    // The window was resized from outside (its edges were dragged).
    void SetWindowSize(QSize size) { FWindowSize = size; }
    // Row height, column and sector places and row tops of the last layout.
    const TGridGeometry& Geometry() const { return FGeometry; }
    // The font of cells and measurements (regular) or of captions (bold).
    static QFont GridFont(const TSettings& s, bool bold);

    // ---- painting
    // Records the whole window anew from the model and the quotes, and tells
    // Repainted. Nothing while loading or before the first quote cycle
    // delivered data. This is where rows take their flash and count as shown.
    void PaintMap();
    // Draws the last recorded picture and the overlay; nothing before the
    // first paint. The background takes the painter's composition mode:
    // source replaces what the surface held, source over blends with it.
    void DrawPicture(QPainter& p) const;
    // The last picture drawn on a transparent image of its size, drawn when
    // first asked for after a paint; null before the first paint. An image
    // someone still holds is never drawn over.
    const QImage& Image() const;

    // ---- hit tests (window coordinates; integer rectangles, right and bottom exclusive)
    bool InTitleRow(QPoint p) const;
    TStockField* CaptionAt(QPoint p) const; // only while the title row is shown
    TBK* BKTitleAt(QPoint p) const;         // only while sector titles are shown
    TBK* BKAreaAt(QPoint p) const;          // title plus rows when expanded
    TRow* RowAt(const TBK* bk, QPoint p) const;
    float BKHeight(const TBK* bk) const;

    // ---- input
    void GridMouseDown(QPoint p, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void GridDblClick(QPoint p);
    // True when the key was one of the grid's: the arrows, which walk and
    // move rows and sectors. The commands' keys are the window's actions.
    bool GridKeyDown(int key, Qt::KeyboardModifiers modifiers);
    bool GridKeyDown(const QKeyEvent& event);

private:
    struct TPaintStyle;
    struct TRowValues;

    void OnModelChanged(TGridChange change);
    void SetWindowWidth(int width);
    void SetWindowHeight(int height);
    // Row tops in list order below the sector's first row; sort first.
    void PlaceRows(const TBK* bk);
    int WindowWidth() const { return FWindowSize.width(); }
    int RowHeightPx() const;

    using TSectorValues = std::vector<TRowValues>;
    void PaintTitle(const TPaintStyle& style);
    void PaintBK(const TPaintStyle& style, TBK* bk, const TSectorValues& values);
    void PaintRow(const TPaintStyle& style, TRow* row, const TRowValues& values);
    void PaintCells(const TPaintStyle& style, bool bold, const TRow* row, const TRowValues& values);
    std::vector<TSectorValues> ReadShownValues() const;

    bool RowKeyDown(int key, bool ctrl, bool shift);
    void ReportMove(TStockMoveResult result);

    TStockGridModel& FModel;
    QMetaObject::Connection FModelChanged;
    TStockList& FQuotes;
    std::shared_ptr<const TTextMeasurer> FMeasurer;
    TStockGridActions FActions;
    QSize FWindowSize;
    TGridGeometry FGeometry;
    TGridPicture FPicture;
    // Drawn only when asked for (tests, a window that keeps the last picture).
    mutable QImage FImage;
    mutable bool FImageStale = false;
    // Laid-out texts kept between draws, so they change as the picture is drawn.
    mutable TTextCache FRegularText, FBoldText;
};
