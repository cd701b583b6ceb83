#pragma once
// The settings dialog's page "快捷键": one editor per global hot key of the
// main window's action table, in registration order, with "应用" and
// "还原系统默认值". Applying re-registers only the keys whose text changed;
// a key that cannot be had keeps the old one working and stored, and the
// reason shows beside its editor. Where the desktop assigns the keys, the
// page says so at the top, and beside each editor what the desktop made of
// that key: still asked, given another key, or refused.

#include "ui/ticker/HotKeyTable.h"

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class TFMain;
class THotKeyEdit;

class THotKeyPage : public QWidget {
    Q_OBJECT
public:
    explicit THotKeyPage(TFMain& main, QWidget* parent = nullptr);

    // "应用": the failures, one line each (empty when all went well).
    QStringList Apply();
    // "还原系统默认值": every editor to its default, then Apply.
    QStringList RestoreDefaults();

private:
    struct TRow {
        THotKey Key;
        THotKeyEdit* Edit = nullptr;
        QLabel* Reason = nullptr;
    };
    void ShowStartFailures();
    void ShowDesktopBindings();
    // What the desktop made of the key, where it assigns them; empty otherwise.
    QString DesktopBindingText(THotKey key) const;

    TFMain& FMain;
    std::vector<TRow> FRows;
};
