#pragma once
// The program's windows and the ways to open them, as every window reaches
// them: the main window's menu, grid and hot keys, the alert pop-up and
// message box, and each window still to come. The start-up fills this from
// its window table. A window that does not exist has no entry, so whatever
// would open it is left out: nothing is offered that cannot be done.
//
// Names are the product's: windows by their component name ("FErrorMsg",
// "FMsgLst", "FDetailInfo", ...), openers by theirs ("ShowDetailInfo",
// "ShowTimeMap", "ShowKMap", "ShowStockSurvey", "ShowStockLX",
// "ShowRemind", "ShowStockPro", "ShowSetForm", ...).
//
// Main thread only.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>

struct TWindowFlags {
    // "Hide everything" (hkHideAll) hides it.
    bool HiddenByHideAll = false;
    // While it is visible the quote cycle runs even with the ticker hidden.
    bool KeepsQuotesWanted = false;
};

class TOpeners : public QObject {
    Q_OBJECT
public:
    using TStockOpener = std::function<void(const QString& stockId)>;
    using TCommand = std::function<void()>;
    using TCondition = std::function<bool()>;

    static TOpeners& Instance();

    void AddWindow(const QString& name, QWidget* window, TWindowFlags flags = {});
    // Null when the window does not exist (or is gone).
    QWidget* Window(const QString& name) const;
    QList<QWidget*> WindowsHiddenByHideAll() const;
    bool QuotesWantedByAWindow() const;

    // Openers for a security; empty when absent.
    void SetStockOpener(const QString& name, TStockOpener opener);
    TStockOpener StockOpener(const QString& name) const;
    // Openers and commands without a security; empty when absent.
    void SetCommand(const QString& name, TCommand command);
    TCommand Command(const QString& name) const;
    // Questions a window answers for another ("MsgListHasUnread"); empty when absent.
    void SetCondition(const QString& name, TCondition condition);
    TCondition Condition(const QString& name) const;

    // Forgets every entry (shut-down and tests).
    void Clear();

Q_SIGNALS:
    // An entry was added, replaced or removed; the menu is rebuilt from it.
    void changed();

private:
    struct TWindowEntry {
        QPointer<QWidget> Window;
        TWindowFlags Flags;
    };
    std::map<QString, TWindowEntry> FWindows;
    std::map<QString, TStockOpener> FStockOpeners;
    std::map<QString, TCommand> FCommands;
    std::map<QString, TCondition> FConditions;
};

TOpeners& Openers();

// The program-wide openers for a security, composed from the entries above:
// empty when their window does not exist. ShowDetailInfo gives the detail
// window the security and leaves the ticker's current one alone; with an
// empty id the detail window keeps its own security. SelectAndShowDetailInfo
// first makes the security the ticker's current one ("SelectStock"), for the
// alert pop-up's "明细".
TOpeners::TStockOpener ShowDetailInfo();
TOpeners::TStockOpener SelectAndShowDetailInfo();
TOpeners::TStockOpener ShowTimeMap();
TOpeners::TStockOpener ShowKMap();
TOpeners::TStockOpener ShowStockSurvey();
TOpeners::TStockOpener ShowStockLX();

// Window helpers any window may use.
// Hides a visible window, otherwise shows and raises it.
void ToggleWindow(QWidget* window);
void ShowAndRaise(QWidget* window);
// An opener that sets the window's security (when one is given) and shows
// the window when it is hidden.
TOpeners::TStockOpener ShowsWindowFor(QWidget* window, TOpeners::TStockOpener setStock);
