/*
 * Shared start-up for the chart data commands. It checks a security identifier, prepares the data
 * folder, settings, proxy password and hosts, and later lists the requests that failed.
 * PrepareChartCommand must run first, because it opens the error report queue that
 * ReportFailedRequests drains.
 */
#include "app/ChartCommandSetup.h"

#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/net/Hosts.h"
#include "core/settings/DataFolder.h"
#include "core/settings/LoadSettings.h"
#include "ui/settings/ProxyPassword.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

QString ChartCommandID(const QString& arg) {
    // The pattern is static, so it is compiled once. It runs on the trimmed, lower-cased text, so
    // " SH600000 " yields "sh600000", while "sh6000001" fails the anchored match.
    static const QRegularExpression form(QStringLiteral("^s[hz][0-9]{6}$"));
    const QString id = arg.trimmed().toLower();
    return form.match(id).hasMatch() ? id : QString();
}

bool PrepareChartCommand(const QString& command, const QString& dataDir, QTextStream& err) {
    QString folderError;
    const QString folder = ChooseDataFolder(dataDir, QCoreApplication::applicationDirPath(), &folderError);
    if (folder.isEmpty()) {
        err << "tickerly " << command << ": " << folderError << "\n";
        return false;
    }
    SetAppPath(folder);
    LoadSettings();
    LoadProxyPasswordForCommand();
    LoadHosts();
    ErrorReportQueue::instance().setAccepting(true);
    return true;
}

int ReportFailedRequests(QTextStream& err) {
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    for (const TErrMsg& report : reports)
        err << report.Where << ": " << report.Msg << "\n";
    return int(reports.size());
}
