#pragma once
// The name a watch-list export is written to.

#include <QString>

// The chosen name with ".txt" appended, unless it already ends in ".txt" in
// any letter case.
QString EnsureTxtSuffix(const QString& name);

// The filter of the export and import file dialogs.
QString WatchListFileFilter(); // "Text files (*.txt)"
