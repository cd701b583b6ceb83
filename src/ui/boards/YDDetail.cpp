/*
 * Shows three tabbed tables: every movement of the day, and per-stock counts of bullish and of
 * bearish movements. showEvent posts a fetch to a worker thread and shows a wait cursor until
 * Deliver or hideEvent. Deliver fills the three models in page order, or on failure keeps the old
 * rows and shows a time-stamped status line. Export writes the current page to an xlsx file named
 * from kTitles and opens it, through the AskFileName and OpenFile functions.
 */
#include "ui/boards/YDDetail.h"

#include "core/boards/UnusualRecords.h"
#include "ui/base/MsgBoxes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {
using TColumn = TYDTableModel::TColumn;

std::vector<TColumn> DetailColumns() {
    return {{QStringLiteral("Time"), QStringLiteral("时间"), 102},
            {QStringLiteral("StockName"), QStringLiteral("股票名称"), 117},
            {QStringLiteral("UnUsualType"), QStringLiteral("类型"), 120},
            {QStringLiteral("UnUsualQry"), QStringLiteral("数量"), 124},
            {QStringLiteral("Way"), QStringLiteral("方向"), 74}};
}

std::vector<TColumn> CountColumns() {
    return {{QStringLiteral("StockName"), QStringLiteral("股票名称"), 157},
            {QStringLiteral("Way"), QStringLiteral("Way"), 140},
            {QStringLiteral("count"), QStringLiteral("次数"), 117}};
}

// The detail rows show the direction as a word.
struct TDetailRow {
    const TDataRec* Rec;
    QString Value(const QString& name) const {
        const QString text = Rec->Value(name);
        return name == QLatin1String("Way") ? UnusualDirectionWord(text) : text;
    }
};

// Indexed by tab position, so the order must match the three AddPage calls in the constructor. The
// title names both the file and the sheet.
const char* const kTitles[] = {"全天异动明线", "利多统计", "利空统计"};

// Shows the wait cursor for the life of a scope and restores it when the scope ends, whichever way
// it is left.
class TWaitCursor {
public:
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TFYDDetail::TFYDDetail()
    : TFBas(QStringLiteral("FYDDetail")),
      FWorker(
          QStringLiteral("TThrdYDDetail"), [](const TNoRequest&) { return FetchAllDayMovements(); },
          [this](const TNoRequest&, TAllDayMovements day) { Deliver(std::move(day)); }) {
    setWindowTitle(QStringLiteral("异动明细"));
    resize(599, 595);
    QFont face(QStringLiteral("Tahoma"));
    face.setPixelSize(15);
    setFont(face);
    FPages = new QTabWidget(this);
    FStatus = new QLabel(this);
    FStatus->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPages);
    layout->addWidget(FStatus);
    // The order of these pages fixes the indexes of FModels, FViews and kTitles: 0 is the detail
    // page, 1 the bullish counts and 2 the bearish counts.
    AddPage(new TYDTableModel(DetailColumns(), true, this), QStringLiteral("明细"));
    AddPage(new TYDTableModel(CountColumns(), false, this), QStringLiteral("统计(利好)"));
    AddPage(new TYDTableModel(CountColumns(), false, this), QStringLiteral("统计(利空)"));
    FPopup.addAction(QStringLiteral("刷新"), this, [this] { Reload(); });
    FPopup.addAction(QStringLiteral("导出"), this, [this] { Export(); });
    // Export calls these only through the members. With no AskFileName it stops as if cancelled,
    // and with no OpenFile it skips opening.
    AskFileName = [this](const QString& suggested) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("导出"), QDir::home().filePath(suggested),
                                            QStringLiteral("Excel (*.xlsx)"));
    };
    OpenFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

QTableView* TFYDDetail::AddPage(TYDTableModel* model, const QString& caption) {
    auto* view = new QTableView(FPages);
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #77BBFF; }"));
    view->setContextMenuPolicy(Qt::NoContextMenu);
    for (int c = 0; c < model->columnCount(); ++c)
        view->setColumnWidth(c, model->Columns()[size_t(c)].Width);
    FPages->addTab(view, caption);
    FModels.push_back(model);
    FViews.push_back(view);
    return view;
}

TFYDDetail::~TFYDDetail() {
    SetWaitCursor(false);
}

void TFYDDetail::SetWaitCursor(bool on) {
    // The flag keeps Qt's override-cursor stack balanced. Repeated Reloads push only once, and the
    // destructor and hideEvent pop only a cursor this window pushed.
    if (on == FWaitCursor)
        return;
    FWaitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TFYDDetail::Reload() {
    SetWaitCursor(true);
    FWorker.Post({});
}

void TFYDDetail::Deliver(TAllDayMovements day) {
    SetWaitCursor(false);
    if (!day.Understood) {
        // A failed fetch keeps the rows already shown; only the status line reports the time.
        FStatus->setText(QStringLiteral("%1 刷新失败，显示的是上次的数据")
                             .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
        FStatus->show();
        return;
    }
    FStatus->hide();
    std::vector<TDetailRow> detail;
    detail.reserve(size_t(day.Rows.Count()));
    for (const auto& rec : day.Rows)
        detail.push_back({rec.get()});
    FModels[0]->SetRows(detail);
    FModels[1]->SetRows(day.Counts.Bullish);
    FModels[2]->SetRows(day.Counts.Bearish);
    // The count pages get their first row as current; the detail page's current index is left
    // alone.
    for (size_t page = 1; page < FViews.size(); ++page)
        if (FModels[page]->rowCount() > 0)
            FViews[page]->setCurrentIndex(FModels[page]->index(0, 0));
}

bool TFYDDetail::Export() {
    const int page = FPages->currentIndex();
    const QString title = QString::fromUtf8(kTitles[page]);
    const QString path = AskFileName ? AskFileName(title + QStringLiteral(".xlsx")) : QString();
    // An empty name means the chooser was cancelled or is not set, and nothing is written.
    if (path.isEmpty())
        return false;
    QString error;
    bool written = false;
    {
        TWaitCursor wait;
        written = WriteSheetXlsx(path, FModels[size_t(page)]->Sheet(title), error);
    }
    if (!written) {
        ErrorBox(QStringLiteral("导出失败，文件没有写成：%1\n%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    // A written file counts as exported even when no program opens it; the user is only told.
    if (OpenFile && !OpenFile(path))
        InfoMsgBox(QStringLiteral("已导出到 %1，但没有能打开它的程序").arg(QDir::toNativeSeparators(path)));
    return true;
}

void TFYDDetail::showEvent(QShowEvent* event) {
    TFBas::showEvent(event);
    Reload();
}

void TFYDDetail::hideEvent(QHideEvent* event) {
    // Hiding cancels the pending fetch and drops the wait cursor that Reload set, whether or not a
    // reply comes later.
    FWorker.Cancel();
    SetWaitCursor(false);
    TFBas::hideEvent(event);
}

void TFYDDetail::contextMenuEvent(QContextMenuEvent* event) {
    FPopup.popup(event->globalPos());
}
