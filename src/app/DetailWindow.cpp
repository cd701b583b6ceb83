/*
 * Builds the quote detail window and connects it to the openers and to the main window's refresh
 * signal.
 */
#include "app/DetailWindow.h"

#include "ui/charts/DetailInfo.h"
#include "ui/ticker/Main.h"

#include <QPointer>

std::unique_ptr<QWidget> CreateDetailInfo(TWindowContext& context) {
    auto window = std::make_unique<TFDetailInfo>(context.Quotes, context.Grid);
    const QPointer<TFDetailInfo> detail(window.get());
    Openers().SetStockOpener(QStringLiteral("ShowDetailInfo"),
                             ShowsWindowFor(window.get(), [detail](const QString& id) {
                                 if (detail)
                                     detail->SetStockID(id);
                             }));
    Openers().SetCommand(QStringLiteral("RebuildDetailLayout"), [detail] {
        if (detail)
            detail->RebuildLayout();
    });
    // The window is the connection's context object, so Qt drops the connection when the window is
    // destroyed. That is why the raw pointer needs no guard, unlike the openers.
    QObject::connect(&context.Main, &TFMain::quotesRefreshed, window.get(),
                     [raw = window.get()] { raw->RepaintForm(TPaintType::ptReSize); });
    return window;
}
