#include "app/DetailWindow.h"

#include "ui/charts/DetailInfo.h"
#include "ui/ticker/Main.h"

#include <QPointer>

std::unique_ptr<QWidget> CreateDetailInfo(TWindowContext& context) {
    auto window = std::make_unique<TFDetailInfo>(context.Quotes, context.Grid);
    const QPointer<TFDetailInfo> detail(window.get());
    Openers().SetStockOpener(QStringLiteral("ShowDetailInfo"), [detail](const QString& id) {
        if (!detail)
            return;
        if (!id.isEmpty())
            detail->SetStockID(id);
        if (!detail->isVisible())
            ShowAndRaise(detail);
    });
    Openers().SetCommand(QStringLiteral("RebuildDetailLayout"), [detail] {
        if (detail)
            detail->RebuildLayout();
    });
    QObject::connect(&context.Main, &TFMain::quotesRefreshed, window.get(),
                     [raw = window.get()] { raw->RepaintForm(TPaintType::ptReSize); });
    return window;
}
