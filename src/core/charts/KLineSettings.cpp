/*
 * Validates the [KLine] keys of a config file into TKLineSettings. Each key is read with its
 * default, then clamped or checked against the known names, so a bad value leaves the default in
 * place.
 */
#include "core/charts/KLineSettings.h"

#include "core/settings/IniFile.h"

#include <algorithm>

bool IsChartKind(const QString& kind) {
    return IsTimeLineKind(kind) || kind == QLatin1String("D") || kind == QLatin1String("W") ||
           kind == QLatin1String("M");
}

bool IsTimeLineKind(const QString& kind) {
    return kind == QLatin1String("T") || kind == QLatin1String("5");
}

bool IsChartAdjustment(const QString& fq) {
    return fq == QLatin1String("nofq") || fq == QLatin1String("qfq") || fq == QLatin1String("hfq");
}

QString ChartIndexNamed(const QString& text) {
    for (const char* name : {"Vol", "Macd", "Kdj", "Rsi"})
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(name);
    return QString();
}

TKLineSettings ReadKLineSettings(const QString& configFile) {
    const QString section = QStringLiteral("KLine");
    TKLineSettings k;
    // A negative StartDay or EndDay reads as 0, and ShowDays is at least 1.
    k.StartDay = std::max(0, IniReadInteger(configFile, section, QStringLiteral("StartDay"), k.StartDay));
    k.EndDay = std::max(0, IniReadInteger(configFile, section, QStringLiteral("EndDay"), k.EndDay));
    k.ShowDays = std::max(1, IniReadInteger(configFile, section, QStringLiteral("ShowDays"), k.ShowDays));
    const QString kind = IniReadString(configFile, section, QStringLiteral("ShapType"), k.ShapType).trimmed();
    // Case and surrounding spaces are ignored, so " d " becomes "D"; an unknown kind keeps "T".
    if (IsChartKind(kind.toUpper()))
        k.ShapType = kind.toUpper();
    // An empty adjustment means none.
    const QString fq =
        IniReadString(configFile, section, QStringLiteral("FQType"), k.FQType).trimmed().toLower();
    // An unknown text such as "xfq" keeps the default "qfq", unlike an empty one.
    if (fq.isEmpty())
        k.FQType = QStringLiteral("nofq");
    else if (IsChartAdjustment(fq))
        k.FQType = fq;
    const QString index =
        ChartIndexNamed(IniReadString(configFile, section, QStringLiteral("Index"), k.Index).trimmed());
    // An unknown pane name keeps "Vol".
    if (!index.isEmpty())
        k.Index = index;
    return k;
}
