#pragma once
// "提醒": the alert settings (RemindAll, auto-close of pop-ups, the way
// alerts are shown) and the price thresholds of each A-share of the watch
// list, stored in StockInfo.ini.
//
// The thresholds on screen belong to the security shown; they are saved for
// it when another entry is chosen, on "应用" and "确定", and when the dialog
// closes by any means. The settings are saved at the same moments, also when
// no security is shown, so a change is never thrown away unnoticed.

#include "ui/base/BasDialog.h"

#include <QStringList>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TStockList;

class TFRemind : public TFBasDialog {
    Q_OBJECT
public:
    TFRemind(TStockList& list, const QString& curStock);
    ~TFRemind() override;

    // Opens the dialog modally on the quote list for the grid's current
    // security and returns once it is closed.
    static void Execute(TStockList& list, const QString& curStock);

    QString ShownStockID() const { return FShownID; }

protected:
    // Every way of closing ("确定", "取消", Esc, the window's close button)
    // hides the dialog, and that saves.
    void hideEvent(QHideEvent* event) override;

private:
    void BuildControls();
    void FillList();
    void LoadSettingsControls();
    void EnableAutoClose(bool on);
    void RowChosen(int row);
    void ShowStock(int row);
    void ShowStockLabels(const QString& id);
    void Find();
    void Save();
    void SaveSettings();
    void SaveShownThresholds();
    void ApplyUpDowToAll();
    void ClearAll();
    // Reads whether each entry has a threshold stored, and colours the list.
    void RefreshThresholdMarks();
    void MarkEntries(const QStringList& written, bool hasThreshold);
    void RefreshEntryColors();

    TStockList& FStocks;
    QStringList FIDs; // parallel to the list's entries
    std::vector<bool> FHasThreshold;
    QString FShownID;

    QListWidget* FList = nullptr;
    QLineEdit* FFind = nullptr;
    QCheckBox* FRemindAll = nullptr;
    QCheckBox* FAutoClose = nullptr;
    QLabel* FMsgShowLabel = nullptr;
    QSpinBox* FCloseTime = nullptr;
    QLabel* FCloseTimeLabel = nullptr;
    QButtonGroup* FRemindType = nullptr;
    QLabel* FPrice = nullptr;
    QLabel* FID = nullptr;
    QLabel* FName = nullptr;
    QLabel* FUpDown = nullptr;
    QLabel* FUpDownAmt = nullptr;
    QLineEdit* FUpTo = nullptr;
    QLineEdit* FDowTo = nullptr;
    QLineEdit* FUpDowTo = nullptr;
};
