#pragma once
// "外围指数": the fixed catalogue of outside indexes and indicators on four
// pages; a double-click or "添加" adds the selected one to the ticker's
// current sector. Created hidden at start-up.

#include "ui/base/Bas.h"

#include <QList>
#include <functional>

class QListWidget;
class QPushButton;
class QTabWidget;

class TFOutIndex : public TFBas {
    Q_OBJECT
public:
    using TAddToWatchList = std::function<void(const QString& stockId)>;

    explicit TFOutIndex(TAddToWatchList add);

    // Adds the selected item of `list`; nothing without a selection.
    void ListBoxDblClick(QListWidget* list);
    void Button1Click();

    QTabWidget* PageControl1 = nullptr;
    QList<QListWidget*> ListBoxes; // lsb21, lsb23, lsb6, lsb3
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void BuildControls();

    TAddToWatchList FAdd;
};
