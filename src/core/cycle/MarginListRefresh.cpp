/*
 * Keeps RRList and its file current about once per calendar month. MarginListDue and RefreshRRList
 * both compare the year and month of the stored RRDate stamp with today's. RefreshRRList always
 * loads the file first, creating an empty one when it is absent. It downloads only when the file
 * was missing, the list is empty or the stamp is from an earlier month. It writes the stamp only
 * after a nonempty download was saved.
 */
#include "core/cycle/MarginListRefresh.h"

#include "core/AppGlobals.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/settings/DataFiles.h"
#include "core/settings/IniFile.h"
#include "core/settings/RRList.h"
#include "core/settings/SettingsStore.h"

#include <QFileInfo>
#include <QUrl>

namespace {
QString QueryWord(const QString& key, const QString& def) {
    // Takes the host setting under key, or def when unset, and percent-encodes it for the query
    // string.
    return QString::fromLatin1(QUrl::toPercentEncoding(HostValue(key, def)));
}
} // namespace

QString MarginListUrl() {
    return HostBase(QStringLiteral("List")) + QStringLiteral("/api/qt/clist/get?cb=") +
           QueryWord(QStringLiteral("RRCallback"),
                     QStringLiteral("jQuery112403417830294459381_1704163512345")) +
           QStringLiteral("&pn=1&pz=6000&po=1&np=1&ut=") +
           QueryWord(QStringLiteral("ListWord"), QStringLiteral("bdkfwq")) +
           QStringLiteral("&fltt=2&invt=2&fid=f3&fs=b:BK0596+f:!50&fields=F13,F12&_=") +
           QueryWord(QStringLiteral("RRStamp"), QStringLiteral("1704163512346"));
}

namespace {
QString RRDateStamp() {
    return IniReadString(ConfigIniFile(), QStringLiteral("set"), QStringLiteral("RRDate"), QString());
}

bool StampBefore(const QString& stamp, const QDate& today) {
    // A plain text compare of the first six characters, so stamps are expected to begin with
    // yyyyMM.
    return stamp.left(6) < today.toString(QStringLiteral("yyyyMM"));
}
} // namespace

bool MarginListDue(const QDate& today) {
    return RRList().Count() == 0 || StampBefore(RRDateStamp(), today);
}

void RefreshRRList() {
    RefreshRRList(QDate::currentDate());
}

void RefreshRRList(const QDate& today) {
    const QString stamp = RRDateStamp();
    const QString file = RRListFile();
    // A file created just now forces a download below, even when the stamp is current.
    const bool existed = QFileInfo::exists(file);
    if (!existed)
        SaveRRListFile(file, {});
    WriteLog(QStringLiteral("GetRR1"));
    RRList().Assign(LoadRRListFile(file));
    WriteLog(QStringLiteral("GetRR2"));
    WriteLog(QStringLiteral("GetRR2-1"));
    const bool stale = RRList().Count() == 0 || StampBefore(stamp, today);
    if (existed && !stale)
        return;
    WriteLog(QStringLiteral("GetRR3"));
    const QString reply = GetUrlText(MarginListUrl(), QStringLiteral("UTF8"), QStringLiteral("取两融标的"));
    const QStringList fresh = ParseMarginListReply(reply);
    // A failed or empty download keeps the last good list, in memory and in
    // the file, and leaves the stamp stale, so the next refresh tries again.
    if (fresh.isEmpty())
        return;
    RRList().Assign(fresh);
    WriteLog(QStringLiteral("GetRR4"));
    const bool saved = SaveRRListFile(file, RRList().Items());
    WriteLog(QStringLiteral("GetRR5"));
    if (!saved)
        return; // the stamp would pass the old file off as this month's list
    // CurDate is preferred when set; otherwise today's date is stamped.
    const QString date = CurDate().isEmpty() ? today.toString(QStringLiteral("yyyyMMdd")) : CurDate();
    SettingsStore().SetValue(QStringLiteral("set"), QStringLiteral("RRDate"), date);
}
