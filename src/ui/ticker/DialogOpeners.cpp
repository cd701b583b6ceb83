#include "ui/ticker/DialogOpeners.h"

#include "ui/ticker/AddType.h"
#include "ui/ticker/DelBKOption.h"

// The model is fetched at each call rather than when the asker is made. Without a grid or model
// the result is an empty name, the same as a cancel.
std::function<QString(const QString& initial)> SectorNameAsker(TGridModelGetter grid) {
    return [grid = std::move(grid)](const QString& initial) {
        TStockGridModel* model = grid ? grid() : nullptr;
        if (!model)
            return QString();
        TBK* current = model->GetCurBK();
        // Only a non-empty start text equal to the current sector's name makes this a rename, and
        // CheckBKName then receives that sector as the one being renamed.
        const TBK* renaming =
            current && !initial.isEmpty() && current->BkName() == initial ? current : nullptr;
        return InputBKName(
            initial, [model, renaming](const QString& name) { return model->CheckBKName(name, renaming); });
    };
}

std::function<TMoveBKChoice(TBK* bk, const QString& stockIds)> MoveTargetChooser(TGridModelGetter grid) {
    // The stock ids are ignored. Without a model the choice is a default-constructed
    // TMoveBKChoice.
    return [grid = std::move(grid)](TBK* bk, const QString&) {
        TStockGridModel* model = grid ? grid() : nullptr;
        return model ? ChooseMoveTargetWithDialog(*model, bk) : TMoveBKChoice{};
    };
}
