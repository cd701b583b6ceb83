#pragma once
// "股票第一次到达阀值时间": today's first touches of the rise and fall
// threshold, and the switch and value of the feature. Created at start-up,
// shown from the main menu; it lists the notices the quote worker queues.

#include "ui/base/Bas.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TStockList;
struct TFirstTouchNotice;

class TFThreshold : public TFBas {
    Q_OBJECT
public:
    explicit TFThreshold(TStockList& list);
    ~TFThreshold() override;

    // One notice: a new day empties both lists first.
    void AddNotice(const TFirstTouchNotice& notice);

    QListWidget* RiseList() const { return FRise; }
    QListWidget* FallList() const { return FFall; }

private:
    void TakeQueuedNotices();
    void SwitchChanged(bool on);
    void Apply();
    void EnableGroup(bool on);

    TStockList& FStocks;
    QString FToDay;
    QCheckBox* FOn = nullptr;
    QLineEdit* FValue = nullptr;
    QListWidget* FRise = nullptr;
    QListWidget* FFall = nullptr;
    QList<QWidget*> FGroupControls;
};
