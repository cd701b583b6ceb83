#include "core/log/RunLog.h"

#include "core/AppGlobals.h"

#include <QDate>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <QStringEncoder>
#include <QStringList>

namespace {
QMutex logMutex;

QString LogFile() {
    return DataFile(QStringLiteral("log.txt"));
}

// The newest kRunLogKept bytes from the first line that starts among them
// on (they are kept as they are when none does).
QByteArray NewestLines(QFile& file) {
    const qint64 from = file.size() - kRunLogKept;
    if (!file.seek(from - 1))
        return {};
    const QByteArray tail = file.readAll();
    const qsizetype lineStart = tail.indexOf('\n');
    return lineStart < 0 ? tail.mid(1) : tail.mid(lineStart + 1);
}

// Called with logMutex held.
void BoundLocked() {
    QFile file(LogFile());
    if (file.size() <= kRunLogBound || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray kept = NewestLines(file);
    file.close();
    // A crash while trimming leaves the old file or the trimmed one.
    QSaveFile out(LogFile());
    if (out.open(QIODevice::WriteOnly) && out.write(kept) == kept.size())
        out.commit();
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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    file.write(line);
    const bool crossed = file.size() > kRunLogBound;
    file.close();
    if (crossed)
        BoundLocked();
}

void BoundRunLog() {
    QMutexLocker lock(&logMutex);
    BoundLocked();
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
