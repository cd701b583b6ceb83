#pragma once
// The pool dialog (选择股票池): names, saves and deletes the three stock
// pools of StockPoolPara.ini and opens a pool's members in the viewer.
// While the file cannot be read back, nothing here rewrites it. Typing a
// name rewrites nothing until the edit is left or the dialog closes.

#include "core/screener/StockPoolPara.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFSelStockPool : public QDialog {
    Q_OBJECT
public:
    // `condition`: the screener's selected list as JSON; empty when opened
    // from the main menu ("保存" is then hidden).
    explicit TFSelStockPool(const QString& condition, QWidget* parent = nullptr);

    // Called after a save or delete (rebuilds the memberships and tags).
    void SetRebuild(std::function<void()> rebuild) { FRebuild = std::move(rebuild); }
    // Opens the viewer for pool 0..2.
    void SetViewer(std::function<void(int pool)> viewer) { FViewer = std::move(viewer); }
    // Shows a message; tests replace it.
    void SetMessage(std::function<void(const QString&)> message) { FMessage = std::move(message); }

    bool Saved() const { return FSaved; }
    const TStockPoolPara& Para() const { return FPara; }
    int SelectedPool() const;
    void SelectPool(int pool);
    void Rename(const QString& name);
    void Save();
    void Delete();
    void View();
    // A renamed pool's name, written once (leaving the edit, or closing).
    void WritePendingName();
    void done(int result) override;

    QLineEdit* NameEdit() const { return FName; }
    QLabel* StateLabel() const { return FState; }
    QRadioButton* PoolItem(int pool) const { return FItems[pool]; }
    QPushButton* SaveButton() const { return FSave; }
    QPushButton* ViewButton() const { return FView; }
    QPushButton* DeleteButton() const { return FDelete; }

private:
    QString FCondition;
    TStockPoolPara FPara;
    bool FWritable = true;
    bool FSaved = false;
    bool FNameChanged = false;
    QLineEdit* FName = nullptr;
    QLabel* FState = nullptr;
    QButtonGroup* FGroup = nullptr;
    QRadioButton* FItems[3] = {};
    QPushButton* FSave = nullptr;
    QPushButton* FView = nullptr;
    QPushButton* FDelete = nullptr;
    std::function<void()> FRebuild;
    std::function<void(int)> FViewer;
    std::function<void(const QString&)> FMessage;

    void Reload();
    void ShowState(int pool);
    bool Write();
};
