#pragma once
// The main window: the always-on-top ticker whose whole surface is the
// ticker grid. It drives the quote cycle (RefleshTimer) and the market clock
// (Timer1), owns the global hot keys, the pop-up menu, the tray icon and the
// watch-list export and import, and turns the workers' error reports into
// run-log lines. Closing it ends the program.
//
// The other windows are reached through Openers() (ui/base/Openers.h); the
// menu and the hot keys come from the action table (MainActions.h) and are
// made again whenever Openers() changes.
//
// Main thread only. Start-up calls, in this order: PrepareTrayIcons, StartRefreshTimer, CreateGrid,
// FontSizeChangeAll, RegisterHotKeys, StartFirstCycle. Shut-down: PrepareClose,
// WorkerThreads().TerminateAll, FreeGrid, UnregisterHotKeys, then delete.

#include "core/cycle/ThrdMain.h"
#include "core/grid/StockGridModel.h"
#include "platform/HotKeyService.h"
#include "ui/base/BasAlphaFrm.h"
#include "ui/base/Openers.h"
#include "ui/ticker/HotKeyTable.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;
class TMarketClock;
class TStockGrid;
class TStockGridModel;
class TStockList;
class TTextMeasurer;
struct TActionRow;

// What the main window is given from outside; every member has a working default.
struct TMainEnvironment {
    // The quotes come from the built-in simulated market: the window says so.
    bool SimulatedData = false;
    // The quote list the cycle fills and the grid shows; WatchList() when null.
    TStockList* Quotes = nullptr;
    // Sends one quote request of a cycle; the real fetch when unset.
    TThrdMain::TGroupSender GroupSender;
    // The hot-key backend; the desktop's own when unset.
    std::function<std::unique_ptr<HotKeyService>(QObject* parent)> HotKeys;
    // The export and import file names; the file dialogs when unset. Empty: cancelled.
    std::function<QString()> AskSaveFileName;
    std::function<QString()> AskOpenFileName;
    // The sector name dialog, pre-filled; empty when cancelled. The sector
    // items are left out of the menu when unset.
    std::function<QString(const QString& initial)> AskBKName;
    // The delete-sector dialog for a sector that still has rows.
    std::function<TMoveBKChoice(TBK* bk, const QString& stockIds)> ChooseMoveTarget;
};

class TFMain : public TFBasAlphaFrm {
    Q_OBJECT
public:
    static constexpr int kTrayFlashMs = 450;
    static constexpr int kTimer1Ms = 60000;

    explicit TFMain(TMainEnvironment env = {});
    ~TFMain() override;

    // ---- start-up and shut-down
    const TMainEnvironment& Environment() const { return FEnv; }
    // Tray image 0 is the IconIndex image of the set, image 1 its brightened twin.
    void PrepareTrayIcons();
    // Interval RefreshInterval x 1000 ms; also after the settings changed it.
    void StartRefreshTimer();
    // Creates the grid model and the grid on the watch list and loads them.
    void CreateGrid(std::shared_ptr<const TTextMeasurer> measurer = nullptr);
    // Frees the grid; the model writes the sectors' expand state.
    void FreeGrid();
    // (Re)registers every hot key whose action exists; failures are reported.
    void RegisterHotKeys();
    void UnregisterHotKeys();
    // Gives one hot key the shortcut `text` (the settings dialog's "应用").
    // When the new key cannot be had, the old one stays registered and the
    // result says why. A key whose window does not exist is not registered.
    RegisterResult ChangeHotKey(THotKey key, const QString& text);
    // The first cycle, started at once. False when the worker was busy.
    bool StartFirstCycle();
    // Sets AppClosing and stops the timers, so no new cycle starts.
    void PrepareClose();

    // ---- parts
    TStockGridModel* GridModel() const { return FModel.get(); }
    TStockGrid* Grid() const { return FGrid.get(); }
    TThrdMain* QuoteWorker() const { return FWorker.get(); }
    QTimer& RefleshTimer() { return FRefleshTimer; }
    QTimer& Timer1() { return FTimer1; }
    TMarketClock& MarketClock() { return *FMarketClock; }
    QMenu* MainPopupMenu() const { return FMenu; }
    QSystemTrayIcon* TrayIcon1() const { return FTray; }
    HotKeyService* HotKeys() const { return FHotKeys.get(); }
    bool HotKeyRegistered(THotKey key) const { return FHotKeyOk[size_t(key)]; }
    // "<shortcut> (<setting>): <reason>" for each key that could not be had
    // (where the desktop assigns the keys: that it refused).
    const QStringList& HotKeyFailures() const { return FHotKeyFailures; }
    bool SimulatedData() const { return FEnv.SimulatedData; }
    // Tray images 0 and 1.
    const std::array<QImage, 2>& TrayImages() const { return FTrayImages; }
    int TrayImageShown() const { return FTrayFrame; }

    // ---- the quote cycle
    // A tick: starts a cycle when quotes are wanted and the worker is idle.
    void RefleshTimerTimer();
    // The completion of a cycle, on the main thread; the argument is not used.
    void RefleshHQ(const QString& vNo);
    // F5 and "刷新": the worker is replaced and the timer restarted.
    void ManualRefresh();
    // The main or the detail window is visible, or SaveFlow is off.
    bool QuotesWanted() const;

    // ---- commands
    // The grid's current security; empty without one.
    QString CurrentStock() const;
    // Opens `open` for the security, or the stock search when there is none.
    void OpenForStock(const std::function<void(const QString&)>& open, const QString& stockId);
    void AddSector();
    void RenameSector();
    // Detail sections 1..4 (hkD1..hkD4): the lotD<n> setting flips and the
    // detail window lays itself out again.
    void ToggleDetailSection(int n);
    void SwitchShowFieldType(int n);
    void ExportSelfStock();
    void ImportSelfStock();
    // Opens 帮助.doc of the data folder; when missing, says where to get it,
    // with the hint that placing the file there stops the message.
    void OpenHelpDoc(bool withHint);
    void ShowShortcutHelp();
    void ShowAbout();
    void ToggleMainWindow();
    void HideAll();
    // Asks the program to end (exitRequested).
    void CloseMain();
    // The tray icon alternates its two images every 450 ms until stopped.
    void StartTrayFlash();
    void StopTrayFlash();
    bool TrayFlashing() const { return FTrayFlash.isActive(); }
    // The title, and the day's profit and market value of the holding when
    // there is one; done at the end of every quote cycle.
    void UpdateTrayToolTip();
    // The error reports of the workers become run-log lines.
    void OnErrorReports();

    void RepaintForm(TPaintType vPaintType) override;
    void FontSizeChange() override;

Q_SIGNALS:
    // The first quote cycle has completed (the start-up hides its splash).
    void firstQuotesArrived();
    // Every completed cycle, after the grid was painted.
    void quotesRefreshed();
    // A cycle was started by the timer / delivered its completion (fetch times).
    void cycleStarted();
    void cycleFinished();
    // Menu "退出ALT+Q", hkExitTickerly or closing the window.
    void exitRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TThrdMain> NewWorker();
    QString FetchList() const;
    void WireGrid();

    // hot keys
    std::function<void()> HotKeyAction(THotKey key);
    void OnHotKey(int id);
    void TakeDesktopBindings(bool reportNew);
    void ReportHotKeyFailures(const QStringList& failures, bool available);

    // menu
    void BuildActions();
    void AddWindowKeys(const TActionRow& row, const std::function<void()>& menuHandler);
    void BuildMainPopupMenu();

    // tray
    void OnTrayActivated(int reason);
    void OnTrayFlash();

    TMainEnvironment FEnv;
    TStockList* FQuotes;
    std::unique_ptr<TStockGridModel> FModel;
    std::unique_ptr<TStockGrid> FGrid;
    std::unique_ptr<TThrdMain> FWorker;
    TMarketClock* FMarketClock = nullptr;
    QTimer FRefleshTimer;
    QTimer FTimer1;
    bool FFirstQuotesSeen = false;

    std::unique_ptr<HotKeyService> FHotKeys;
    std::array<bool, kHotKeyCount> FHotKeyOk{};
    QStringList FHotKeyFailures;

    QMenu* FMenu = nullptr;
    // The action table's commands that can be done now, by component name.
    QHash<QString, QAction*> FActions;
    // Their keys on this window, apart from the menu so that the menu shows
    // the captions as they stand.
    QList<QAction*> FWindowKeyActions;
    QSystemTrayIcon* FTray = nullptr;
    std::array<QImage, 2> FTrayImages;
    int FTrayFrame = 0;
    QTimer FTrayFlash;
};

// Closes every visible alert pop-up (windows of class TFMsg).
void CloseAlertPopups();
