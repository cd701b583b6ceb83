/*
 * Keeps the sectors and their rows, the current sector and row, name and id checks, and the change
 * announcements. Most changes follow one order: alter FBKLst or a sector's rows, store them with
 * SaveBKs or SaveSelfStocks, then Relayout, which re-sorts every sector, and Repaint. While
 * FLoading is set nothing is announced, and SetLoading(false) sends all three changes once.
 * Sectors own their rows through unique_ptr; TakeRow, PlaceRowFirst and PlaceRowLast pass that
 * ownership on and keep each row's FBK and FSN in step.
 */
#include "core/grid/StockGridModel.h"

#include "core/quote/StockRec.h"
#include "core/settings/RegistryValues.h"
#include "core/util/TextRoutines.h"

#include <mutex>

QString TStockGridModel::MoveRefusedWhileSortedText() {
    return QStringLiteral("自定排序后，不能再改变股票顺序");
}

QString TStockGridModel::DefaultBKName() {
    return QStringLiteral("我的板块");
}

TStockGridModel::TStockGridModel(TStockList& quotes) : FQuotes(quotes) {
    // The other hooks stay empty, which each caller treats as absent.
    FHooks.RegistryStocks = RegFallbackStocks;
}

TStockGridModel::TStockGridModel() : TStockGridModel(WatchList()) {}

TStockGridModel::~TStockGridModel() {
    // Writes only when FLoaded is set and no load is in progress.
    if (FLoaded && !FLoading)
        SaveBKExpand();
}

// ---- change announcements

void TStockGridModel::Announce(TGridChange change) {
    // Every announcement passes here, so loading silences Layout, Paint and Fields alike.
    if (!FLoading)
        Q_EMIT changed(change);
}

void TStockGridModel::Relayout() {
    if (FLoading)
        return;
    // Sorting before announcing lets the view lay out rows in their current sort or SN order.
    SortAllBKs();
    Announce(TGridChange::Layout);
}

void TStockGridModel::Repaint() {
    Announce(TGridChange::Paint);
}

// ---- properties

void TStockGridModel::SetShowFieldS(const QString& text) {
    // An unchanged scheme announces nothing; otherwise Fields precedes Paint.
    if (!FFieldList.SetShowFieldS(text))
        return;
    Announce(TGridChange::Fields);
    Repaint();
}

void TStockGridModel::SetShowTitle(bool value) {
    if (FShowTitle == value)
        return;
    FShowTitle = value;
    Relayout();
}

void TStockGridModel::SetShowBKTitle(bool value) {
    if (FShowBKTitle == value)
        return;
    FShowBKTitle = value;
    Relayout();
}

void TStockGridModel::SetLoading(bool value) {
    if (FLoading == value)
        return;
    FLoading = value;
    // Turning loading on sends nothing; turning it off sends Fields, then Relayout (sort and
    // Layout), then Paint.
    if (FLoading)
        return;
    Announce(TGridChange::Fields);
    Relayout();
    Repaint();
}

// ---- names

QString TStockGridModel::BKNameFault(const QString& name, const TBK* renaming) const {
    // Checks run in this order, so an empty name reports emptiness first; ';' and ',' are refused
    // as they separate the stored texts, and the sector being renamed is skipped, so keeping its
    // own name passes.
    if (name.isEmpty())
        return QStringLiteral("板块名称不能为空");
    if (name.contains(u';') || name.contains(u','))
        return QStringLiteral("板块名称不能包含分号(;)或逗号(,)");
    if (name.contains(u'\r') || name.contains(u'\n'))
        return QStringLiteral("板块名称不能包含换行");
    for (const auto& bk : FBKLst) {
        if (bk.get() != renaming && bk->BkName() == name)
            return QStringLiteral("板块名称已存在");
    }
    return {};
}

QString TStockGridModel::CheckBKName(const QString& name, const TBK* renaming) const {
    // Control characters and fixed names are refused only here, not by BKNameFault, so AddBK
    // accepts them.
    const QString t = TrimText(name);
    QString fault = BKNameFault(t, renaming);
    if (!fault.isEmpty())
        return fault;
    for (QChar c : t) {
        if (c.unicode() < 0x20)
            return QStringLiteral("板块名称不能包含控制字符");
    }
    // Rows of a fixed sector are not reloaded, so a user sector of that name would lose them.
    if (IsFixBKName(t) && !(renaming && renaming->BkName() == t))
        return QStringLiteral("该名称为系统固定板块保留");
    return {};
}

QString TStockGridModel::CheckStockID(const QString& stockId) {
    // The id is trimmed first, so outer spaces pass while an inner space is refused.
    const QString t = TrimText(stockId);
    if (t.isEmpty())
        return QStringLiteral("股票代码不能为空");
    for (QChar c : t) {
        // Code points up to 0x20 cover the space and every control character.
        if (c.unicode() <= 0x20 || c == u';' || c == u',')
            return QStringLiteral("股票代码不能包含分号、逗号或空白字符");
    }
    return {};
}

// ---- sectors

int TStockGridModel::IndexOfBK(const TBK* bk) const {
    for (int i = 0; i < BKCount(); ++i) {
        if (FBKLst[size_t(i)].get() == bk)
            return i;
    }
    return -1;
}

TBK* TStockGridModel::AddBK(const QString& vName, bool vNewBK) {
    const QString name = TrimText(vName);
    // Only BKNameFault applies, so fixed names and control characters pass.
    if (!BKNameFault(name, nullptr).isEmpty())
        return nullptr;
    FBKLst.push_back(std::make_unique<TBK>(this, name));
    TBK* bk = FBKLst.back().get();
    if (vNewBK)
        SaveBKs();
    // The new sector becomes current, clearing the flag on every other.
    MakeBKCurrent(bk);
    Relayout();
    return bk;
}

void TStockGridModel::MakeBKCurrent(TBK* bk) {
    if (bk)
        bk->SetCurBK(true);
}

bool TStockGridModel::DelBK(TBK* vBK, bool vMoveStock) {
    const int index = IndexOfBK(vBK);
    if (index < 0)
        return false;
    if (vMoveStock && !vBK->IsEmpty()) {
        const QString ids = vBK->StockIDsText();
        // Without the hook the rows are dropped.
        const TMoveBKChoice choice = FHooks.ChooseMoveTarget ? FHooks.ChooseMoveTarget(vBK, ids)
                                                             : TMoveBKChoice{TMoveBKChoice::DropStocks};
        if (choice.Action == TMoveBKChoice::Cancel)
            return false;
        if (choice.Action == TMoveBKChoice::MoveStocks) {
            // An unusable target cancels the whole delete, keeping the sector and its rows.
            if (choice.Target == vBK || IndexOfBK(choice.Target) < 0 || IsFixBKName(choice.Target->BkName()))
                return false;
            // The ids were read before the erase; InsertRow skips any the target already holds.
            MoveBKStocks(ids, choice.Target);
        }
    }
    FBKLst.erase(FBKLst.begin() + index);
    SaveSelfStocks();
    SaveBKs();
    // The neighbour at the same index becomes current, or the new last one: deleting index 2 of 3
    // makes index 1 current.
    if (!FBKLst.empty())
        MakeBKCurrent(BK(std::min(index, BKCount() - 1)));
    Relayout();
    Repaint();
    return true;
}

void TStockGridModel::MoveBKStocks(const QString& vStockIDs, TBK* vTarget) {
    if (IndexOfBK(vTarget) < 0)
        return;
    for (const QString& id : vStockIDs.split(u',', Qt::SkipEmptyParts)) {
        // Each added row becomes current, so the last added ends current and the target the
        // current sector.
        if (TRow* row = InsertRow(vTarget, id, -1))
            SetCurRow(row);
    }
    SaveSelfStocks();
    Relayout();
}

std::vector<TBK*> TStockGridModel::MoveTargets(const TBK* leaving) const {
    std::vector<TBK*> targets;
    for (const auto& bk : FBKLst)
        if (bk.get() != leaving && !IsFixBKName(bk->BkName()))
            targets.push_back(bk.get());
    return targets;
}

TBK* TStockGridModel::AddTarget(bool* redirected) {
    TBK* current = GetCurBK();
    TBK* target = current;
    if (!current || IsFixBKName(current->BkName())) {
        target = nullptr;
        // Searches from the end, so the last user sector is chosen.
        for (auto it = FBKLst.rbegin(); it != FBKLst.rend() && !target; ++it)
            if (!IsFixBKName((*it)->BkName()))
                target = it->get();
        if (!target)
            target = AddBK(DefaultBKName(), true);
    }
    if (redirected)
        *redirected = current && target != current;
    return target;
}

QString TStockGridModel::RedirectedAddText(const QString& fixedName, const QString& targetName) {
    return QStringLiteral("“%1”每天自动刷新，已加入“%2”").arg(fixedName, targetName);
}

bool TStockGridModel::AddToCurrentSector(const QString& stockId, QString* hint) {
    const TBK* current = GetCurBK();
    if (!current)
        return AddSelfStock(stockId, static_cast<TBK*>(nullptr), true, -1);
    // Copied before AddTarget, which may create another sector and make it current.
    const QString currentName = current->BkName();
    bool redirected = false;
    TBK* target = AddTarget(&redirected);
    const bool added = AddSelfStock(stockId, target, true, -1);
    if (added && redirected && hint)
        *hint = RedirectedAddText(currentName, target->BkName());
    return added;
}

TBK* TStockGridModel::GetCurBK() const {
    for (const auto& bk : FBKLst) {
        if (bk->CurBK())
            return bk.get();
    }
    return nullptr;
}

QString TStockGridModel::GetCurBKName() const {
    const TBK* bk = GetCurBK();
    return bk ? bk->BkName() : QString();
}

TBK* TStockGridModel::GetBk(const QString& vName) const {
    for (const auto& bk : FBKLst) {
        if (bk->BkName() == vName)
            return bk.get();
    }
    return nullptr;
}

bool TStockGridModel::UpdateBKName(const QString& vBKName) {
    TBK* bk = GetCurBK();
    // Passing bk as the renamed sector lets it keep its own name.
    if (!bk || !CheckBKName(vBKName, bk).isEmpty())
        return false;
    bk->FBkName = TrimText(vBKName);
    Repaint();
    // Both are written, as each stored row carries its sector's name.
    SaveBKs();
    SaveSelfStocks();
    return true;
}

void TStockGridModel::ExpandBK(bool vExpandBK) {
    // Writing FExpand directly skips SetExpand's relayout per sector; one relayout follows.
    for (const auto& bk : FBKLst)
        bk->FExpand = vExpandBK;
    Relayout();
    Repaint();
}

void TStockGridModel::MoveBKUp() {
    const int i = IndexOfBK(GetCurBK());
    // -1 (no current sector) and the first sector both return.
    if (i <= 0)
        return;
    std::swap(FBKLst[size_t(i)], FBKLst[size_t(i - 1)]);
    SaveBKs();
    Relayout();
    Repaint();
}

void TStockGridModel::MoveBKDown() {
    const int i = IndexOfBK(GetCurBK());
    if (i < 0 || i >= BKCount() - 1)
        return;
    std::swap(FBKLst[size_t(i)], FBKLst[size_t(i + 1)]);
    SaveBKs();
    Relayout();
    Repaint();
}

// ---- rows

TRow* TStockGridModel::InsertRow(TBK* bk, const QString& stockId, int vPos) {
    const QString id = TrimText(stockId);
    // A duplicate, compared without letter case, yields null.
    if (!CheckStockID(id).isEmpty() || bk->IndexOf(id) >= 0)
        return nullptr;
    auto row = std::make_unique<TRow>(bk, id);
    // The hook receives the upper-cased id; no hook means false.
    row->FIsRR = FHooks.IsMarginStock && FHooks.IsMarginStock(id.toUpper());
    TRow* added = row.get();
    // Only -1 appends; every other value inserts first.
    if (vPos == -1)
        PlaceRowLast(bk, std::move(row));
    else
        PlaceRowFirst(bk, std::move(row));
    return added;
}

void TStockGridModel::ApplyMarginList() {
    bool changed = false;
    for (const auto& bk : FBKLst) {
        for (const auto& row : bk->FRows) {
            const bool rr = FHooks.IsMarginStock && FHooks.IsMarginStock(row->StockID().toUpper());
            // The scan goes on after a change, so every flag is updated.
            changed = changed || rr != row->FIsRR;
            row->FIsRR = rr;
        }
    }
    if (changed)
        Repaint();
}

void TStockGridModel::PlaceRowLast(TBK* bk, std::unique_ptr<TRow> row) {
    // Starting at 1 gives at least 2: an empty sector gets SN 2, and SNs 1 and 4 give 5.
    int maxSN = 1;
    for (const auto& r : bk->FRows)
        maxSN = std::max(maxSN, r->FSN);
    row->FBK = bk;
    row->FSN = maxSN + 1;
    bk->FRows.push_back(std::move(row));
}

void TStockGridModel::PlaceRowFirst(TBK* bk, std::unique_ptr<TRow> row) {
    row->FBK = bk;
    // Insert with SN 0, then add one to all: old SNs 1 and 2 become 2 and 3, and the new row gets
    // 1.
    row->FSN = 0;
    bk->FRows.insert(bk->FRows.begin(), std::move(row));
    for (const auto& r : bk->FRows)
        ++r->FSN;
}

std::unique_ptr<TRow> TStockGridModel::TakeRow(TBK* bk, int index) {
    // The slot is emptied by the move and then erased; the caller owns the row.
    std::unique_ptr<TRow> row = std::move(bk->FRows[size_t(index)]);
    bk->FRows.erase(bk->FRows.begin() + index);
    return row;
}

bool TStockGridModel::AddSelfStock(const QString& vStockID, const QString& vBK, bool vNew, int vPos) {
    // The id is checked first, so an invalid id never creates a sector.
    if (!CheckStockID(vStockID).isEmpty())
        return false;
    TBK* bk = GetBk(TrimText(vBK));
    if (!bk)
        bk = AddBK(vBK, true);
    return bk && AddSelfStock(vStockID, bk, vNew, vPos);
}

bool TStockGridModel::AddSelfStock(const QString& vStockID, TBK* vBK, bool vNew, int vPos) {
    TBK* bk = vBK ? vBK : GetBk(DefaultBKName());
    // A missing default sector leaves bk null, whose index is -1.
    if (IndexOfBK(bk) < 0)
        return false;
    TRow* row = InsertRow(bk, vStockID, vPos);
    if (!row)
        return false;
    // While loading nothing is stored or announced; the row is still made current.
    if (!FLoading) {
        SaveSelfStocks();
        Relayout();
        Repaint();
    }
    SetCurRow(row);
    if (vNew && FHooks.StockAdded)
        FHooks.StockAdded(row->StockID());
    return true;
}

bool TStockGridModel::IsIdListedElsewhere(const QString& stockId) const {
    for (const auto& bk : FBKLst) {
        if (bk->IndexOf(stockId) >= 0)
            return true;
    }
    return false;
}

void TStockGridModel::DelSelfStock(const QString& vStockID) {
    TBK* bk = GetCurBK();
    const int index = bk ? bk->IndexOf(vStockID) : -1;
    if (index < 0)
        return;
    // The id is copied out before the taken row is freed at the end of the statement.
    const QString id = TakeRow(bk, index)->StockID();
    // The row above becomes current; at index 0 SelectStockPrior picks the selection.
    if (index > 0)
        SetCurRow(bk->Row(index - 1));
    else
        SelectStockPrior();
    // Another sector still shows it: its record keeps the day's minute prices.
    if (!IsIdListedElsewhere(id)) {
        // The watch list is shared, so its lock is held while its record is removed.
        std::lock_guard lock(FQuotes.mutex());
        FQuotes.DeleteByStockID(id);
    }
    SaveSelfStocks();
    Relayout();
    Repaint();
}

QString TStockGridModel::GetCurStock() const {
    const TBK* bk = GetCurBK();
    const TRow* row = bk ? bk->CurRow() : nullptr;
    return row ? row->StockID() : QString();
}

void TStockGridModel::SetCurStock(const QString& vStockID) {
    for (const auto& bk : FBKLst) {
        // The first sector holding the id is chosen and expanded.
        if (TRow* row = bk->FindRow(vStockID)) {
            SetCurRow(row);
            MakeBKCurrent(bk.get());
            bk->SetExpand(true);
            return;
        }
    }
}

bool TStockGridModel::IsExistStock(const QString& vStockID) const {
    const TBK* bk = GetCurBK();
    return bk && bk->IndexOf(vStockID) >= 0;
}

void TStockGridModel::SetCurRow(TRow* row) {
    // Null or an already current row returns without touching any flag.
    if (!row || row->FCurRow)
        return;
    // Only this sector's flags are cleared, so each sector keeps its own current row.
    for (const auto& r : row->BK()->FRows)
        r->FCurRow = false;
    row->FCurRow = true;
    // SetCurBK also makes the sector current and repaints.
    row->BK()->SetCurBK(true);
}
