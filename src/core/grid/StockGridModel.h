#pragma once
// The ticker grid model: the user's sectors and their rows, the current
// sector and row, manual and column order, the fixed sectors, the fetch list
// of the quote cycle, and what is stored in SelfStock.ini and config.ini.
// Drawing, layout arithmetic and input live in the ui layer; every view of
// the model listens to changed(). Main thread only; quote values are read
// from the watch list under its lock.

#include "core/grid/FixBK.h"
#include "core/grid/GridSector.h"
#include "core/grid/StockField.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TStockList;

// The number a quote text sorts by: "%" and thousands separators dropped,
// "-" counts as empty, "万" and "亿" multiply; unreadable text is 0.
double GridSortNumber(const QString& text);

// What the owner must redo. Fields: the scheme changed (column widths and the
// window width). Layout: rows or sectors moved, appeared, vanished or were
// re-sorted: lay out and paint. Paint: only the picture changed (current
// sector or row). Nothing is announced while loading; the end of loading
// announces all three.
enum class TGridChange { Fields, Layout, Paint };

// The choice of the delete-sector dialog for a sector that still has rows.
struct TMoveBKChoice {
    enum Kind { Cancel, DropStocks, MoveStocks };
    Kind Action = Cancel;
    TBK* Target = nullptr; // MoveStocks only
};

enum class TStockMoveResult { Moved, NotMoved, RefusedWhileSorted };

struct TGridHooks {
    // A security was added with vNew: the bar cache queues its prefetch.
    std::function<void(const QString& stockId)> StockAdded;
    // Margin eligibility of an upper-cased id (the RRList); none means false.
    std::function<bool(const QString& upperId)> IsMarginStock;
    // Runs the delete-sector dialog; none means the rows are dropped.
    std::function<TMoveBKChoice(TBK* bk, const QString& stockIds)> ChooseMoveTarget;
    // The registry fallback of the stock list ("Stocks"); RegFallbackStocks
    // unless replaced; none means empty.
    std::function<QString()> RegistryStocks;
};

class TStockGridModel : public QObject {
    Q_OBJECT
public:
    // The text of the refused manual move while a column sort is active.
    static QString MoveRefusedWhileSortedText();
    static QString DefaultBKName(); // "我的板块"
    static QString BuiltInStocks();

    explicit TStockGridModel(TStockList& quotes);
    TStockGridModel();           // on WatchList()
    ~TStockGridModel() override; // writes the expand state once loaded
    TStockGridModel(const TStockGridModel&) = delete;
    TStockGridModel& operator=(const TStockGridModel&) = delete;

    TGridHooks& Hooks() { return FHooks; }

    // Start-up: scheme and sort, sectors, rows, expand state; Loading
    // brackets it, so one layout and paint follow.
    void LoadGridState();
    void LoadShowFields();
    void LoadBKs();
    void LoadSelfStocks();
    void LoadBKExpand();
    void SaveBKs() const;
    void SaveSelfStocks() const;
    void SaveBKExpand() const;
    // An imported list has replaced the stored one, and this grid, which still
    // shows the old one, takes it only at the next start: until then the
    // sector list and the rows are not stored, so no edit or refill can
    // overwrite the import.
    void HoldSavesUntilRestart() { FSavesHeld = true; }
    bool SavesHeld() const { return FSavesHeld; }

    // ---- properties
    TStockFieldList& FieldList() { return FFieldList; }
    const TStockFieldList& FieldList() const { return FFieldList; }
    const QString& ShowFieldS() const { return FFieldList.ShowFieldS(); }
    void SetShowFieldS(const QString& text);
    bool ShowTitle() const { return FShowTitle; }
    void SetShowTitle(bool value);
    bool ShowBKTitle() const { return FShowBKTitle; }
    void SetShowBKTitle(bool value);
    bool Loading() const { return FLoading; }
    void SetLoading(bool value);
    const QString& OrderField() const { return FOrderField; }
    void SetOrderField(const QString& value); // stored in config.ini when changed
    const QString& OrderType() const { return FOrderType; }
    void SetOrderType(const QString& value); // "desc", "asc" or empty
    // Both set and OrderField names a catalogue field.
    bool SortActive() const;

    // ---- sectors
    int BKCount() const { return int(FBKLst.size()); }
    TBK* BK(int i) const { return FBKLst[size_t(i)].get(); }
    const std::vector<std::unique_ptr<TBK>>& BKs() const { return FBKLst; }
    int IndexOfBK(const TBK* bk) const;
    // Empty when the name may be given to a new sector (or to `renaming`),
    // otherwise the reason to show. Names are trimmed first, as a reload would.
    QString CheckBKName(const QString& name, const TBK* renaming = nullptr) const;
    // Empty when the id can be stored and read back; otherwise the reason.
    static QString CheckStockID(const QString& stockId);

    // Appends and makes current; with vNewBK writes the sector list. Null when
    // the name could not be stored intact (see CheckBKName; fixed names are
    // allowed here).
    TBK* AddBK(const QString& vName, bool vNewBK);
    // With vMoveStock and rows, asks ChooseMoveTarget first; a cancelled
    // dialog keeps the sector. True when the sector was deleted.
    bool DelBK(TBK* vBK, bool vMoveStock);
    // Appends every id of the "," separated list to the target sector.
    void MoveBKStocks(const QString& vStockIDs, TBK* vTarget);
    // The sectors that may take the rows of `leaving`: every other user
    // sector. A fixed sector never does, since its next refill drops them.
    std::vector<TBK*> MoveTargets(const TBK* leaving) const;
    // Where a security the user adds goes: the current sector, unless that is
    // a fixed one; then the last user sector, or "我的板块" (made when
    // missing). `redirected` tells whether it is not the current sector.
    TBK* AddTarget(bool* redirected = nullptr);
    // What the search window says when an add went elsewhere than the
    // current, fixed sector.
    static QString RedirectedAddText(const QString& fixedName, const QString& targetName);
    // What the board, movement and listing windows do with a picked
    // security: it goes where AddTarget says, and `hint` receives
    // RedirectedAddText when that is not the current sector. Without a
    // current sector it goes to "我的板块" if there is one, else nowhere.
    // False when no row was added.
    bool AddToCurrentSector(const QString& stockId, QString* hint = nullptr);
    TBK* GetCurBK() const;
    QString GetCurBKName() const;
    TBK* GetBk(const QString& vName) const;    // first exact match
    bool UpdateBKName(const QString& vBKName); // renames the current sector
    void ExpandBK(bool vExpandBK);
    void MoveBKUp();
    void MoveBKDown();

    // ---- rows
    // By sector name: the sector is created (and the sector list written)
    // when missing. By sector: null means "我的板块", and nothing is added
    // when that does not exist. vPos -1 appends, any other value inserts
    // first. True when a row was added.
    bool AddSelfStock(const QString& vStockID, const QString& vBK, bool vNew, int vPos = -1);
    bool AddSelfStock(const QString& vStockID, TBK* vBK, bool vNew, int vPos = -1);
    void DelSelfStock(const QString& vStockID); // from the current sector
    QString GetCurStock() const;
    void SetCurStock(const QString& vStockID);
    bool IsExistStock(const QString& vStockID) const; // in the current sector
    // Reads every row's margin flag again: the list may arrive after the rows
    // were made (a slow start-up lookup). Repaints when a flag changed.
    void ApplyMarginList();
    void SetCurRow(TRow* row);
    void SelectStockPrior();
    void SelectStockNext();
    TStockMoveResult MoveStockDown();
    TStockMoveResult MoveStockUp();

    // ---- column order
    // Sorts one sector's rows by the active sort column, or by SN without an
    // active sort. Quote values change with every cycle, so the painter calls
    // it before it positions the rows of each paint; the model itself sorts
    // whenever it announces a layout.
    void SortBKRows(TBK* bk);
    void SortAllBKs();
    // A click on a column caption: another column becomes the sort column
    // with "desc"; the sort column cycles empty -> desc -> asc -> empty.
    void ClickOrderField(const QString& fieldCode);

    // ---- stored texts and the quote cycle
    QString GetBKSelfStock() const; // "id,sector;" for every row
    QString GetBKsText() const;     // "sector;" for every sector
    // Ids to fetch, lower case, each followed by ","; each id once.
    QString GetStockIDsForUrl(bool vSaveFlow) const;

    // ---- fixed sectors
    void FillFixBK(const QString& name, const TFixBKLst& source);
    void FillFixBK(const QString& name) { FillFixBK(name, FixBKLst()); }
    void ShowFixBK(const QString& name, const TFixBKLst& source);
    void ShowFixBK(const QString& name) { ShowFixBK(name, FixBKLst()); }

Q_SIGNALS:
    // What a view of the model must redo; see TGridChange.
    void changed(TGridChange change);

private:
    friend class TBK;
    void Announce(TGridChange change);
    void Relayout();
    void Repaint();
    void MakeBKCurrent(TBK* bk);
    QString BKNameFault(const QString& name, const TBK* renaming) const;
    TRow* InsertRow(TBK* bk, const QString& stockId, int vPos);
    bool IsIdListedElsewhere(const QString& stockId) const;
    std::unique_ptr<TRow> TakeRow(TBK* bk, int index);
    void PlaceRowFirst(TBK* bk, std::unique_ptr<TRow> row);
    void PlaceRowLast(TBK* bk, std::unique_ptr<TRow> row);
    TStockMoveResult MoveStockBy(int step);
    TStockMoveResult MoveStockAcross(int step);
    void SelectLastRowOf(TBK* bk);
    void SelectFirstRowOf(TBK* bk);
    void FillSortKeys(const std::vector<TBK*>& bks, const TStockField* field);
    void SortRows(TBK* bk, const TStockField* field); // by SN when field is null
    void SortBKs(const std::vector<TBK*>& bks);
    void ApplyStoredExpand(const QString& text);

    TStockList& FQuotes;
    TGridHooks FHooks;
    TStockFieldList FFieldList;
    std::vector<std::unique_ptr<TBK>> FBKLst;
    bool FShowTitle = false;
    bool FShowBKTitle = true;
    bool FLoading = false;
    bool FLoaded = false;
    bool FSavesHeld = false;
    QString FOrderField;
    QString FOrderType;
};
