/*
 * Builds the screener window and its sector picker for the window table, and wires the pool dialog
 * to them. CreateStockSelection gives the screener a pool saver that opens the modal pool dialog.
 * It also registers one command that shows the screener and one that opens the dialog with no
 * condition. CreateBKSelecttion, run later, finds the screener through Openers and hands it the
 * picker. The dialog's rebuild hook runs StartPoolTagRebuild, which refreshes the watch list's
 * pool tags and repaints the main window while it still exists.
 */
#include "app/ScreenerWindows.h"

#include "core/quote/StockRec.h"
#include "core/screener/PoolRebuild.h"
#include "core/settings/Settings.h"
#include "ui/screener/BKSelecttion.h"
#include "ui/screener/SelStockPool.h"
#include "ui/screener/StockSelection.h"
#include "ui/ticker/Main.h"

#include <QPointer>

namespace {
void ShowPoolViewer(QWidget* owner, int pool) {
    auto* viewer = new TFStockSelection(nullptr, true, owner);
    // show() does not block despite the modality; the viewer frees itself when it is closed.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowModality(Qt::ApplicationModal);
    viewer->LoadPool(pool);
    viewer->show();
}

// The pool dialog; true when a pool was saved.
bool OpenPoolDialog(QWidget* owner, const QString& condition, const QPointer<TFMain>& main) {
    TFSelStockPool dialog(condition, owner);
    // `main` is a QPointer, so the repaint is skipped once the main window is gone.
    dialog.SetRebuild([owner, main] {
        StartPoolTagRebuild(owner, [main] {
            if (main)
                main->RepaintForm(ptRePaint);
        });
    });
    // The hook captures the local dialog by reference.
    dialog.SetViewer([&dialog](int pool) { ShowPoolViewer(&dialog, pool); });
    dialog.exec();
    return dialog.Saved();
}
} // namespace

void StartPoolTagRebuild(QObject* mainContext, std::function<void()> repaint) {
    // UsePool is read once, when the rebuild starts.
    StartPoolRebuild(mainContext, Settings()->UsePool, [repaint = std::move(repaint)] {
        WatchList().UpdatePoolTag();
        if (repaint)
            repaint();
    });
}

std::unique_ptr<QWidget> CreateStockSelection(TWindowContext& context) {
    // The sector picker is made next and hands itself to the screener then.
    auto window = std::make_unique<TFStockSelection>(nullptr);
    // Through this QPointer, the saver and both commands see a null screener once the window is
    // destroyed; "ShowStockSelection" then does nothing.
    QPointer<TFStockSelection> screener(window.get());
    const QPointer<TFMain> main(&context.Main);
    window->SetPoolSaver(
        [screener, main](const QString& json) { return OpenPoolDialog(screener, json, main); });
    Openers().SetCommand(QStringLiteral("ShowStockSelection"), [screener] {
        if (screener) {
            screener->show();
            screener->raise();
            screener->activateWindow();
        }
    });
    Openers().SetCommand(QStringLiteral("ShowPools"),
                         [screener, main] { OpenPoolDialog(screener, QString(), main); });
    return window;
}

std::unique_ptr<QWidget> CreateBKSelecttion(TWindowContext&) {
    // It fetches its sector lists now, so they are there when the screener asks.
    auto picker = std::make_unique<TFBKSelecttion>();
    // qobject_cast gives null when no "FStockSelection" window is registered or it is of another
    // type; the picker is then not handed over.
    if (auto* screener = qobject_cast<TFStockSelection*>(Openers().Window(QStringLiteral("FStockSelection"))))
        screener->SetPicker(picker.get());
    return picker;
}
