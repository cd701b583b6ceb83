/*
 * Lets the user pick one of three stock pools kept in FPara, rename it, save the current condition
 * into it, delete it or view it. Reload reads the file, relabels the radio buttons and leaves no
 * pool selected; selecting a pool fills the name edit and shows its state. Every write goes
 * through Write, which refuses when the file could not be read. Name edits stay pending until the
 * edit is left or the dialog closes. FMessage, FRebuild and FViewer are callbacks fields.
 */
#include "ui/screener/SelStockPool.h"

#include "ui/base/MsgBoxes.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
QString U8(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace

TFSelStockPool::TFSelStockPool(const QString& condition, QWidget* parent)
    : QDialog(parent), FCondition(condition) {
    setObjectName(QStringLiteral("FSelStockPool"));
    setWindowTitle(U8("选择股票池"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(688, 242);
    // Messages go to an info box by default; FMessage is a field, so it can be replaced.
    FMessage = [](const QString& text) { InfoMsgBox(text); };
    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(U8("编辑修改股票池名称")));
    FName = new QLineEdit;
    FName->setObjectName(QStringLiteral("edtName"));
    nameRow->addWidget(FName);
    FState = new QLabel;
    FState->setTextFormat(Qt::PlainText);
    FState->setStyleSheet(QStringLiteral("color: red"));
    nameRow->addWidget(FState);
    layout->addLayout(nameRow);
    auto* box = new QGroupBox(U8("最多可定义三个股票池"));
    auto* items = new QHBoxLayout(box);
    FGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        FItems[i] = new QRadioButton;
        FGroup->addButton(FItems[i], i);
        items->addWidget(FItems[i]);
    }
    layout->addWidget(box);
    auto* poolButtons = new QHBoxLayout;
    FView = new QPushButton(U8("查看股票池股票明细"));
    FDelete = new QPushButton(U8("删除股票池"));
    poolButtons->addWidget(FView);
    poolButtons->addWidget(FDelete);
    poolButtons->addStretch(1);
    layout->addLayout(poolButtons);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    FSave = new QPushButton(U8("保存"));
    auto* cancel = new QPushButton(U8("取消"));
    bottom->addWidget(FSave);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    // Without a condition there is nothing to save, so the Save button is hidden.
    FSave->setVisible(!condition.isEmpty());
    connect(FGroup, &QButtonGroup::idClicked, this, &TFSelStockPool::SelectPool);
    connect(FName, &QLineEdit::textEdited, this, &TFSelStockPool::Rename);
    connect(FName, &QLineEdit::editingFinished, this, &TFSelStockPool::WritePendingName);
    connect(FSave, &QPushButton::clicked, this, &TFSelStockPool::Save);
    connect(FDelete, &QPushButton::clicked, this, &TFSelStockPool::Delete);
    connect(FView, &QPushButton::clicked, this, &TFSelStockPool::View);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    Reload();
}

void TFSelStockPool::Reload() {
    FWritable = FPara.Load() != TPoolFileState::Unreadable;
    // An exclusive group cannot uncheck its checked button, so exclusivity is off while all three
    // are cleared.
    FGroup->setExclusive(false);
    for (int i = 0; i < 3; ++i) {
        FItems[i]->setChecked(false);
        FItems[i]->setText(QString::number(i + 1) + u':' + FPara.PoolName[size_t(i)]);
    }
    FGroup->setExclusive(true);
    FState->setText(FWritable ? QString() : U8("StockPoolPara.ini 无法读取，股票池不会改写"));
    // No pool is selected after a reload, so view and delete stay off until one is.
    FView->setEnabled(false);
    FDelete->setEnabled(false);
}

int TFSelStockPool::SelectedPool() const {
    // -1 when no pool is checked.
    return FGroup->checkedId();
}

void TFSelStockPool::SelectPool(int pool) {
    FItems[pool]->setChecked(true);
    {
        const QSignalBlocker block(FName);
        // mid(2) drops the "n:" prefix from the button text; the blocker keeps this programmatic
        // fill from firing FName's signals.
        FName->setText(FItems[pool]->text().mid(2));
    }
    ShowState(pool);
}

void TFSelStockPool::ShowState(int pool) {
    // When the file is unreadable, the warning from Reload stays in place and the buttons stay
    // disabled.
    if (!FWritable)
        return;
    const bool defined = FPara.IsDefined(pool);
    FState->setText(defined ? U8("已定义") : U8("没定义"));
    FState->setStyleSheet(defined ? QStringLiteral("color: red") : QStringLiteral("color: grey"));
    FView->setEnabled(defined);
    // A condition that does not pass the checks is still something to delete.
    FDelete->setEnabled(defined || !FPara.Condition[size_t(pool)].trimmed().isEmpty());
}

bool TFSelStockPool::Write() {
    if (!FWritable) {
        FMessage(U8("StockPoolPara.ini 无法读取，股票池不会改写"));
        return false;
    }
    if (!FPara.Save()) {
        FMessage(U8("StockPoolPara.ini 未能写入，股票池没有保存"));
        return false;
    }
    // Every write holds the whole file, the new name included.
    FNameChanged = false;
    return true;
}

void TFSelStockPool::Rename(const QString& name) {
    const int pool = SelectedPool();
    // Renaming needs a selected pool and a writable file; otherwise the edit is emptied and the
    // reason shown.
    if (pool < 0 || !FWritable) {
        const QSignalBlocker block(FName);
        FName->clear();
        FMessage(pool < 0 ? U8("请选择一项股票池") : U8("StockPoolPara.ini 无法读取，股票池不会改写"));
        return;
    }
    FItems[pool]->setText(QString::number(pool + 1) + u':' + name);
    FPara.PoolName[size_t(pool)] = name;
    // Written when the edit is left or the dialog closes, not per keystroke.
    FNameChanged = true;
}

void TFSelStockPool::WritePendingName() {
    // Writes only when a rename is pending; a failed write leaves it pending for the next try.
    if (FNameChanged && Write())
        FNameChanged = false;
}

void TFSelStockPool::done(int result) {
    // Accept and reject both end here, so a pending name is written before the dialog closes.
    WritePendingName();
    QDialog::done(result);
}

void TFSelStockPool::Save() {
    const int pool = SelectedPool();
    if (pool < 0) {
        FMessage(U8("请选择三个股票池中的一个"));
        return;
    }
    // The condition is stored in FPara before writing, so it stays in memory even if the write
    // fails.
    FPara.Condition[size_t(pool)] = FCondition;
    if (!Write())
        return;
    if (FRebuild)
        FRebuild();
    // FSaved records the save before the dialog is accepted.
    FSaved = true;
    accept();
}

void TFSelStockPool::Delete() {
    const int pool = SelectedPool();
    if (pool < 0) {
        FMessage(U8("请选择三个股票池中的一个"));
        return;
    }
    FName->clear();
    FPara.Condition[size_t(pool)].clear();
    // A deleted pool gets its default name back along with an empty condition.
    FPara.PoolName[size_t(pool)] = TStockPoolPara::DefaultName(pool);
    if (!Write())
        return;
    if (FRebuild)
        FRebuild();
    // Rereads the file, so the buttons show what was written and no pool stays selected.
    Reload();
}

void TFSelStockPool::View() {
    const int pool = SelectedPool();
    if (pool < 0) {
        FMessage(U8("请选择三个股票池中的一个"));
        return;
    }
    if (FViewer)
        FViewer(pool);
}
