#include "core/log/RunLog.h"

#include "core/AppGlobals.h"

#include <QDate>
#include <QFile>
#include <QMutex>
#include <QStringEncoder>
#include <QStringList>

namespace {
QMutex logMutex;

QString LogFile() {
    return DataFile(QStringLiteral("log.txt"));
}
} // namespace

QString CapRunLogLine(const QString& line) {
    if (line.size() <= kMaxRunLogLineChars)
        return line;
    qsizetype end = kMaxRunLogLineChars;
    if (line[end - 1].isHighSurrogate())
        --end;
    return line.left(end) + QStringLiteral("…(%1 more characters)").arg(line.size() - end);
}

QString CapRunLogLines(const QString& text) {
    if (text.size() <= kMaxRunLogLineChars)
        return text; // no line can be too long
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = CapRunLogLine(line);
    return lines.join(QLatin1Char('\n'));
}

void WriteLog(const QString& text) {
    // The platform's 8-bit encoding: UTF-8 on Linux, the ANSI code page on Windows.
    QStringEncoder encode(QStringConverter::System);
    const QByteArray line = encode.encode(CapRunLogLines(text) + QLatin1Char('\n'));
    QMutexLocker lock(&logMutex);
    QFile file(LogFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        file.write(line);
}

void ResetLogMonthly() {
    ResetLogMonthly(QDate());
}

void ResetLogMonthly(const QDate& today) {
    const QDate day = today.isValid() ? today : QDate::currentDate();
    if (day.day() != 1)
        return;
    QMutexLocker lock(&logMutex);
    QFile file(LogFile());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.close();
}
