#include "ui/base/WindowPosition.h"

#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "platform/Translucency.h"

namespace {
const QString kLastInfo = QStringLiteral("LastInfo");
constexpr int kDefaultLeft = 500;
constexpr int kDefaultTop = 300;
// Room left visible when a window is pulled back from the right edge.
constexpr int kRightReserve = 100;
constexpr int kInset = 10;

int LimitCoordinate(int value, int lowest, int highest) {
    if (value < lowest)
        return lowest + kInset;
    if (value > highest)
        return highest;
    return value;
}
} // namespace

QPoint LimitWindowPos(QPoint stored, const QRect& desktop) {
    if (desktop.isEmpty())
        return stored;
    const int right = desktop.x() + desktop.width() - kRightReserve;
    const int bottom = desktop.y() + desktop.height() - 1;
    return QPoint(LimitCoordinate(stored.x(), desktop.x(), right),
                  LimitCoordinate(stored.y(), desktop.y(), bottom));
}

QPoint ReadWindowPos(const QString& name) {
    const QString file = ConfigIniFile();
    const QPoint stored(IniReadInteger(file, kLastInfo, name + QStringLiteral("_Left"), kDefaultLeft),
                        IniReadInteger(file, kLastInfo, name + QStringLiteral("_Top"), kDefaultTop));
    return LimitWindowPos(stored, VirtualDesktopGeometry());
}

void WriteWindowPos(const QString& name, QPoint pos) {
    IniWriteStrings(ConfigIniFile(), kLastInfo,
                    {{name + QStringLiteral("_Left"), QString::number(pos.x())},
                     {name + QStringLiteral("_Top"), QString::number(pos.y())}});
}
