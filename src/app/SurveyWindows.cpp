#include "app/SurveyWindows.h"

#include "ui/base/Openers.h"
#include "ui/boards/BKStocks.h"
#include "ui/info/StockLX.h"
#include "ui/info/StockSurvey.h"

#include <QPointer>

namespace {
// The sector members window shows a sector's members. RefleshBK shows a
// hidden window itself, and that show makes the one request.
void OpenSectorMembers(const QString& code, const QString& name) {
    if (auto* members = qobject_cast<TFBKStocks*>(Openers().Window(QStringLiteral("FBKStocks"))))
        members->RefleshBK(code, name);
}
} // namespace

std::unique_ptr<QWidget> CreateStockSurvey(TWindowContext&) {
    auto survey = std::make_unique<TFStockSurvey>(OpenSectorMembers);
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

std::unique_ptr<QWidget> CreateStockLX(TWindowContext&) {
    auto related = std::make_unique<TFStockLX>(OpenSectorMembers);
    RegisterStockLX(related.get());
    return related;
}

void RegisterStockLX(TFStockLX* related) {
    QPointer<TFStockLX> window = related;
    Openers().SetStockOpener(QStringLiteral("ShowStockLX"), [window](const QString& id) {
        if (window)
            window->ShowStockLX(id);
    });
}
