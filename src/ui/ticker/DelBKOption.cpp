/*
 * Asks how to treat the stocks of a sector being deleted and returns the answer as a
 * TMoveBKChoice. Each show refills the target list from iBKs with nothing picked, and restores the
 * last position and option from the LastInfo settings. Every close, confirmed or not, passes
 * through done and writes them back. OkClick sets iResult only for a complete answer.
 * ChooseMoveTargetWithDialog fills iBKs in the order of its own sector list, then maps the checked
 * option and the combo index back onto that list.
 */
#include "ui/ticker/DelBKOption.h"

#include "core/AppGlobals.h"
#include "core/settings/SettingsStore.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/KeyUpActions.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace {

const QString kSection = QStringLiteral("LastInfo");
const QString kLeftKey = QStringLiteral("DelBkOption_Left");
const QString kTopKey = QStringLiteral("DelBkOption_Top");
const QString kOptionKey = QStringLiteral("DelBkOption");

// A negative stored coordinate becomes 10, so -40 gives 10, while 0 is kept. def is only passed
// through to the store.
int ReadPosition(const QString& key, int def) {
    const int v = SettingsStore().IntValue(kSection, key, def);
    return v < 0 ? 10 : v;
}

} // namespace

// Asked while the ticker, which stays on top, is the active window.
TFDelBKOption::TFDelBKOption(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FDelBKOption"));
    setWindowTitle(QStringLiteral("处理"));
    // The children below are placed by fixed coordinates, so the size is fixed to match them.
    setFixedSize(260, 170);
    rgOption = new QGroupBox(QStringLiteral("处理方式"), this);
    rgOption->setGeometry(10, 8, 240, 80);
    rbDelete = new QRadioButton(QStringLiteral("删除板块的股票"), rgOption);
    rbDelete->setGeometry(12, 22, 200, 22);
    rbMove = new QRadioButton(QStringLiteral("转移到其它板块"), rgOption);
    rbMove->setGeometry(12, 48, 200, 22);
    // The ids are the Option values, so checkedId() gives DeleteStocks or MoveStocks directly, or
    // -1 when neither is checked.
    FOptions = new QButtonGroup(this);
    FOptions->addButton(rbDelete, DeleteStocks);
    FOptions->addButton(rbMove, MoveStocks);
    cbBKNames = new QComboBox(this);
    cbBKNames->setObjectName(QStringLiteral("cbBKNames"));
    cbBKNames->setGeometry(10, 96, 240, 24);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setGeometry(84, 132, 80, 26);
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setGeometry(170, 132, 80, 26);
    connect(btnOK, &QPushButton::clicked, this, &TFDelBKOption::OkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Escape rejects on its release. Watch must come after every control is created, because it
    // hooks only the widgets that exist when it runs.
    auto* keys = new TKeyUpActions(this);
    keys->On(Qt::Key_Escape, [this] { reject(); });
    keys->Watch();
}

int TFDelBKOption::ItemIndex() const {
    return FOptions->checkedId();
}

void TFDelBKOption::SetItemIndex(int index) {
    if (QAbstractButton* b = FOptions->button(index)) {
        b->setChecked(true);
        return;
    }
    // A stored value of no item leaves both unchecked.
    FOptions->setExclusive(false);
    rbDelete->setChecked(false);
    rbMove->setChecked(false);
    FOptions->setExclusive(true);
}

int TFDelBKOption::TargetIndex() const {
    return cbBKNames->currentIndex();
}

void TFDelBKOption::showEvent(QShowEvent* event) {
    // The list is rebuilt on every show because iBKs may differ between shows. Index -1 leaves no
    // target preselected, so a move must be picked explicitly.
    cbBKNames->clear();
    cbBKNames->addItems(iBKs);
    cbBKNames->setCurrentIndex(-1);
    RestoreState();
    QDialog::showEvent(event);
}

void TFDelBKOption::RestoreState() {
    move(ReadPosition(kLeftKey, 500), ReadPosition(kTopKey, 300));
    SetItemIndex(SettingsStore().IntValue(kSection, kOptionKey, DeleteStocks));
}

// A dialog closed with nothing checked stores -1, and the next RestoreState then shows both
// options unchecked.
void TFDelBKOption::StoreState() const {
    SettingsStore().SetValues(kSection, {{kLeftKey, QString::number(x())},
                                         {kTopKey, QString::number(y())},
                                         {kOptionKey, QString::number(ItemIndex())}});
}

void TFDelBKOption::OkClick() {
    const int item = ItemIndex();
    // A move without a target keeps the dialog open after the message.
    if (item == MoveStocks && TargetIndex() < 0) {
        InfoMsgBox(QStringLiteral("请选择要转移到的板块"));
        return;
    }
    // With neither option checked, OK does nothing and the dialog stays open.
    if (item < 0)
        return;
    // iResult is set before accept, because the caller reads it once exec returns.
    iResult = true;
    accept();
}

// Accept and reject both end here, so position and option are saved on cancel and Escape too.
void TFDelBKOption::done(int result) {
    StoreState();
    QDialog::done(result);
}

TMoveBKChoice ChooseMoveTargetWithDialog(TStockGridModel& grid, TBK* bk) {
    const std::vector<TBK*> targets = grid.MoveTargets(bk);
    TFDelBKOption dialog;
    // Names are appended in the order of targets, so a combo index is also an index into targets.
    for (const TBK* other : targets)
        dialog.iBKs.append(other->BkName());
    dialog.exec();
    if (!dialog.iResult)
        return {TMoveBKChoice::Cancel};
    const int target = dialog.TargetIndex();
    // A move whose index falls outside targets is treated like a delete.
    if (dialog.ItemIndex() == TFDelBKOption::MoveStocks && target >= 0 && target < int(targets.size()))
        return {TMoveBKChoice::MoveStocks, targets[size_t(target)]};
    return {TMoveBKChoice::DropStocks};
}
