#pragma once
// Small file helpers of the settings tests.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringEncoder>
#include <filesystem>

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray Gbk(const QString& text) {
    QStringEncoder encoder("GBK");
    return encoder(text);
}

// Moves the file's modification time an hour back, as for a file of an earlier run.
inline void Backdate(const QString& path) {
    const std::filesystem::path p(path.toStdString());
    std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) - std::chrono::hours(1));
}
