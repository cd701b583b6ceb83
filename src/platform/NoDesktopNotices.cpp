/*
 * Gives the fixed reason shown when no notification centre is reachable.
 */
#include "platform/NoDesktopNotices.h"

QString NoDesktopNotices::unavailableReason() const {
    return QStringLiteral("桌面没有程序能用的通知中心");
}
