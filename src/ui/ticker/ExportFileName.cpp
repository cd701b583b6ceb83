#include "ui/ticker/ExportFileName.h"

// "list.TXT" is kept as is; "list" becomes "list.txt"; "a.txt.bak" becomes "a.txt.bak.txt".
QString EnsureTxtSuffix(const QString& name) {
    if (name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".txt");
}

QString WatchListFileFilter() {
    return QStringLiteral("Text files (*.txt)");
}
