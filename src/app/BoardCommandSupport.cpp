/*
 * Support shared by the command-line board commands. A command calls PrepareBoardCommand first, to
 * choose the data folder and load the settings, proxy password and hosts. It then calls
 * CollectFetchReports before fetching, so that reports of failed requests queue up, and prints
 * them afterwards with PrintFetchReports. Fetches go through FetchBoardReply, which also treats a
 * blank reply as a failure. Rows come out either as indented JSON or as a plain-text table whose
 * columns are padded by terminal display width.
 */
#include "app/BoardCommandSupport.h"

#include "core/AppGlobals.h"
#include "core/log/ErrorReports.h"
#include "core/log/RunLog.h"
#include "core/net/Hosts.h"
#include "core/net/WebFetch.h"
#include "core/settings/DataFolder.h"
#include "core/settings/LoadSettings.h"
#include "ui/settings/ProxyPassword.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <algorithm>

namespace {
// Terminal columns of a text: East Asian wide characters take two.
int DisplayWidth(const QString& text) {
    int width = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Each UTF-16 unit is tested alone against ranges of wide Hangul, CJK and fullwidth forms,
        // so "浦发A" measures 2 + 2 + 1 = 5, and each half of a surrogate pair counts as one column.
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) ||
                          (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                          (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                          (u >= 0xFFE0 && u <= 0xFFE6);
        width += wide ? 2 : 1;
    }
    return width;
}

QString Padded(const QString& text, int width, bool right) {
    // Text already as wide as the column or wider gets no padding instead of a negative count;
    // with right set, the spaces go before the text.
    const QString pad(std::max(0, width - DisplayWidth(text)), QLatin1Char(' '));
    return right ? pad + text : text + pad;
}
} // namespace

bool PrepareBoardCommand(const QString& command, const QString& dataDir, QTextStream& err) {
    QString folderError;
    const QString folder = ChooseDataFolder(dataDir, QCoreApplication::applicationDirPath(), &folderError);
    // An empty folder means none was usable, and folderError then holds the reason printed with
    // the command name.
    if (folder.isEmpty()) {
        err << "tickerly " << command << ": " << folderError << "\n";
        return false;
    }
    SetAppPath(folder);
    LoadSettings();
    LoadProxyPasswordForCommand();
    LoadHosts();
    return true;
}

std::chrono::milliseconds CommandTimeBound() {
    // The larger of the configured total fetch limit and 30 seconds: a total of 12 s gives 30 s,
    // and 45 s gives 45 s.
    return std::max<std::chrono::milliseconds>(FetchLimits::FromSettings().total, std::chrono::seconds(30));
}

bool FetchBoardReply(const QString& url, QString& text, QString& error) {
    bool ok = false;
    DoGetUrl(url, QStringLiteral("UTF8"), ok, text, error);
    // A request that succeeded but returned only whitespace is turned into a failure, so callers
    // never parse an empty body.
    if (ok && text.trimmed().isEmpty()) {
        ok = false;
        error = QStringLiteral("empty reply");
    }
    return ok;
}

void CollectFetchReports() {
    // This must come before the fetches, or their reports are not kept for PrintFetchReports.
    ErrorReportQueue::instance().setAccepting(true);
}

void PrintFetchReports(const QString& command, QTextStream& err) {
    // Each report becomes one line, and the joined where-and-message text is capped before
    // printing.
    for (const TErrMsg& report : ErrorReportQueue::instance().drain())
        err << "tickerly " << command << ": "
            << CapRunLogLine(report.Where + QStringLiteral(": ") + report.Msg) << "\n";
}

QString BoardRowsJson(const TDataLst& rows, const QStringList& names) {
    QJsonArray array;
    for (const auto& rec : rows) {
        QJsonObject object;
        for (const QString& name : names)
            object.insert(name, rec->Value(name));
        array.append(object);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

QString BoardRowsTable(const TDataLst& rows, const std::vector<TBoardColumn>& columns) {
    std::vector<const TBoardColumn*> shown;
    for (const TBoardColumn& c : columns)
        if (c.Visible)
            shown.push_back(&c);
    // Row 0 holds the captions, so they count toward the column widths just like data cells.
    std::vector<QStringList> lines(1);
    for (const TBoardColumn* c : shown)
        lines[0] << c->Caption;
    for (const auto& rec : rows) {
        QStringList line;
        for (const TBoardColumn* c : shown)
            line << rec->Value(c->Code);
        lines.push_back(line);
    }
    std::vector<int> widths(shown.size(), 0);
    for (const QStringList& line : lines)
        for (size_t i = 0; i < shown.size(); ++i)
            widths[i] = std::max(widths[i], DisplayWidth(line[int(i)]));
    QString out;
    for (const QStringList& line : lines) {
        QStringList cells;
        for (size_t i = 0; i < shown.size(); ++i)
            cells << Padded(line[int(i)], widths[i], shown[i]->Align == TBoardAlign::Far);
        // Two spaces separate columns; trimming drops the trailing padding of the last cell and
        // any leading padding of a right-aligned first cell.
        out += cells.join(QStringLiteral("  ")).trimmed() + QLatin1Char('\n');
    }
    return out;
}
