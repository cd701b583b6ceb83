#pragma once
// "新股": the Shanghai and Shenzhen securities listed within a chosen period,
// newest first, read page by page from the listings table on a worker; a
// double-click, "添加F10" or F10 adds the selected one to the ticker's
// current sector. Created hidden at start-up; the list is rebuilt only when
// the period changes, so hiding and showing keep it.

#include "core/info/NewStockChain.h"
#include "ui/base/Bas.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class DetachedThreadCount;
template <class TRequest, class TResult> class TIdleRequestWorker;

class TFNewStock : public TFBas {
    Q_OBJECT
public:
    using TAddToWatchList = std::function<void(const QString& stockId)>;

    // `inFlight`, when given, counts the page requests not yet delivered.
    explicit TFNewStock(TAddToWatchList add, DetachedThreadCount* inFlight = nullptr);
    ~TFNewStock() override;

    void ComboBox1Change();
    // Adds the selected line's security; nothing without a selection.
    void ListBox1DblClick();
    // The page last asked for (FPage).
    int Page() const { return FChain.Page(); }
    // A page of the current chain is still to come.
    bool Loading() const;

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void PageArrived(const TNewStockRequest& request, const TNewStockPage& page);

    TAddToWatchList FAdd;
    TNewStockChain FChain;
    bool FLoading = false;
    std::unique_ptr<TIdleRequestWorker<TNewStockRequest, TNewStockPage>> FWorker;
};
