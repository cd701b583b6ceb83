#pragma once
// The quote detail window: the live quote of one security in four stacked
// blocks (basic, detail, five-level order book, six recent trades), each
// shown or hidden by config.ini [LastInfo] lotD1..lotD4. It reads the watch
// list's record, copied under the list's lock; a security the list lacks is
// looked up off the main thread while the window says it is loading. It is
// drawn only while shown; hidden, it holds no picture.

#include "core/detail/DetailLookup.h"
#include "ui/base/BasAlphaFrm.h"

#include <QFont>
#include <array>
#include <functional>

class QMenu;
class QAction;
class TStockGridModel;

// Row heights of the blocks from the heights of the regular (h) and bold (hB)
// fonts.
struct TDetailLayout {
    float h = 0, hB = 0;
    float Block(int n) const;
    // Trunc(sum of the shown blocks + 20).
    int Height(const std::array<bool, 4>& shown) const;
};

class TFDetailInfo : public TFBasAlphaFrm {
    Q_OBJECT
public:
    using TGridGetter = std::function<TStockGridModel*()>;

    TFDetailInfo(TStockList& list, TGridGetter grid, TDetailLookup::TFetch fetch = {});

    // Shows vStockID from now on; the quote cycle's trade-detail fallback
    // follows it (CurStockID).
    void SetStockID(const QString& vStockID);
    void RefleshDetailForm();
    void RepaintForm(TPaintType vPaintType) override;
    void FontSizeChange() override;
    // Inverts [LastInfo] lotD<n> and paints.
    void ToggleDetailBlock(int n);
    // Re-reads the four block keys and paints.
    void RebuildLayout();

    const QString& StockID() const { return FStockID; }
    TLookupState LookupState() const { return FState; }
    const std::array<bool, 4>& BlocksShown() const { return FShown; }
    TDetailLayout Layout() const { return FLayout; }
    QMenu* PopupMenu() const { return FMenu; }
    // The menu's ticks and the items that need a security, as it shows.
    void PopupMenuPopup();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct TFonts {
        QFont Font, FontB, FontNum, FontNumB;
    };
    void BuildMenu();
    void AddOpener(const QString& caption, const QString& opener);
    void ReadBlockKeys();
    void UpdateFonts();
    void Paint();
    void PaintRecord(QPainter& p, const TStockRec& rec, int width);
    void PaintState(QPainter& p, int width, const QString& text);
    void MoveInGrid(bool next);
    void OpenFor(const QString& opener);

    TStockList& FList;
    TGridGetter FGrid;
    TDetailLookup FLookup;
    QString FStockID;
    TLookupState FState = TLookupState::Ready;
    std::array<bool, 4> FShown{true, true, true, true};
    int FFontSize = 0;
    TFonts FFonts;
    TDetailLayout FLayout;
    QMenu* FMenu = nullptr;
    std::array<QAction*, 4> FBlockItems{};
    QList<QAction*> FStockItems;
};
