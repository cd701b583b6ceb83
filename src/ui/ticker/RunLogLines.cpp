/*
 * Error lines are formatted here and kept in one list for the whole program, with signals for the
 * run-log window; the whole list can be appended to the run log at once.
 */
#include "ui/ticker/RunLogLines.h"

#include "core/log/RunLog.h"

QString FormatErrorLine(const QDateTime& at, const QString& where, const QString& msg) {
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QLatin1Char(':') + where +
           QStringLiteral("     ") + msg;
}

void TRunLogLines::Add(const QString& line) {
    // The test is ">", so the list reaches 501 lines; the next Add clears (emitting cleared) and
    // leaves one.
    if (FLines.size() > kMaxLines)
        Clear();
    FLines.append(line);
    Q_EMIT lineAdded(line);
}

void TRunLogLines::Clear() {
    FLines.clear();
    Q_EMIT cleared();
}

void TRunLogLines::AppendToRunLog() const {
    if (FLines.isEmpty())
        return;
    WriteLog(QLatin1Char('\n') + FLines.join(QLatin1Char('\n')));
}

TRunLogLines& RunLogLines() {
    // The list is created on first call.
    static TRunLogLines lines;
    return lines;
}
