/*
 * A window lists new securities for a chosen period. Changing the combo box starts a chain in
 * FChain from the period index and today's date, clears the list and posts the first page request
 * to an idle worker. Each delivered page goes through FChain.Accept. Its newly added items are
 * appended with the security id under Qt::UserRole, and any further request Accept returns is
 * posted, so the chain runs itself page by page. FLoading records whether the current chain still
 * expects a page. Adding reads the id from the selected line and hands it to the callback.
 */
#include "ui/info/NewStock.h"

#include "core/cycle/IdleRequestWorker.h"
#include "ui/ticker/KeyUpActions.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// The worker gets the page fetch function and a delivery callback into PageArrived. inFlight is
// only forwarded to it.
TFNewStock::TFNewStock(TAddToWatchList add, DetachedThreadCount* inFlight)
    : TFBas(QStringLiteral("FNewStock")), FAdd(std::move(add)),
      FWorker(std::make_unique<TIdleRequestWorker<TNewStockRequest, TNewStockPage>>(
          QStringLiteral("TThrdNewStock"), FetchNewStockPage,
          [this](const TNewStockRequest& request, TNewStockPage page) { PageArrived(request, page); },
          inFlight)) {
    setWindowTitle(QStringLiteral("新股"));
    BuildControls();
}

TFNewStock::~TFNewStock() = default;

bool TFNewStock::Loading() const {
    return FLoading;
}

void TFNewStock::BuildControls() {
    resize(305, 442);
    Label1 = new QLabel(QStringLiteral("上市日期"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems(NewStockPeriods());
    // Index -1 leaves the combo empty, so building the window starts no fetch; showEvent picks the
    // first period on first show.
    ComboBox1->setCurrentIndex(-1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(QFont(QStringLiteral("Tahoma")));
    btnAdd = new QPushButton(QStringLiteral("添加F10"), this);
    btnAdd->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("退出Esc"), this);
    btnCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(ComboBox1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnAdd);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(bottom);

    // These signals are connected after the items are added and the index is reset, so building
    // the controls never triggers ComboBox1Change.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ListBox1DblClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::hide);
    auto* keys = new TKeyUpActions(this);
    keys->On(Qt::Key_F10, [this] { ListBox1DblClick(); });
    keys->On(Qt::Key_Escape, [this] { hide(); });
    keys->Watch();
}

void TFNewStock::showEvent(QShowEvent* event) {
    TFBas::showEvent(event);
    // The first show picks the shortest period; later shows keep the list.
    if (ComboBox1->currentIndex() < 0)
        ComboBox1->setCurrentIndex(0);
}

void TFNewStock::ComboBox1Change() {
    const std::optional<TNewStockRequest> first =
        FChain.Start(ComboBox1->currentIndex(), QDate::currentDate());
    // When Start gives no request, the list, FLoading and the worker are left as they are.
    if (!first)
        return;
    ListBox1->clear();
    FLoading = true;
    FWorker->Post(*first);
}

void TFNewStock::PageArrived(const TNewStockRequest& request, const TNewStockPage& page) {
    const std::optional<TNewStockRequest> next = FChain.Accept(request, page);
    // Only the items Accept reports as added are appended, in that order. The id is kept beside
    // the shown line.
    for (const TNewStockItem& item : FChain.Added()) {
        auto* line = new QListWidgetItem(item.Line, ListBox1);
        line->setData(Qt::UserRole, item.Id);
    }
    // Only the newest request is delivered, so a page of the current chain
    // always arrives and this is where a chain ends.
    if (request.Generation == FChain.Generation())
        FLoading = bool(next);
    // Posting whatever Accept returns keeps pages coming until Accept yields nothing.
    if (next)
        FWorker->Post(*next);
}

void TFNewStock::ListBox1DblClick() {
    const QListWidgetItem* line = ListBox1->currentItem();
    // A current item alone is not enough: it must also be selected, and an add callback must be
    // set.
    if (!line || !line->isSelected() || !FAdd)
        return;
    const QString id = line->data(Qt::UserRole).toString();
    // Lines without an id are ignored.
    if (!id.isEmpty())
        FAdd(id);
}
