#pragma once
// "处理": what happens to the stocks of a sector being deleted — dropped with
// it, or moved to another sector. Cancelling keeps the sector.

#include "core/grid/StockGridModel.h"

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TFDelBKOption : public QDialog {
    Q_OBJECT
public:
    enum Option { DeleteStocks = 0, MoveStocks = 1 };

    explicit TFDelBKOption(QWidget* parent = nullptr);

    // The sectors offered as targets, in display order (set before showing).
    QStringList iBKs;
    // True when the user confirmed.
    bool iResult = false;

    // The checked item of "处理方式", or -1.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The index in iBKs of the chosen target, or -1.
    int TargetIndex() const;

    QGroupBox* rgOption = nullptr;
    QRadioButton* rbDelete = nullptr;
    QRadioButton* rbMove = nullptr;
    QComboBox* cbBKNames = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClick();
    void RestoreState();
    void StoreState() const;

    QButtonGroup* FOptions = nullptr;
};

// Asks what to do with the rows of `bk` before the grid deletes it. Every
// other user sector is offered as a target; the sector itself and the fixed
// sectors are not, since moving the rows there would lose them.
TMoveBKChoice ChooseMoveTargetWithDialog(TStockGridModel& grid, TBK* bk);
