/*
 * A floating window that holds two charts, the K-line chart and the time chart, and shows one of
 * them depending on FShapType. Asking for data goes to the day or minute worker. Each reply comes
 * back through a callback that first checks, with StillShown, that the security, kind and FQType
 * still match what the window shows. A five-second timer repeats the request while the window is
 * visible. Kind, FQType and index are written to the KLine section, some at once and all in the
 * destructor. Hiding the window drops both charts' pictures, and showing it redraws them.
 */
#include "ui/charts/DayShape.h"

#include "core/AppGlobals.h"
#include "core/charts/ChartWorkers.h"
#include "core/charts/IniPara.h"
#include "core/charts/KLineSettings.h"
#include "core/settings/DataFiles.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "ui/base/MsgBoxes.h"
#include "ui/charts/RollBar.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

namespace {
// Every settings write in this file goes to this section, under the keys ShapType, FQType and
// Index.
const QString kSection = QStringLiteral("KLine");
} // namespace

TFDayShape::TFDayShape(TChartWorkers* workers, std::shared_ptr<const TTextMeasurer> measurer)
    : TFBasAlphaFrm(QStringLiteral("FDayShape")), FWorkers(workers) {
    setWindowTitle(QStringLiteral("FDayShape"));
    resize(702, 379);
    // The saved kind, FQType and index, and the roll bar's start and end day, which go to
    // DayRangeChange below.
    const TKLineSettings k = ReadKLineSettings(ConfigIniFile());
    FShapType = k.ShapType;
    FFQType = k.FQType;
    FIndex = k.Index;
    // Only the chart on show draws.
    FShapeK = std::make_unique<TDayKLineObj>(RollBarHandleImage(), measurer);
    // Each chart asks before painting whether it is on show. A hidden window, or the other kind,
    // makes it draw nothing.
    FShapeK->OnShow = [this] { return isVisible() && IsKLine(); };
    FShapeK->SetRecBorder(QRect(0, 0, width(), height()));
    FShapeK->DayRangeChange(k.StartDay, k.EndDay);
    FShapeK->SetIndexType(FIndex);
    FShapeT = std::make_unique<TTimeKLineObj>(measurer);
    FShapeT->OnShow = [this] { return isVisible() && IsTimeLine(); };
    FShapeT->SetBorderRec(QRect(0, 0, width(), height()));
    // The charts start at their own Tahoma 9, not at the settings' font.
    const std::shared_ptr<const TSettings> settings = Settings();
    FShapeK->SetFontName(settings->Font);
    FShapeK->SetFontSize(settings->FontSize);
    FShapeT->SetFontName(settings->Font);
    FShapeT->SetFontSize(settings->FontSize);
    // A kind tab clicked on either chart goes through LineTypeChange, which may switch to the
    // other chart.
    const auto lineType = [this](const QString& kind) { LineTypeChange(kind); };
    FShapeK->OnLineTypeChange = lineType;
    FShapeT->OnLineTypeChange = lineType;
    // Only the chart on show reaches the window.
    FShapeK->OnPush = [this](const QImage& image) {
        if (IsKLine())
            PaintToForm(image);
    };
    FShapeT->OnPush = [this](const QImage& image) {
        if (IsTimeLine())
            PaintToForm(image);
    };
    FShapeK->OnCursor = [this](Qt::CursorShape shape) { setCursor(shape); };
    FShapeT->OnCursor = [this](Qt::CursorShape shape) { setCursor(shape); };
    // The tick asks the worker again only while the window is visible and a security has been
    // chosen. hideEvent stops the timer and showEvent starts it.
    FTimer.setInterval(5000);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && !FStockID.isEmpty())
            RefleshChart();
    });
    BuildMenu();
    // Made at start-up and hidden: the charts draw again when it is shown.
    ReleasePictures();
}

void TFDayShape::ReleasePictures() {
    FShapeK->ReleaseBitmaps();
    FShapeT->ReleaseBitmaps();
    PaintToForm(QImage());
}

// The timer stops first so no tick reaches the charts while they are torn down. The K-line chart
// is reset before the settings writes below.
TFDayShape::~TFDayShape() {
    FTimer.stop();
    FShapeK.reset(); // writes the roll bar's range
    FShapeT.reset();
    SettingsStore().SetValues(kSection, {{QStringLiteral("ShapType"), FShapType},
                                         {QStringLiteral("FQType"), FFQType},
                                         {QStringLiteral("Index"), FIndex}});
    // Never over a file that could not be read (Save refuses it).
    ProgramIniPara().Save(IniParaFile());
}

// With no workers given to the constructor, the global ones are used. Either may be null, and the
// ask methods then return without asking.
TChartWorkers* TFDayShape::Workers() {
    return FWorkers ? FWorkers : ChartWorkers();
}

// Only D, W and M count as K-line kinds. Every branch below that is not K-line treats the kind as
// the time chart's.
bool TFDayShape::IsKLine() const {
    return FShapType == QLatin1String("D") || FShapType == QLatin1String("W") ||
           FShapType == QLatin1String("M");
}

bool TFDayShape::IsTimeLine() const {
    return IsTimeLineKind(FShapType);
}

void TFDayShape::BuildMenu() {
    FMenu = new QMenu(this);
    FMenu->addAction(QStringLiteral("刷新F5"), this, [this] { Reflesh(); });
    FMenu->addAction(QStringLiteral("进入查看历吏状态(双击进入或退出)"), this, [this] {
        if (IsKLine())
            FShapeK->SetDesign(true);
        else
            FShapeT->SetDesign(true);
    });
    // The three FQType actions share an exclusive action group. Each action carries in its data
    // the value passed to the day worker.
    QMenu* fq = FMenu->addMenu(QStringLiteral("复权设置"));
    FFQItem = fq->menuAction();
    FFQGroup = new QActionGroup(this);
    const std::pair<const char16_t*, const char*> fqItems[] = {
        {u"不复权", "nofq"}, {u"前复权", "qfq"}, {u"后复权", "hfq"}};
    for (const auto& [caption, value] : fqItems) {
        QAction* a = fq->addAction(QString::fromUtf16(caption));
        a->setCheckable(true);
        a->setData(QString::fromLatin1(value));
        FFQGroup->addAction(a);
    }
    // A new FQType is saved at once and the chart asked for again. StillShown then drops any reply
    // that was requested under the old value.
    connect(FFQGroup, &QActionGroup::triggered, this, [this](QAction* a) {
        FFQType = a->data().toString();
        SettingsStore().SetValue(kSection, QStringLiteral("FQType"), FFQType);
        RefleshChart();
    });
    QMenu* index = FMenu->addMenu(QStringLiteral("指标线"));
    FIndexItem = index->menuAction();
    FIndexGroup = new QActionGroup(this);
    const std::pair<const char*, const char*> indexItems[] = {
        {"交易量", "Vol"}, {"MACD", "Macd"}, {"KDJ", "Kdj"}, {"RSI", "Rsi"}};
    for (const auto& [caption, value] : indexItems) {
        QAction* a = index->addAction(QString::fromUtf8(caption));
        a->setCheckable(true);
        a->setData(QString::fromLatin1(value));
        FIndexGroup->addAction(a);
    }
    // An index change only reaches the K-line chart; no data is asked for. The value is saved only
    // in the destructor.
    connect(FIndexGroup, &QActionGroup::triggered, this, [this](QAction* a) {
        FIndex = a->data().toString();
        FShapeK->SetIndexType(FIndex);
    });
    FMenu->addAction(QStringLiteral("关闭（中间键或ESC）"), this, [this] { hide(); });
    // The check marks are set only here, from FFQType and FIndex, so they match the state each
    // time the menu opens.
    connect(FMenu, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
}

// The FQType and index submenus do nothing for the time chart, so they are disabled unless a
// K-line kind is shown.
void TFDayShape::PopupMenu1Popup() {
    FFQItem->setEnabled(IsKLine());
    FIndexItem->setEnabled(IsKLine());
    for (QAction* a : FFQGroup->actions())
        a->setChecked(a->data().toString() == FFQType);
    for (QAction* a : FIndexGroup->actions())
        a->setChecked(a->data().toString() == FIndex);
}

// A blank or all-space id is ignored, and a trimmed id is asked for as kind T.
void TFDayShape::ShowTimeMap(const QString& vStockID) {
    const QString id = vStockID.trimmed();
    if (!id.isEmpty())
        RefleshData(id, QStringLiteral("T"));
}

void TFDayShape::ShowKMap(const QString& vStockID, const QString& vShapType) {
    const QString id = vStockID.trimmed();
    if (!id.isEmpty())
        RefleshData(id, vShapType);
}

// For example, "SH600000" passes the prefix check and is stored as "sh600000". For an id without
// an SH or SZ prefix, a message is shown and nothing changes. The chart is refreshed even when the
// id and kind are unchanged.
void TFDayShape::RefleshData(const QString& vStockID, const QString& vShapType) {
    const QString prefix = vStockID.left(2).toUpper();
    if (prefix != QLatin1String("SH") && prefix != QLatin1String("SZ")) {
        InfoMsgBox(QStringLiteral("软件暂时不支持外围股票的K线图"));
        return;
    }
    const QString id = vStockID.toLower();
    if (id != FStockID || (!vShapType.isEmpty() && vShapType != FShapType)) {
        FStockID = id;
        // A kind that IsChartKind rejects, or an empty one, keeps the current kind while the id
        // still changes.
        if (IsChartKind(vShapType))
            FShapType = vShapType;
    }
    RefleshChart();
}

// The other chart drops its pictures: it draws again when it is on show.
void TFDayShape::FitCurrentChart() {
    // The chart on show is fitted to the client area; the other chart releases its pictures.
    const QRect client(0, 0, width(), height());
    if (IsKLine()) {
        FShapeT->ReleaseBitmaps();
        FShapeK->SetRecBorder(client);
    } else {
        FShapeK->ReleaseBitmaps();
        FShapeT->SetBorderRec(client);
    }
}

// A hidden window is shown first, which also starts the timer. The chart is then redrawn from the
// data it already holds before the worker is asked. Only the day worker gets reload.
void TFDayShape::RefleshChart(bool reload) {
    if (!isVisible())
        show();
    FitCurrentChart();
    if (IsTimeLine()) {
        FShapeT->SetShapType(FShapType);
        FShapeT->RePaint(ptNone);
        AskTimeWorker();
    } else {
        FShapeK->SetShapType(FShapType);
        FShapeK->Repaint(ptNone);
        AskDayWorker(reload);
    }
}

// A busy worker is not asked: the next timer tick asks again.
void TFDayShape::AskTimeWorker() {
    TChartWorkers* workers = Workers();
    if (!workers || !workers->ThrdTimeShape || FStockID.isEmpty())
        return;
    // The QPointer makes a reply that arrives after the window is deleted do nothing. The id and
    // kind are captured now so StillShown can compare them with the state when the reply arrives.
    QPointer<TFDayShape> self(this);
    workers->ThrdTimeShape->GetData(FStockID, FShapType,
                                    [self, id = FStockID, kind = FShapType](const TTimeDataList& list) {
                                        // The current FFQType is passed as the price-adjustment
                                        // argument, so StillShown never drops a minute reply
                                        // because of FQType.
                                        if (self && self->StillShown(id, kind, self->FFQType))
                                            self->OnMinutesReady(list);
                                    });
}

void TFDayShape::AskDayWorker(bool reload) {
    TChartWorkers* workers = Workers();
    if (!workers || !workers->ThrdDayShape || FStockID.isEmpty())
        return;
    QPointer<TFDayShape> self(this);
    workers->ThrdDayShape->GetData(
        FStockID, FShapType, FFQType,
        [self, id = FStockID, kind = FShapType, fq = FFQType](const TDayDataList& list) {
            if (self && self->StillShown(id, kind, fq))
                self->OnBarsReady(list);
        },
        reload);
}

// A reply of another kind, security or price adjustment that arrives after a
// switch would be drawn on the wrong scale (five days as one) until the next
// tick; it is dropped, and the timer asks for what is shown.
bool TFDayShape::StillShown(const QString& stockId, const QString& kind, const QString& fq) const {
    // For example, a D reply for "sh600000" that arrives after a switch to W fails the kind test
    // and is not drawn.
    return stockId == FStockID && kind == FShapType && fq == FFQType;
}

void TFDayShape::OnMinutesReady(const TTimeDataList& list) {
    FShapeT->AllDataChange(list);
}

void TFDayShape::OnBarsReady(const TDayDataList& list) {
    FShapeK->AllDataChange(list);
}

// An unknown kind is ignored. Switching from D to T releases the K-line pictures, fits the time
// chart, asks the minute worker and saves the kind at once.
void TFDayShape::LineTypeChange(const QString& vShapType) {
    if (!IsChartKind(vShapType))
        return;
    FShapType = vShapType;
    FitCurrentChart();
    if (IsKLine()) {
        FShapeK->SetShapType(FShapType);
        FShapeK->Repaint(ptNone);
        AskDayWorker(false);
    } else {
        FShapeT->SetShapType(FShapType);
        FShapeT->RePaint(ptNone);
        AskTimeWorker();
    }
    SettingsStore().SetValue(kSection, QStringLiteral("ShapType"), FShapType);
}

void TFDayShape::Reflesh() {
    // A K-line refresh downloads the series again at once; the cache file is
    // replaced only once that download has succeeded, so the history
    // survives a refresh while offline.
    RefleshChart(IsKLine());
}

// Both charts take a settings change, shown or not, so a kind change or the
// next show never brings back the old colours or layout; only the chart on
// show reaches the window.
void TFDayShape::RepaintForm(TPaintType vPaintType) {
    TFBasAlphaFrm::RepaintForm(vPaintType);
    if (vPaintType == ptNone) {
        if (!isVisible())
            return;
        if (IsKLine())
            FShapeK->Repaint(ptNone);
        else
            FShapeT->RePaint(ptNone);
        return;
    }
    FShapeK->Repaint(vPaintType);
    FShapeT->RePaint(vPaintType);
}

// Both charts follow the settings' font size and name, whether shown or not.
void TFDayShape::FontSizeChange() {
    TFBasAlphaFrm::FontSizeChange();
    FShapeK->SetFontSize(Settings()->FontSize);
    FShapeT->SetFontSize(Settings()->FontSize);
}

void TFDayShape::FontNameChange() {
    TFBasAlphaFrm::FontNameChange();
    FShapeK->SetFontName(Settings()->Font);
    FShapeT->SetFontName(Settings()->Font);
}

void TFDayShape::keyReleaseEvent(QKeyEvent* event) {
    // F5 is handled on key release; every other key goes to the base form.
    if (event->key() == Qt::Key_F5) {
        Reflesh();
        return;
    }
    TFBasAlphaFrm::keyReleaseEvent(event);
}

void TFDayShape::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (IsKLine()) {
        // The K-line chart sees the press first. If the press is on the roll bar, or the chart has
        // started a roll-bar drag, the base form never sees it, so the window does not move.
        FShapeK->MouseDown(event->button(), at.x(), at.y());
        if (FShapeK->FShowRollBar &&
            (FShapeK->RecRollBar().contains(at) || !FShapeK->RollBar().DrapType().isEmpty()))
            return;
    } else {
        FShapeT->MouseDown(event->button(), event->modifiers(), at.x(), at.y());
    }
    TFBasAlphaFrm::mousePressEvent(event);
}

void TFDayShape::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool rollDrag = IsKLine() && !FShapeK->RollBar().DrapType().isEmpty();
    // A left-button drag that is not a roll-bar drag moves the window, and the chart is not told
    // of the move.
    if (!rollDrag && (event->buttons() & Qt::LeftButton)) {
        TFBasAlphaFrm::mouseMoveEvent(event); // moving the window
        return;
    }
    if (IsKLine())
        FShapeK->MouseMove(event->modifiers(), at.x(), at.y());
    else
        FShapeT->MouseMove(event->modifiers(), at.x(), at.y());
}

void TFDayShape::mouseReleaseEvent(QMouseEvent* event) {
    // The base form sees the release first. Only the K-line chart takes a mouse up; the time chart
    // gets none.
    TFBasAlphaFrm::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    if (IsKLine())
        FShapeK->MouseUp(event->button(), at.x(), at.y());
}

void TFDayShape::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double-click toggles history view.
    if (event->button() != Qt::LeftButton)
        return;
    if (IsKLine())
        FShapeK->DblClick();
    else
        FShapeT->DblClick();
}

void TFDayShape::contextMenuEvent(QContextMenuEvent* event) {
    FMenu->popup(event->globalPos());
}

void TFDayShape::resizeEvent(QResizeEvent* event) {
    TFBasAlphaFrm::resizeEvent(event);
    // Either chart may not exist yet while the constructor runs, and fitting is skipped then.
    if (FShapeK && FShapeT)
        FitCurrentChart();
}

void TFDayShape::showEvent(QShowEvent* event) {
    TFBasAlphaFrm::showEvent(event);
    // The pictures were released on hide, so the chart on show draws again before the timer
    // restarts.
    if (IsTimeLine())
        FShapeT->RePaint(ptNone);
    else
        FShapeK->Repaint(ptNone);
    FTimer.start();
}

void TFDayShape::hideEvent(QHideEvent* event) {
    // The timer stops before the pictures are released, so no tick redraws a hidden window.
    FTimer.stop();
    ReleasePictures();
    TFBasAlphaFrm::hideEvent(event);
}
