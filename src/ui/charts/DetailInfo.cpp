/*
 * Runs the quote detail window apart from its drawing: the popup menu, which blocks are shown, the
 * security shown, keys and mouse. The four block flags in FShown are read from the settings store
 * at construction and again whenever a "lotD" key of that section is written, so painting only
 * reads the cached array. The menu has two groups of items: opener items, which act on the current
 * security, and four checkable block items whose ticks are copied from FShown each time the menu
 * is about to show. Selection changes, toggles, font changes and quote cycles all end in Paint,
 * which does nothing while the window is hidden.
 */
#include "ui/charts/DetailInfo.h"

#include "core/cycle/QuoteRequests.h"
#include "core/detail/DetailFigures.h"
#include "core/grid/StockGridModel.h"
#include "core/settings/SettingsStore.h"
#include "ui/base/Openers.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {
const QString kSection = QStringLiteral("LastInfo");

// Settings key for block n, counted from 1 like the menu items and TDetailLayout::Block; n = 3
// gives "lotD3".
QString BlockKey(int n) {
    return QStringLiteral("lotD%1").arg(n);
}

QString Str(const char16_t* text) {
    return QString::fromUtf16(text);
}
} // namespace

// Each text row is one regular line plus a seventh of it as a gap. With h = 14 a row is 16: block
// 2 (nine detail rows) is 144, block 3 (ten order-book rows plus a third of a line for the
// separator) is 164.67, and block 4 (six trade rows plus a third of a line) is 100.67. Any n
// outside 1..4 gives 0.
float TDetailLayout::Block(int n) const {
    const float row = h + h / 7;
    switch (n) {
    case 1:
        return hB + hB / 7 + 2 * row;
    case 2:
        return 9 * row;
    case 3:
        return 10 * row + h / 3;
    case 4:
        return 6 * row + h / 3;
    default:
        return 0;
    }
}

// With h = 14, hB = 18 and every block shown, block 1 is 18 + 2.57 + 32 = 52.57. The sum is 461.9,
// and adding 20 and truncating gives 481. The 20 covers the painter's start at y = 10 and leaves
// some space at the bottom.
int TDetailLayout::Height(const std::array<bool, 4>& shown) const {
    float sum = 0;
    for (int n = 1; n <= 4; ++n)
        if (shown[size_t(n - 1)])
            sum += Block(n);
    return int(sum + 20);
}

// The lookup is handed a callback that repaints through RefleshDetailForm.
TFDetailInfo::TFDetailInfo(TStockList& list, TGridGetter grid, TDetailLookup::TFetch fetch)
    : TFBasAlphaFrm(QStringLiteral("FDetailInfo")), FList(list), FGrid(std::move(grid)),
      FLookup(
          list, [this] { RefleshDetailForm(); }, std::move(fetch)) {
    setWindowTitle(QStringLiteral("FDetailInfo"));
    // Must run before BuildMenu, because BuildMenu ends by ticking the block items from FShown.
    ReadBlockKeys();
    BuildMenu();
    // Block keys are kept here and read again only when one is written, so a
    // paint never reads the file.
    connect(&SettingsStore(), &TSettingsStore::valueChanged, this,
            [this](const QString& section, const QString& key) {
                // Writes to any other section or key are ignored.
                if (section == kSection && key.startsWith(QLatin1String("lotD")))
                    ReadBlockKeys();
            });
}

void TFDetailInfo::AddOpener(const QString& caption, const QString& opener) {
    // The opener name is stored on the action so PopupMenuPopup can check again whether that
    // opener exists.
    QAction* a = FMenu->addAction(caption, this, [this, opener] { OpenFor(opener); });
    a->setData(opener);
    FStockItems.append(a);
}

void TFDetailInfo::BuildMenu() {
    FMenu = new QMenu(this);
    AddOpener(Str(u"查看个股概况"), QStringLiteral("ShowStockSurvey"));
    AddOpener(Str(u"个股相关联想 "), QStringLiteral("ShowStockLX"));
    AddOpener(Str(u"查看分时图 "), QStringLiteral("ShowTimeMap"));
    AddOpener(Str(u"查看K线图 "), QStringLiteral("ShowKMap"));
    FMenu->addSeparator();
    const std::array<QString, 4> captions{Str(u"基本信息 ALT+1"), Str(u"详细信息  ALT+2"),
                                          Str(u"五档买卖  ALT+3"), Str(u"成交信息  ALT+4")};
    // n is captured by value, so each item toggles only its own block.
    for (int n = 1; n <= 4; ++n) {
        QAction* a = FMenu->addAction(captions[size_t(n - 1)]);
        a->setCheckable(true);
        // The item ticks itself with the new state before the key flips.
        connect(a, &QAction::triggered, this, [this, n] { ToggleDetailBlock(n); });
        FBlockItems[size_t(n - 1)] = a;
    }
    FMenu->addSeparator();
    FMenu->addAction(Str(u"刷新F5"), this, [this] { RefleshDetailForm(); });
    FMenu->addAction(Str(u"退出(中间键或ESC)"), this, [this] { hide(); });
    connect(FMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
    // Run once here so the ticks and visibility are right before the menu is first shown.
    PopupMenuPopup();
}

void TFDetailInfo::PopupMenuPopup() {
    for (QAction* a : FStockItems) {
        // An opener whose window does not exist is not offered at all.
        a->setVisible(bool(Openers().StockOpener(a->data().toString())));
        // Without a security OpenFor would return at once, so these items are greyed out.
        a->setEnabled(!FStockID.isEmpty());
    }
    for (int n = 0; n < 4; ++n)
        FBlockItems[size_t(n)]->setChecked(FShown[size_t(n)]);
}

void TFDetailInfo::OpenFor(const QString& opener) {
    if (FStockID.isEmpty())
        return;
    // Read at the moment of use: the window behind it may have come or gone.
    TOpeners::TStockOpener open = Openers().StockOpener(opener);
    // The two chart openers come from ShowTimeMap() and ShowKMap() in place of the registry entry.
    // If the chosen opener is empty, nothing opens.
    if (opener == QLatin1String("ShowTimeMap"))
        open = ShowTimeMap();
    else if (opener == QLatin1String("ShowKMap"))
        open = ShowKMap();
    if (open)
        open(FStockID);
}

void TFDetailInfo::ReadBlockKeys() {
    // A missing key defaults to true, so that block is shown.
    for (int n = 1; n <= 4; ++n)
        FShown[size_t(n - 1)] = SettingsStore().BoolValue(kSection, BlockKey(n), true);
}

void TFDetailInfo::SetStockID(const QString& vStockID) {
    // Paint returns early while the window is hidden, so a hidden window only records the
    // security.
    FStockID = vStockID;
    FList.SetCurStockID(vStockID);
    Paint();
}

void TFDetailInfo::RefleshDetailForm() {
    Paint();
}

void TFDetailInfo::RepaintForm(TPaintType vPaintType) {
    TFBasAlphaFrm::RepaintForm(vPaintType);
    // Called after every quote cycle: a failed lookup is tried again at once
    // when the quote host answers again.
    FLookup.CycleEnded(LastAShareRequestAnswered());
    // The lookup hears about every cycle even while the window is hidden; only the painting is
    // skipped.
    if (isVisible())
        Paint();
}

void TFDetailInfo::FontSizeChange() {
    // Zero never equals a real size, so the next UpdateFonts is forced to rebuild the fonts and
    // row heights.
    FFontSize = 0;
    if (isVisible())
        Paint();
}

void TFDetailInfo::ToggleDetailBlock(int n) {
    if (n < 1 || n > 4)
        return;
    // The new state is taken from FShown, not from the item, because the item has already ticked
    // itself. FShown is set after the settings write, so it holds the new state whether or not the
    // store's change signal has already re-read the keys.
    const bool shown = !FShown[size_t(n - 1)];
    FBlockItems[size_t(n - 1)]->setChecked(shown);
    SettingsStore().SetBoolValue(kSection, BlockKey(n), shown);
    FShown[size_t(n - 1)] = shown;
    Paint();
}

void TFDetailInfo::RebuildLayout() {
    ReadBlockKeys();
    PopupMenuPopup();
    Paint();
}

// Font sizes derive from the settings' font size, raised to at least 1. With s = 9 the regular and
// numeric fonts are 9 pt, the bold font is 9 + 3 = 12 pt and the large bold numeric font is 15 pt.
// The family stays Tahoma whatever the settings name. The row heights h and hB are taken from the
// new fonts.
void TFDetailInfo::UpdateFonts() {
    const int s = std::max(1, Settings()->FontSize);
    if (s == FFontSize)
        return;
    FFontSize = s;
    const QString family = QStringLiteral("Tahoma");
    FFonts.Font = QFont(family);
    FFonts.Font.setPointSize(s);
    FFonts.FontNum = FFonts.Font;
    FFonts.FontB = QFont(family);
    FFonts.FontB.setPointSize(s + s / 3);
    FFonts.FontB.setBold(true);
    FFonts.FontNumB = FFonts.FontB;
    FFonts.FontNumB.setPointSize(s + s / 3 + 3);
    FLayout.h = float(QFontMetricsF(FFonts.Font).height());
    FLayout.hB = float(QFontMetricsF(FFonts.FontB).height());
}

void TFDetailInfo::MoveInGrid(bool next) {
    // Nothing happens when there is no getter or it returns null. An empty security after the move
    // leaves the shown one in place.
    TStockGridModel* grid = FGrid ? FGrid() : nullptr;
    if (!grid)
        return;
    next ? grid->SelectStockNext() : grid->SelectStockPrior();
    const QString id = grid->GetCurStock();
    if (!id.isEmpty())
        SetStockID(id);
}

void TFDetailInfo::keyPressEvent(QKeyEvent* event) {
    // Up and Left select the grid's previous security; Down and Right select the next one. Any
    // other key goes to the base class and is not accepted here.
    switch (event->key()) {
    case Qt::Key_F5:
        RefleshDetailForm();
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        MoveInGrid(false);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        MoveInGrid(true);
        break;
    default:
        TFBasAlphaFrm::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TFDetailInfo::mousePressEvent(QMouseEvent* event) {
    TFBasAlphaFrm::mousePressEvent(event);
    // Only a left click with a security shown opens a chart. Ctrl+click opens the intraday chart
    // and Shift+click the K-line chart; when both keys are held, Ctrl wins.
    if (event->button() != Qt::LeftButton || FStockID.isEmpty())
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        if (const auto open = ShowTimeMap())
            open(FStockID);
    } else if (event->modifiers() & Qt::ShiftModifier) {
        if (const auto open = ShowKMap())
            open(FStockID);
    }
}

void TFDetailInfo::contextMenuEvent(QContextMenuEvent* event) {
    // The menu's ticks and enabled items are filled by its aboutToShow handler before it appears.
    FMenu->popup(event->globalPos());
}

void TFDetailInfo::showEvent(QShowEvent* event) {
    TFBasAlphaFrm::showEvent(event);
    // Paints made while the window was hidden were skipped, so showing it paints at once.
    Paint();
}

void TFDetailInfo::hideEvent(QHideEvent* event) {
    // The picture is dropped before the base class hides the window.
    PaintToForm(QImage());
    TFBasAlphaFrm::hideEvent(event);
}
