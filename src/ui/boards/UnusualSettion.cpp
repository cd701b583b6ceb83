/*
 * Lists the bullish and bearish movement types as checkable items and keeps the codes beside each
 * list in row order, so row i of clbUp stands for cbUp[i]. Ticks are loaded from the stored filter
 * at construction and again on each showing. The OK button turns the ticks back into filter text
 * and stores it, closing the dialog only when storing succeeded.
 */
#include "ui/boards/UnusualSettion.h"

#include "core/boards/UnusualTypes.h"
#include "core/settings/SettingsStore.h"
#include "ui/base/MsgBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFUnusualSettion::TFUnusualSettion(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FUnusualSettion"));
    setWindowTitle(QStringLiteral("盘面异动关注设置"));
    resize(369, 308);
    clbUp = new QListWidget(this);
    clbDown = new QListWidget(this);
    // A way of 1 fills the bullish list and -1 the bearish one; a type with any other way appears
    // in neither.
    Fill(clbUp, 1);
    Fill(clbDown, -1);
    LoadTicks();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("利好"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("利空"), this), 0, 1);
    grid->addWidget(clbUp, 1, 0);
    grid->addWidget(clbDown, 1, 1);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    connect(ok, &QPushButton::clicked, this, [this] {
        // A failed save leaves the dialog open with its ticks, after Save has shown the error.
        if (Save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFUnusualSettion::Fill(QListWidget* list, int way) {
    QList<int>& codes = way > 0 ? cbUp : cbDown;
    for (const TUnusualType& type : UnusualTypes()) {
        if (type.Way != way)
            continue;
        auto* item = new QListWidgetItem(QString::fromUtf8(type.Name), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        codes << type.Code;
    }
}

void TFUnusualSettion::LoadTicks() {
    const QList<int> ticked = UnusualFilterCodes(Settings()->UnusualFilter);
    const auto tick = [&ticked](QListWidget* list, const QList<int>& codes) {
        for (int row = 0; row < list->count(); ++row)
            list->item(row)->setCheckState(ticked.contains(codes[row]) ? Qt::Checked : Qt::Unchecked);
    };
    tick(clbUp, cbUp);
    tick(clbDown, cbDown);
}

void TFUnusualSettion::showEvent(QShowEvent* event) {
    // A cancelled opening leaves its ticks behind; the next one starts from the store.
    LoadTicks();
    QDialog::showEvent(event);
}

QString TFUnusualSettion::FilterText() const {
    QList<int> picked;
    const auto collect = [&picked](const QListWidget* list, const QList<int>& codes) {
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                picked << codes[row];
    };
    // Bullish codes come first, each list in row order, before UnusualFilterText joins them.
    collect(clbUp, cbUp);
    collect(clbDown, cbDown);
    return UnusualFilterText(picked);
}

bool TFUnusualSettion::Save() {
    const QString filter = FilterText();
    // Change receives a function that edits the settings. Only its true result, meaning the change
    // was stored, lets the dialog be accepted.
    if (SettingsStore().Change([&filter](TSettings& s) { s.UnusualFilter = filter; }))
        return true;
    ErrorBox(QStringLiteral("设置无法保存：config.ini 写入失败"));
    return false;
}
