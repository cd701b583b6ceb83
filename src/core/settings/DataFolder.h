#pragma once
// Where the program keeps its files (AppPath), chosen in this order:
//   1. the --data-dir argument, created when missing;
//   2. the executable's folder, when a config.ini already sits there
//      (portable use, files carried over from an earlier installation);
//   3. the per-user data folder (QStandardPaths::AppDataLocation), created
//      when missing.
// Returns the absolute folder, or an empty text when the chosen folder cannot
// be created; `error` then says why, for the caller to report.

#include <QString>

QString ChooseDataFolder(const QString& dataDirArg, const QString& exeDir, QString* error = nullptr);
