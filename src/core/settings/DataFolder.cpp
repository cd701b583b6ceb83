/*
 * Picks the folder the program keeps its files in and creates it when needed, returning a cleaned
 * absolute path, or an empty text on failure.
 */
#include "core/settings/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString Created(const QString& folder, QString* error) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // An existing folder is taken without creating anything; mkpath also creates missing parent
    // folders.
    if (QFileInfo(path).isDir() || QDir().mkpath(path))
        return path;
    if (error)
        *error = QStringLiteral("cannot create the data folder %1").arg(QDir::toNativeSeparators(path));
    return {};
}

QString PerUserFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without an application name the location is the shared data folder itself.
    if (QCoreApplication::applicationName().isEmpty())
        folder += QStringLiteral("/Pellucid/Tickerly");
    return folder;
}
} // namespace

QString ChooseDataFolder(const QString& dataDirArg, const QString& exeDir, QString* error) {
    if (!dataDirArg.isEmpty())
        return Created(dataDirArg, error);
    // The executable's folder is never created, and only a regular file named config.ini there
    // selects it.
    if (!exeDir.isEmpty() && QFileInfo(QDir(exeDir).filePath(QStringLiteral("config.ini"))).isFile())
        return QDir::cleanPath(QDir(exeDir).absolutePath());
    return Created(PerUserFolder(), error);
}
