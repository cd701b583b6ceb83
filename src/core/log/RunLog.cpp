#include "core/log/RunLog.h"

#include "core/AppGlobals.h"

#include <QDate>
#include <QFile>
#include <QMutex>
#include <QStringEncoder>

namespace {
QMutex logMutex;

QString LogFile() {
    return DataFile(QStringLiteral("log.txt"));
}
} // namespace

void WriteLog(const QString& text) {
    // The platform's 8-bit encoding: UTF-8 on Linux, the ANSI code page on Windows.
    QStringEncoder encode(QStringConverter::System);
    const QByteArray line = encode.encode(text + QLatin1Char('\n'));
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
