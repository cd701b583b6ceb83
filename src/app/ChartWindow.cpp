/*
 * Builds the chart window and registers the two openers that route a security id to it.
 */
#include "app/ChartWindow.h"

#include "core/charts/IniPara.h"
#include "ui/charts/DayShape.h"

#include <QPointer>

std::unique_ptr<QWidget> CreateDayShape(TWindowContext&) {
    // The charts take their switches from Para.ini when they are made.
    ProgramIniPara().Load(IniParaFile());
    auto window = std::make_unique<TFDayShape>();
    // This is a guarded pointer: once the window is gone the openers stay registered but do
    // nothing, since each one checks the pointer first.
    const QPointer<TFDayShape> chart(window.get());
    Openers().SetStockOpener(QStringLiteral("ShowTimeMap"), [chart](const QString& id) {
        if (chart)
            chart->ShowTimeMap(id);
    });
    Openers().SetStockOpener(QStringLiteral("ShowKMap"), [chart](const QString& id) {
        if (chart)
            chart->ShowKMap(id, QStringLiteral("D"));
    });
    return window;
}
