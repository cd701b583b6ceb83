#pragma once
// The stock screener (股票选择器): one page of input controls per catalogue
// condition, the strip of chosen conditions, and the matches of the service
// page by page. Every change queries at once, off the main thread; typing
// waits for a pause, and a reply older than the latest query is dropped.
// The pool viewer is the same window with its input pages hidden.

#include "core/screener/ScreenRunner.h"
#include "core/screener/SeltionField.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TConditionStrip;
class TFBKSelecttion;
class TScreenResultModel;

// A one-click choice on a condition page.
class TSelLabel : public QLabel {
    Q_OBJECT
public:
    TSelLabel(const TParaValue& choice, const QString& untType, QWidget* parent);
    TParaValue Choice;
    QString UntType;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TFStockSelection : public QWidget {
    Q_OBJECT
public:
    // `picker` may be null (the pool viewer has no sector buttons to use it).
    explicit TFStockSelection(TFBKSelecttion* picker, bool poolViewer = false, QWidget* parent = nullptr);
    ~TFStockSelection() override;

    // Rebuilds the condition string and the strip, and queries page 1.
    void RefleshData();
    // Queries one page of the current condition string.
    void RefleshData(int page, int pageSize);
    // The pool viewer: shows the members of pool 0..2 of StockPoolPara.ini.
    bool LoadPool(int pool);
    // Removes one chosen condition and resets its controls.
    void DelContion(const TSeltionField& field);
    void ClearConditions();

    const TSeltionFieldLst& SelFieldLst() const { return FSelFieldLst; }
    QString Condition() const { return FCondition; }
    TScreenResultModel* ResultModel() const { return FModel; }
    QTableView* ResultTable() const { return FTable; }
    TConditionStrip* Strip() const { return FStrip; }
    QLabel* CurPageLabel() const { return FCurPage; }
    QLabel* PageCountLabel() const { return FPageCount; }
    QLabel* TotalLabel() const { return FTotal; }
    // Input errors and the outcome of the last query, in red beside the total.
    QLabel* NoticeLabel() const { return FNotice; }
    QLineEdit* PageSizeEdit() const { return FPageSize; }
    QPushButton* PrevButton() const { return FPrev; }
    QPushButton* NextButton() const { return FNext; }
    // Opens a page in the browser; tests replace it.
    void SetUrlOpener(std::function<void(const QString&)> opener) { FOpenUrl = std::move(opener); }
    // The "保存到股票池" handler: gets the list as JSON and returns whether it was saved.
    void SetPoolSaver(std::function<bool(const QString& json)> saver) { FSavePool = std::move(saver); }
    // The sector picker, when it is made after this window.
    void SetPicker(TFBKSelecttion* picker) { FPicker = picker; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TFBKSelecttion* FPicker;
    bool FPoolViewer;
    TSeltionFieldLst FSelFieldLst;
    QString FCondition;
    // The condition whose columns the table shows, and whether its rows and
    // page displays came from a reply (a failed re-query then leaves them).
    QString FShownCondition;
    bool FHasResult = false;
    int FAskedPage = 1;
    QString FInputNotice;
    QString FQueryNotice;
    TScreenRunner FRunner;
    QTabWidget* FMainPages = nullptr;
    QList<QTabWidget*> FPageControls;
    TConditionStrip* FStrip = nullptr;
    QLabel* FCurPage = nullptr;
    QLabel* FPageCount = nullptr;
    QLabel* FTotal = nullptr;
    QLabel* FNotice = nullptr;
    QLineEdit* FPageSize = nullptr;
    QPushButton* FPrev = nullptr;
    QPushButton* FNext = nullptr;
    QPushButton* FSectorButtons[3] = {};
    QList<QWidget*> FEditorOnly;
    QRadioButton* FRangeItems[6] = {};
    TScreenResultModel* FModel = nullptr;
    QTableView* FTable = nullptr;
    std::function<void(const QString&)> FOpenUrl;
    std::function<bool(const QString&)> FSavePool;

    void BuildPages();
    QWidget* BuildRangePage();
    QWidget* BuildConditionPage(const TPara& para);
    QWidget* BuildPageBar();
    void BuildTable();

    void BoundChanged(QWidget* page, bool typing);
    void ChoiceClicked(TSelLabel* label);
    void FlagToggled(const TPara& para, bool on);
    void MarketRangeChosen(int item);
    void IndexToggled(const QString& box, const QString& caption, bool on);
    void PickSectors(int kind);
    void RebuildPageCondition(QWidget* page);

    void Refresh(bool typing);
    void Request(int page, bool typing);
    void ShowReply(const TScreenReply& reply, bool ok, const QString& condition);
    void ShowNothing();
    void SetDisplays(const QString& text);
    void ShowFailure();
    bool AskForLastPage(const TScreenReply& reply);
    void SetInputNotice(const QString& text);
    void SetQueryNotice(const QString& text);
    void UpdateMarks();
    void PageSizeEdited();
    void SavePool();
    void OpenNotice(const QModelIndex& index);
    void RestorePageIndexes();
    void SavePageIndexes() const;
    int PageSizeValue() const;
};
