/*
 * Shows a search-and-add window for securities. Each edit of the text restarts a single-shot
 * timer, and when it fires the text goes to TStockSearch unless it is empty or equals the last
 * search. ResultsReady then refills the list. Adding reads the id from the selected line and hands
 * it to whatever grid the GridModel callback returns, which may be none. Event filters on the
 * edit, the list and the list's viewport handle navigation keys and Ctrl- or Shift-clicks. The
 * context menu is rebuilt on each opening so that it offers only openers whose windows exist.
 */
#include "ui/ticker/AddSelfStock.h"

#include "core/grid/StockGridModel.h"
#include "core/search/SearchLines.h"
#include "core/search/StockSearch.h"
#include "ui/base/Openers.h"
#include "ui/ticker/KeyUpActions.h"

#include <QAction>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kHeight = 300;
constexpr int kButtonWidth = 100;
constexpr int kPickerWidth = 56;
// Room for the id behind the 50 characters of a line, where names count one
// character but take two columns.
constexpr int kLineColumns = kSearchLineTextWidth + 16;

int ListWidth(const QFont& font) {
    // Measures kLineColumns copies of the digit zero in the given font.
    return QFontMetrics(font).horizontalAdvance(QString(kLineColumns, u'0')) + 24;
}

} // namespace

// The ticker stays on top of every window, so the search must too.
TFAddSelfStock::TFAddSelfStock(GridModel grid, TStockSearch* search)
    : TFBas(QStringLiteral("FAddSelfStock"), Qt::Window | Qt::WindowStaysOnTopHint), FGrid(std::move(grid)),
      FSearch(search ? search : new TStockSearch(this)) {
    setWindowTitle(QStringLiteral("添加自选股"));
    BuildControls();
    Connect();
    ListBox1->clear();
    // The local table is loaded once here, not on each showing.
    FSearch->LoadLocalTable();
}

void TFAddSelfStock::BuildControls() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int width = ListWidth(fixed) + 20;
    // Buttons are right-aligned 10 pixels from the edge; for a width of 500, buttonsLeft is 390,
    // the pickers sit at 268 and 324, and the hint fills 10 to 268.
    const int buttonsLeft = width - 10 - kButtonWidth;
    setFixedSize(width, kHeight);
    lblHint = new QLabel(QStringLiteral("可输入股票代码数字或名称首字母"), this);
    lblHint->setStyleSheet(QStringLiteral("color: grey"));
    lblHint->setGeometry(10, 8, buttonsLeft - 20 - 2 * kPickerWidth, 20);
    btnNewStock = new QPushButton(QStringLiteral("新股"), this);
    btnNewStock->setGeometry(buttonsLeft - 10 - 2 * kPickerWidth, 6, kPickerWidth, 22);
    btnNewStock->setAutoDefault(false);
    btnOutIndex = new QPushButton(QStringLiteral("外围指"), this);
    btnOutIndex->setGeometry(buttonsLeft - 10 - kPickerWidth, 6, kPickerWidth, 22);
    btnOutIndex->setAutoDefault(false);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(10, 30, buttonsLeft - 20, 24);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(10, 60, width - 20, kHeight - 70);
    ListBox1->setFont(fixed);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    btnAdd = new QPushButton(QStringLiteral("添加F10"), this);
    btnAdd->setGeometry(buttonsLeft, 8, kButtonWidth, 24);
    btnAdd->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("退出Esc"), this);
    btnCancel->setGeometry(buttonsLeft, 32, kButtonWidth, 24);
    btnCancel->setAutoDefault(false);
    popList = new QMenu(this);
    popClose = popList->addAction(QStringLiteral("关闭"));
    AddOpenerItems();
    Timer1 = new QTimer(this);
    // A single-shot timer restarted on every change fires only after typing has paused for the
    // whole interval.
    Timer1->setSingleShot(true);
    Timer1->setInterval(kSearchDelayMs);
    // These filters route the edit's keys, the list's key press and release, and through
    // AddOpenerItems the viewport's clicks into the handlers below.
    Edit1->installEventFilter(this);
    ListBox1->installEventFilter(this);
    auto* keys = new TKeyUpActions(this);
    keys->On(Qt::Key_F10, [this] { btnAdd->click(); });
    keys->On(Qt::Key_Escape, [this] { hide(); });
    keys->Watch();
}

void TFAddSelfStock::Connect() {
    connect(Edit1, &QLineEdit::textChanged, this, &TFAddSelfStock::TextChanged);
    connect(Timer1, &QTimer::timeout, this, &TFAddSelfStock::TimerTick);
    connect(FSearch, &TStockSearch::ResultsReady, this, &TFAddSelfStock::ShowFindResult);
    // The button skips a security already in the current sector; a double-click leaves that to the
    // grid.
    connect(btnAdd, &QPushButton::clicked, this, [this] { AddSelected(true); });
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { AddSelected(false); });
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popList->popup(ListBox1->viewport()->mapToGlobal(pos)); });
    connect(popClose, &QAction::triggered, this, &QWidget::hide);
    // The windows are looked up at click time, because they may be created or destroyed while this
    // dialog lives.
    connect(btnNewStock, &QPushButton::clicked, this,
            [] { ToggleWindow(Openers().Window(QStringLiteral("FNewStock"))); });
    connect(btnOutIndex, &QPushButton::clicked, this,
            [] { ToggleWindow(Openers().Window(QStringLiteral("FOutIndex"))); });
}

void TFAddSelfStock::Toggle() {
    setVisible(!isVisible());
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void TFAddSelfStock::SetSearchDelay(int ms) {
    Timer1->setInterval(ms);
}

void TFAddSelfStock::showEvent(QShowEvent* event) {
    TFBas::showEvent(event);
    // These windows can appear or vanish between showings, so the picker buttons are checked again
    // each time.
    btnNewStock->setVisible(Openers().Window(QStringLiteral("FNewStock")) != nullptr);
    btnOutIndex->setVisible(Openers().Window(QStringLiteral("FOutIndex")) != nullptr);
    // Clearing fires textChanged with empty text, so the timer starts but its tick does nothing.
    // FDoText is kept, so retyping the previous search text starts no search until Enter is
    // pressed.
    Edit1->clear();
    Edit1->setFocus();
}

void TFAddSelfStock::hideEvent(QHideEvent* event) {
    // Stopping the timer here means no search starts for a hidden dialog; TimerTick also checks
    // visibility.
    Timer1->stop();
    TFBas::hideEvent(event);
}

// A search starts once the text has rested for the delay, and not again for the same text.
void TFAddSelfStock::TextChanged(const QString& text) {
    FNewText = text;
    // Changes made while hidden are remembered but start no timer.
    if (isVisible())
        Timer1->start();
}

void TFAddSelfStock::TimerTick() {
    if (!isVisible() || FNewText.isEmpty() || FNewText == FDoText)
        return;
    FDoText = FNewText;
    FSearch->FindStock(FNewText);
}

void TFAddSelfStock::FindStock() {
    // The timer is stopped so it does not repeat the search just started. Setting FDoText also
    // makes a later tick for the same text do nothing.
    Timer1->stop();
    FDoText = Edit1->text();
    FSearch->FindStock(FDoText);
}

void TFAddSelfStock::ShowFindResult(const QStringList& lines) {
    // The row index, not the security, is kept, so after a new search the same position stays
    // selected if it still exists.
    const int selected = ListBox1->currentRow();
    ListBox1->clear();
    ListBox1->addItems(lines);
    if (selected >= 0 && selected < ListBox1->count())
        ListBox1->setCurrentRow(selected);
}

QString TFAddSelfStock::SelectedStockID() const {
    const QListWidgetItem* item = ListBox1->currentItem();
    // A current item that is not selected counts as no selection.
    return item && item->isSelected() ? StockIDOfLine(item->text()) : QString();
}

void TFAddSelfStock::AddSelected(bool skipExisting) {
    // The callback may be empty or may return null; in both cases nothing is added.
    TStockGridModel* grid = FGrid ? FGrid() : nullptr;
    if (grid && ListBox1->count() > 0) {
        const QString id = SelectedStockID();
        if (!id.isEmpty() && !(skipExisting && grid->IsExistStock(id))) {
            // A fixed sector's rows go at its next refill: the security goes
            // to a user sector, and the hint says where.
            const QString current = grid->GetCurBKName();
            bool redirected = false;
            // AddTarget reports through redirected whether the rows go somewhere other than the
            // current sector.
            TBK* target = grid->AddTarget(&redirected);
            // The hint changes only when the add succeeded and was redirected.
            if (grid->AddSelfStock(id, target, true, -1) && redirected)
                lblHint->setText(TStockGridModel::RedirectedAddText(current, target->BkName()));
        }
    }
    // Focus returns to the edit after every attempt, so the user can type the next search.
    Edit1->setFocus();
}

// An item is in the menu only while its window exists to open.
void TFAddSelfStock::AddOpenerItems() {
    using TOpenerOf = TOpeners::TStockOpener (*)();
    // Each entry stores a function that yields an opener rather than the opener itself, so whether
    // the window exists is asked at the moment of use.
    const std::pair<const char*, TOpenerOf> items[] = {{"查看个股概况", ShowStockSurvey},
                                                       {"个股相关联想 ", ShowStockLX},
                                                       {"查看分时图 ", ShowTimeMap},
                                                       {"查看K线图 ", ShowKMap}};
    // A shared vector lets the aboutToShow lambda keep the items after this function returns.
    auto offered = std::make_shared<std::vector<std::pair<QAction*, TOpenerOf>>>();
    for (const auto& [caption, openerOf] : items) {
        auto* item = new QAction(QString::fromUtf8(caption), popList);
        // The id and opener are read when the item is triggered; nothing happens without a
        // selection or an opener.
        connect(item, &QAction::triggered, this, [this, openerOf] {
            const QString id = SelectedStockID();
            if (const auto opener = openerOf(); opener && !id.isEmpty())
                opener(id);
        });
        offered->emplace_back(item, openerOf);
    }
    auto* line = new QAction(popList);
    line->setSeparator(true);
    // Before each opening every action except popClose is removed, then the items whose opener
    // exists go in front of it, followed by a separator. Removed actions stay owned by popList, so
    // they can be inserted again next time.
    connect(popList, &QMenu::aboutToShow, this, [this, offered, line] {
        for (QAction* a : popList->actions())
            if (a != popClose)
                popList->removeAction(a);
        QList<QAction*> shown;
        for (const auto& [item, openerOf] : *offered)
            if (openerOf())
                shown << item;
        if (!shown.isEmpty())
            popList->insertActions(popClose, shown << line);
    });
    // Mouse events of a list arrive at its viewport, so that is where the chart clicks are caught.
    ListBox1->viewport()->installEventFilter(this);
}

// Ctrl + left button opens the intraday chart, Shift + left button the
// K-line chart, of the line under the mouse.
bool TFAddSelfStock::ListChartClick(QMouseEvent* event) {
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (event->button() != Qt::LeftButton || !(ctrl || shift))
        return false;
    const QListWidgetItem* item = ListBox1->itemAt(event->position().toPoint());
    // Ctrl wins when both Ctrl and Shift are held.
    const TOpeners::TStockOpener opener = ctrl ? ShowTimeMap() : ShowKMap();
    // Returning false lets the release go on to the list as usual.
    if (!item || !opener)
        return false;
    const QString id = StockIDOfLine(item->text());
    if (!id.isEmpty())
        opener(id);
    // The click is taken even when the line yields no id.
    return true;
}

bool TFAddSelfStock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        ListChartClick(static_cast<QMouseEvent*>(event)))
        return true;
    if (watched == Edit1 && event->type() == QEvent::KeyPress)
        return EditKeyPress(static_cast<QKeyEvent*>(event));
    // Remembers the row before the key moves the selection, for the Up handling in ListKeyRelease.
    if (watched == ListBox1 && event->type() == QEvent::KeyPress)
        FListRowAtPress = ListBox1->currentRow();
    if (watched == ListBox1 && event->type() == QEvent::KeyRelease)
        return ListKeyRelease(static_cast<QKeyEvent*>(event));
    return TFBas::eventFilter(watched, event);
}

bool TFAddSelfStock::EditKeyPress(QKeyEvent* event) {
    // Down moves focus into the list and, from row -1, selects row 0; Up moves the selection but
    // keeps focus in the edit. Both keys are always taken, even when nothing moves.
    const int row = ListBox1->currentRow();
    switch (event->key()) {
    case Qt::Key_Down:
        if (row + 1 < ListBox1->count()) {
            ListBox1->setFocus();
            ListBox1->setCurrentRow(row + 1);
        }
        return true;
    case Qt::Key_Up:
        if (row > 0)
            ListBox1->setCurrentRow(row - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FindStock();
        return true;
    case Qt::Key_F12:
        AddSelected(false);
        return true;
    default:
        return false;
    }
}

bool TFAddSelfStock::ListKeyRelease(QKeyEvent* event) {
    // Holding Enter down adds only once, since repeated releases are ignored.
    if (event->isAutoRepeat())
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        AddSelected(false);
        return true;
    }
    // Up on the first line: the row before the key went down, not the one it moved to.
    if (event->key() == Qt::Key_Up && FListRowAtPress == 0) {
        Edit1->setFocus();
        // Puts the cursor at the end of the text without selecting it.
        Edit1->end(false);
        return true;
    }
    return false;
}
