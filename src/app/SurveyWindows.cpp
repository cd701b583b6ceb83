#include "app/SurveyWindows.h"

#include "ui/base/Openers.h"
#include "ui/boards/BKStocks.h"
#include "ui/info/StockSurvey.h"

#include <QPointer>

std::unique_ptr<QWidget> CreateStockSurvey(TWindowContext&) {
    auto survey = std::make_unique<TFStockSurvey>([](const QString& code, const QString& name) {
        if (auto* members = qobject_cast<TFBKStocks*>(Openers().Window(QStringLiteral("FBKStocks")))) {
            if (!members->isVisible())
                members->show();
            members->RefleshBK(code, name);
        }
    });
    RegisterStockSurvey(survey.get());
    return survey;
}

void RegisterStockSurvey(TFStockSurvey* survey) {
    QPointer<TFStockSurvey> window = survey;
    Openers().SetStockOpener(QStringLiteral("ShowStockSurvey"), [window](const QString& id) {
        if (!window)
            return;
        if (id.trimmed().isEmpty()) {
            // An empty id toggles the search dialog instead.
            ToggleWindow(Openers().Window(QStringLiteral("FAddSelfStock")));
            return;
        }
        window->ShowStockSurvey(id);
    });
}
