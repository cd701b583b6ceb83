/*
 * Reads and writes a window's position under [LastInfo] in the settings store, limiting what is
 * read to the virtual desktop so a window never reappears off screen.
 */
#include "ui/base/WindowPosition.h"

#include "core/settings/SettingsStore.h"
#include "platform/Translucency.h"

namespace {
const QString kLastInfo = QStringLiteral("LastInfo");
constexpr int kDefaultLeft = 500;
constexpr int kDefaultTop = 300;
// Room left visible when a window is pulled back from the right edge.
constexpr int kRightReserve = 100;
constexpr int kInset = 10;

// Asymmetric: below the range lands 10 pixels inside it, above lands exactly on the limit.
int LimitCoordinate(int value, int lowest, int highest) {
    if (value < lowest)
        return lowest + kInset;
    if (value > highest)
        return highest;
    return value;
}
} // namespace

QPoint LimitWindowPos(QPoint stored, const QRect& desktop) {
    // With no desktop geometry the stored position is used unchanged.
    if (desktop.isEmpty())
        return stored;
    // Example: a 1920×1080 desktop at the origin gives right 1820 and bottom 1079, so a stored
    // (-50, 2000) becomes (10, 1079).
    const int right = desktop.x() + desktop.width() - kRightReserve;
    const int bottom = desktop.y() + desktop.height() - 1;
    return QPoint(LimitCoordinate(stored.x(), desktop.x(), right),
                  LimitCoordinate(stored.y(), desktop.y(), bottom));
}

QPoint ReadWindowPos(const QString& name) {
    const TSettingsStore& store = SettingsStore();
    const QPoint stored(store.IntValue(kLastInfo, name + QStringLiteral("_Left"), kDefaultLeft),
                        store.IntValue(kLastInfo, name + QStringLiteral("_Top"), kDefaultTop));
    return LimitWindowPos(stored, VirtualDesktopGeometry());
}

void WriteWindowPos(const QString& name, QPoint pos) {
    // Both coordinates go to the store in one call.
    SettingsStore().SetValues(kLastInfo, {{name + QStringLiteral("_Left"), QString::number(pos.x())},
                                          {name + QStringLiteral("_Top"), QString::number(pos.y())}});
}
