#pragma once
// "成本/盈利": the cost price, planned selling price, quantity and note of each
// watched Shanghai or Shenzhen security, and the stamp-tax and commission
// rates of the profit figures. Opened modally, freed after closing.

#include "ui/base/BasDialog.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TStockList;

class TFStockPro : public TFBasDialog {
    Q_OBJECT
public:
    // Lists the Shanghai and Shenzhen securities of `quotes` and selects curStock.
    explicit TFStockPro(const QString& curStock);
    TFStockPro(const QString& curStock, TStockList& quotes);

    // Checks every edit and saves; false (nothing saved) when a check failed.
    bool Apply();
    // "查找": selects the first entry whose id, else whose name, contains the text.
    void Find();
    // Shows the rates and the selected security.
    void ShowSelection();
    // The id of the selected entry, or empty.
    QString SelectedStockID() const;

    // Rates as the edits show them: stamp tax per thousand, commission per ten thousand.
    static QString RateText(double fraction, double scale);
    // The fraction of a rate typed per `scale`; false when it is no number >= 0.
    static bool RateFromText(const QString& text, double scale, double& fraction);

    QListWidget* lbStockNames = nullptr;
    QLineEdit* edtFind = nullptr;
    QPushButton* btnFind = nullptr;
    QLabel* lblPrice = nullptr;
    QLabel* lblStockID = nullptr;
    QLabel* lblStockName = nullptr;
    QLabel* lblUpDown = nullptr;
    QLabel* lblUpDownAmt = nullptr;
    QLineEdit* edtStampTax = nullptr;
    QLineEdit* edtCommission = nullptr;
    QLineEdit* edtBuyPrice = nullptr;
    QLineEdit* edtSelPrice = nullptr;
    QLineEdit* edtQty = nullptr;
    QLineEdit* edtNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnApply = nullptr;

private:
    void BuildControls();
    void BuildRateControls();
    void BuildCostControls();
    void FillList(const QString& curStock);
    void ClearSelectionView();
    bool Refuse(QLineEdit* edit, const QString& what);
    bool SaveRates(double stampTax, double commission);
    bool SaveCostRecord(int qty);

    TStockList& FQuotes;
    QStringList FStockIDs; // parallel to lbStockNames
};

// Runs the dialog modally for the grid's current security.
void ShowStockPro(const QString& curStock);
