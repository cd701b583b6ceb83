// Construction, the quote cycle, the grid on the window and the window's keys.
#include "ui/ticker/Main.h"

#include "core/AppGlobals.h"
#include "core/charts/DayKDataTask.h"
#include "core/cycle/MarketClock.h"
#include "core/detail/DetailFigures.h"
#include "core/grid/StockGridModel.h"
#include "core/log/ErrorReports.h"
#include "core/quote/StockRec.h"
#include "core/settings/DataFiles.h"
#include "core/settings/RRList.h"
#include "core/settings/RegistryValues.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "platform/HotKeyService.h"
#include "ui/base/MsgBoxes.h"
#include "ui/ticker/RunLogLines.h"
#include "ui/ticker/SimulatedMark.h"
#include "ui/ticker/StockGrid.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSystemTrayIcon>

namespace {
const QString kProductName = QStringLiteral("Vantelo");
}

TFMain::TFMain(TMainEnvironment env)
    : TFBasAlphaFrm(QStringLiteral("FMain")), FEnv(std::move(env)),
      FQuotes(FEnv.Quotes ? FEnv.Quotes : &WatchList()) {
    setWindowTitle(FEnv.SimulatedData ? SimulatedTrayToolTip() : kProductName);

    FRefleshTimer.setInterval(Settings()->RefreshInterval * 1000);
    connect(&FRefleshTimer, &QTimer::timeout, this, &TFMain::RefleshTimerTimer);

    FMarketClock = new TMarketClock({}, this);
    FMarketClock->SetFillFixBK([this](const QString& name) {
        if (FModel)
            FModel->FillFixBK(name);
    });
    FTimer1.setInterval(kTimer1Ms);
    connect(&FTimer1, &QTimer::timeout, FMarketClock, &TMarketClock::MarketClockTick);
    FTimer1.start();

    FWorker = NewWorker();

    FTray = new QSystemTrayIcon(this);
    FTray->setToolTip(windowTitle());
    connect(FTray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason r) { OnTrayActivated(int(r)); });
    FTrayFlash.setInterval(kTrayFlashMs);
    connect(&FTrayFlash, &QTimer::timeout, this, &TFMain::OnTrayFlash);

    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("MainPopupMenu"));
    BuildMainPopupMenu();
    FTray->setContextMenu(FMenu);
    // Windows arrive after this one; their items join as they do (their
    // global keys at RegisterHotKeys, once every window exists).
    connect(&Openers(), &TOpeners::changed, this, [this] { BuildMainPopupMenu(); });
    // A security chosen elsewhere (an alert's "明细") becomes the grid's current one.
    Openers().SetStockOpener(QStringLiteral("SelectStock"), [this](const QString& stockId) {
        if (FModel)
            FModel->SetCurStock(stockId);
    });

    ErrorReportQueue& reports = ErrorReportQueue::instance();
    connect(&reports, &ErrorReportQueue::reportsQueued, this, &TFMain::OnErrorReports);
    reports.setAccepting(true);
}

TFMain::~TFMain() {
    disconnect(&Openers(), nullptr, this, nullptr);
    Openers().SetStockOpener(QStringLiteral("SelectStock"), {});
    ErrorReportQueue::instance().setAccepting(false);
    // Reports that arrived after the last notification still become lines.
    OnErrorReports();
    FRefleshTimer.stop();
    FTimer1.stop();
    // The clock goes before the grid its results would fill.
    delete FMarketClock;
    FMarketClock = nullptr;
    FGrid.reset();
    FModel.reset();
    // A worker still in a request ends on its own and frees itself; nothing
    // of this window is called any more once it is gone.
    TerminateWorker(std::move(FWorker));
    UnregisterHotKeys();
}

// ---- start-up and shut-down

void TFMain::StartRefreshTimer() {
    FRefleshTimer.stop();
    FRefleshTimer.setInterval(Settings()->RefreshInterval * 1000);
    FRefleshTimer.start();
}

void TFMain::CreateGrid(std::shared_ptr<const TTextMeasurer> measurer) {
    FreeGrid();
    FModel = std::make_unique<TStockGridModel>(*FQuotes);
    TGridHooks& hooks = FModel->Hooks();
    hooks.IsMarginStock = [](const QString& upperId) { return IsRR(upperId); };
    hooks.RegistryStocks = [] { return RegFallbackStocks(); };
    hooks.ChooseMoveTarget = [this](TBK* bk, const QString& ids) {
        return FEnv.ChooseMoveTarget ? FEnv.ChooseMoveTarget(bk, ids) : TMoveBKChoice{};
    };
    // A security the user adds gets its bar cache filled in the background.
    ConnectBarPrefetch(*FModel);
    FGrid = std::make_unique<TStockGrid>(*FModel, *FQuotes, std::move(measurer));
    WireGrid();
    FModel->LoadGridState();
}

void TFMain::FreeGrid() {
    // The window draws the grid's picture at each paint; keep an image of it
    // from here on, unless the program is closing and nothing is drawn again.
    if (FGrid && !AppClosing)
        PaintToForm(FGrid->Image());
    FGrid.reset();
    FModel.reset();
}

bool TFMain::StartFirstCycle() {
    if (!FWorker || FWorker->finished())
        FWorker = NewWorker();
    return FWorker->GetData([this](const QString& vNo) { RefleshHQ(vNo); });
}

void TFMain::PrepareClose() {
    AppClosing = true;
    FRefleshTimer.stop();
    FTimer1.stop();
    FTrayFlash.stop();
}

// ---- the grid on this window

void TFMain::WireGrid() {
    TStockGridActions& a = FGrid->Actions();
    a.SizeChanged = [this](QSize size) { resize(size); };
    a.Repainted = [this] {
        ShowPaintedSurface([this](QPainter& p) {
            if (FGrid)
                FGrid->DrawPicture(p);
        });
    };
    if (FEnv.SimulatedData)
        a.PaintOverlay = PaintSimulatedMark;
    a.HideWindow = [this] {
        if (isVisible())
            hide();
    };
    a.OpenDetail = [](const QString& id) {
        if (const auto open = ShowDetailInfo())
            open(id);
    };
    a.OpenChart = [](const QString& id, const QString& mode) {
        const auto open = mode == QLatin1String("D") ? ShowKMap() : ShowTimeMap();
        if (open && !id.isEmpty())
            open(id);
    };
    a.ShowInfo = [](const QString& text) { InfoMsgBox(text); };
}

void TFMain::RepaintForm(TPaintType) {
    if (FGrid)
        FGrid->PaintMap();
}

void TFMain::FontSizeChange() {
    if (FGrid)
        FGrid->SetFontSize(Settings()->FontSize);
}

// ---- the quote cycle

std::unique_ptr<TThrdMain> TFMain::NewWorker() {
    return std::make_unique<TThrdMain>(
        *FQuotes, this, [this] { return FetchList(); }, FEnv.GroupSender);
}

QString TFMain::FetchList() const {
    // The detail window's security is fetched too, grid row or not.
    return WithShownStock(FModel ? FModel->GetStockIDsForUrl(Settings()->SaveFlow) : QString(),
                          FQuotes->CurStockID());
}

bool TFMain::QuotesWanted() const {
    return isVisible() || Openers().QuotesWantedByAWindow() || !Settings()->SaveFlow;
}

void TFMain::RefleshTimerTimer() {
    if (AppClosing || !QuotesWanted())
        return;
    if (!FWorker || FWorker->finished())
        FWorker = NewWorker();
    // The idle test and the start are one step inside GetData.
    if (FWorker->GetData([this](const QString& vNo) { RefleshHQ(vNo); }))
        Q_EMIT cycleStarted();
}

void TFMain::RefleshHQ(const QString&) {
    Q_EMIT cycleFinished();
    if (!FFirstQuotesSeen) {
        FFirstQuotesSeen = true;
        Q_EMIT firstQuotesArrived();
    }
    if (FGrid)
        FGrid->PaintMap();
    UpdateTrayToolTip();
    Q_EMIT quotesRefreshed();
}

void TFMain::ManualRefresh() {
    FRefleshTimer.stop();
    // The old worker may be inside a request: it is told to stop and frees
    // itself when that returns, so the window never waits for the network.
    TerminateWorker(std::move(FWorker));
    FWorker = NewWorker();
    if (!AppClosing)
        FRefleshTimer.start();
}

// ---- commands

void TFMain::SwitchShowFieldType(int n) {
    if (n == Settings()->ShowFieldType)
        return;
    SettingsStore().Change([n](TSettings& s) { s.ShowFieldType = n; });
    if (FModel)
        FModel->SetShowFieldS(ReadShowFieldScheme(n));
}

void TFMain::ToggleMainWindow() {
    ToggleWindow(this);
}

void TFMain::CloseMain() {
    Q_EMIT exitRequested();
}

void TFMain::OnErrorReports() {
    const QList<TErrMsg> reports = ErrorReportQueue::instance().drain();
    for (const TErrMsg& report : reports)
        RunLogLines().Add(FormatErrorLine(QDateTime::currentDateTime(), report.Where, report.Msg));
}

// ---- window events

// The commands' keys are this window's actions (see BuildActions); what is
// left are the grid's own: the arrows.
void TFMain::keyPressEvent(QKeyEvent* event) {
    if (!FGrid || !FGrid->GridKeyDown(*event))
        TFBasAlphaFrm::keyPressEvent(event);
}

void TFMain::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        OpenHelpDoc(false);
        return;
    }
    TFBasAlphaFrm::keyReleaseEvent(event);
}

void TFMain::mousePressEvent(QMouseEvent* event) {
    TFBasAlphaFrm::mousePressEvent(event);
    if (FGrid && event->button() == Qt::LeftButton)
        FGrid->GridMouseDown(event->position().toPoint(), event->button(), event->modifiers());
}

void TFMain::mouseDoubleClickEvent(QMouseEvent* event) {
    if (FGrid && event->button() == Qt::LeftButton)
        FGrid->GridDblClick(event->position().toPoint());
}

void TFMain::contextMenuEvent(QContextMenuEvent* event) {
    FMenu->popup(event->globalPos());
}

void TFMain::resizeEvent(QResizeEvent* event) {
    if (FGrid)
        FGrid->SetWindowSize(event->size());
    TFBasAlphaFrm::resizeEvent(event);
}

void TFMain::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; the start-up does the rest.
    event->ignore();
    CloseMain();
}
