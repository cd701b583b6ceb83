/*
 * Builds a tabbed window from OutIndexCatalogue, one QListWidget per catalogue page, with each
 * line carrying its id under Qt::UserRole. ListBoxes keeps the lists in catalogue order. A
 * double-click on a line, or Add acting on the visible tab's list, passes the selected id to the
 * add callback. Close and the window's close button only hide the window.
 */
#include "ui/info/OutIndex.h"

#include "core/info/OutIndex.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// These flags give a fixed-size dialog frame with a title, a system menu and a close button.
TFOutIndex::TFOutIndex(TAddToWatchList add)
    : TFBas(QStringLiteral("FOutIndex"), Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                                             Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FAdd(std::move(add)) {
    setWindowTitle(QStringLiteral("外围指数"));
    BuildControls();
}

void TFOutIndex::BuildControls() {
    setFixedSize(380, 410);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The id travels with its line, so the shown name alone is never read back.
    for (const TOutIndexPage& page : OutIndexCatalogue()) {
        // The list is created without a parent; addTab below puts it into the tab widget.
        auto* list = new QListWidget;
        list->setObjectName(page.ListName);
        for (const TOutIndexItem& item : page.Items) {
            auto* line = new QListWidgetItem(item.Name, list);
            line->setData(Qt::UserRole, item.Id);
        }
        // Each handler captures its own list, so a double-click acts on the tab it came from.
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { ListBoxDblClick(list); });
        PageControl1->addTab(list, page.Caption);
        ListBoxes.append(list);
    }
    PageControl1->setCurrentIndex(0);
    Button1 = new QPushButton(QStringLiteral("添加"), this);
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("关闭"), this);
    Button2->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &TFOutIndex::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QWidget::hide);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(bottom);
}

void TFOutIndex::ListBoxDblClick(QListWidget* list) {
    // A null list, as Button1Click passes when the current tab is not a list, does nothing.
    const QListWidgetItem* line = list ? list->currentItem() : nullptr;
    if (!line || !line->isSelected() || !FAdd)
        return;
    const QString id = line->data(Qt::UserRole).toString();
    if (!id.isEmpty())
        FAdd(id);
}

void TFOutIndex::Button1Click() {
    // With no tabs currentWidget is null, and qobject_cast then yields null.
    ListBoxDblClick(qobject_cast<QListWidget*>(PageControl1->currentWidget()));
}
