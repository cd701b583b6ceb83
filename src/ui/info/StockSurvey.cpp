/*
 * Shows one security's company survey in a fixed-width window and keeps each area in step with the
 * security on screen. ShowStockSurvey normalises the id and wipes the stored figures when the
 * security changes, then either refreshes at once or shows the window, whose showEvent refreshes.
 * RefleshAllData raises the generation, clears every area image and posts one request snapshot to
 * six workers. Each reply handler drops a reply of another generation, stores the data, repaints
 * its area and lets FitFormHeight resize the window to the layout. The sector strip keeps a
 * first-visible index and an over-wide flag that edge clicks step through.
 */
#include "ui/info/StockSurvey.h"

#include "core/boards/ListRecords.h"
#include "core/quote/StockInfo.h"
#include "core/quote/StockRec.h"
#include "core/quote/UpDownColor.h"
#include "core/util/NumberRoutines.h"
#include "ui/info/SurveyAreas.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>
#include <mutex>

namespace {
constexpr int kPageWidth = 663;
// 661 pixels: the page width less the 1-pixel contents margin BuildPage puts on each side.
constexpr int kImageWidth = kPageWidth - 2;
const QColor kGrey(128, 128, 128);

QColor ColorOf(Argb c) {
    return QColor::fromRgba(c);
}

// The watch list's name of a security; empty when it is not watched.
QString WatchedName(const QString& id) {
    // The watch list's recursive mutex is held across both the lookup and the read of the name.
    std::lock_guard<std::recursive_mutex> lock(WatchList().mutex());
    const TStockRec* rec = WatchList().FindByStockID(id);
    // A name of "-" counts as no name; an empty result makes the title worker look the security up
    // itself.
    return rec && rec->StockName != QLatin1String("-") ? rec->StockName : QString();
}
} // namespace

// One white area of the page: an image painted 1:1, its height the
// window's to set. Mouse presses go to the window unless the area takes them.
// The image exists only once something is drawn, so a blank or hidden area
// holds none.
class TSurveyArea : public QWidget {
public:
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    explicit TSurveyArea(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    // Clamped to at least 1 pixel, so a zero or negative height still leaves the area in the
    // layout.
    void SetHeight(int h) { setFixedHeight(qMax(1, h)); }
    // The image to draw on, white and of the area's size when it was not.
    QImage& Canvas() {
        // A new white image is made only when the size differs; otherwise the old contents come
        // back, so a caller wanting a blank page must fill it.
        if (Image.size() != QSize(kImageWidth, height())) {
            Image = QImage(kImageWidth, height(), QImage::Format_ARGB32_Premultiplied);
            Image.fill(Qt::white);
        }
        return Image;
    }
    // An image drawn at its own height; the area takes that height.
    void SetImage(QImage image) {
        setFixedHeight(image.height());
        Image = std::move(image);
        update();
    }
    QImage Image;
    std::function<bool(QMouseEvent*)> OnPress, OnDoubleClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The white fill covers whatever the image does not, such as the null image left by
        // ClearImages.
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, Image);
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Middle presses are never offered to OnPress, so they are ignored and reach the window,
        // which hides on them.
        if (!(OnPress && e->button() != Qt::MiddleButton && OnPress(e)))
            e->ignore();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // Only left double-clicks reach the handler; any other goes on to the parent.
        if (!(OnDoubleClick && e->button() == Qt::LeftButton && OnDoubleClick(e)))
            e->ignore();
    }
};

// Each worker gets a name, a fetch run on the worker with a request snapshot, and a reply handler
// that passes the generation on so stale replies can be dropped.
TFStockSurvey::TFStockSurvey(std::function<void(const QString&, const QString&)> openSector,
                             std::shared_ptr<const TWrappingTextMeasurer> measurer)
    : TFBas(QStringLiteral("FStockSurvey"), Qt::Window | Qt::FramelessWindowHint),
      FOpenSector(std::move(openSector)),
      FMeasurer(measurer ? std::move(measurer) : FontWrappingTextMeasurer()),
      FTitleWorker(
          QStringLiteral("TStockSurveyTitle"),
          [](const TRequest& r) {
              // A security the watch list lacks is looked up here,
              // on the worker, so the window never waits for it.
              QString name = r.StockName;
              if (name.isEmpty()) {
                  const auto rec = GetStockInfo(r.StockID);
                  if (rec && rec->StockName != QLatin1String("-"))
                      name = rec->StockName;
              }
              // The resolved name travels back with the title so the window can keep it.
              return std::pair{name, FetchSurveyTitle(r.Target, name)};
          },
          [this](const TRequest& r, std::pair<QString, std::optional<QString>> reply) {
              // The name is taken only for the current generation; ShowTitle then makes its own
              // generation check.
              if (r.Generation == FGeneration)
                  FStockName = reply.first;
              ShowTitle(r.Generation, std::move(reply.second));
          }),
      FLabelWorker(
          QStringLiteral("TStockSurveyLabels"), [](const TRequest& r) { return FetchSurveyLabels(r.Target); },
          [this](const TRequest& r, auto labels) { ShowLabels(r.Generation, std::move(labels)); }),
      FBKWorker(
          QStringLiteral("TStockSurveyBK"), [](const TRequest& r) { return FetchSurveyBKList(r.Target); },
          [this](const TRequest& r, auto sectors) { ShowBKList(r.Generation, std::move(sectors)); }),
      FBasicWorker(
          QStringLiteral("TStockSurveyBasic"), [](const TRequest& r) { return FetchSurveyBasic(r.Target); },
          [this](const TRequest& r, auto items) { ShowBasic(r.Generation, std::move(items)); }),
      FEventWorker(
          QStringLiteral("TStockSurveyEvents"), [](const TRequest& r) { return FetchSurveyEvents(r.Target); },
          [this](const TRequest& r, auto events) { ShowEvents(r.Generation, std::move(events)); }),
      FIncomeWorker(
          QStringLiteral("TStockSurveyIncome"),
          [](const TRequest& r) {
              // The chart kind comes from the request snapshot, so a later radio click cannot
              // alter a request already posted.
              return FetchSurveyIncome(r.Target, r.TimeType, r.ValueType,
                                       QStringLiteral("个股概况一营业额图"));
          },
          [this](const TRequest& r, auto cols) { ShowIncomeMap(r.Generation, std::move(cols)); }) {
    setWindowTitle(QStringLiteral("个股概况"));
    // The areas must exist before ClearImages touches them, and the layout before FitFormHeight
    // measures it.
    BuildPage();
    ClearImages();
    FitFormHeight();
}

TFStockSurvey::~TFStockSurvey() = default;

void TFStockSurvey::BuildPage() {
    setFont(SurveyFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(234, 234, 234));
    setPalette(pal);
    setAutoFillBackground(true);
    // Margins and spacing of 1 let the grey window colour show as 1-pixel lines between the white
    // areas.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(1, 1, 1, 1);
    page->setSpacing(1);
    auto white = [](QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::white);
        w->setPalette(p);
        w->setAutoFillBackground(true);
        return w;
    };
    FTitleArea = new TSurveyArea(this);
    FLabelArea = new TSurveyArea(this);
    FBKArea = new TSurveyArea(this);
    // Returning true accepts the press, so a press on the strip does not start a window drag.
    FBKArea->OnPress = [this](QMouseEvent* e) {
        ClickBKStrip(int(e->position().x()));
        return true;
    };
    FBKArea->OnDoubleClick = [this](QMouseEvent* e) {
        DoubleClickBKStrip(e->position().toPoint());
        return true;
    };
    page->addWidget(FTitleArea);
    page->addWidget(FLabelArea);
    page->addWidget(FBKArea);

    // The report date sits at a fixed spot inside its own 20-pixel white holder rather than in a
    // layout.
    FTime = new QLabel(QStringLiteral("发布日期:"), white(new QWidget(this)));
    FTime->parentWidget()->setFixedHeight(20);
    FTime->move(10, 2);
    FTime->resize(400, 16);
    page->addWidget(FTime->parentWidget());

    static const char* const kLeft[][2] = {{"lb15", "总股本"},   {"lb17", "流通股本"}, {"lb16", "总市值"},
                                           {"lb18", "流通市值"}, {"lb14", "负债率"},   {"lb20", "上市时间"}};
    static const char* const kRight[][2] = {{"lb7", "营业收入"},    {"lb8", "营收同比"}, {"lb9", "净利润"},
                                            {"lb10", "净利润同比"}, {"lb11", "毛利率"},  {"lb12", "净利率"},
                                            {"lb4", "市盈率 "},     {"lb6", "市净率"}};
    static const char* const kBottom[][2] = {
        {"lb2", "每股收益"}, {"lb5", "每股净资产"}, {"lb19", "每股未分配利润"}, {"lb13", "净资产收益率 "}};
    // Each pair takes two grid columns, caption at col*2 and value at col*2+1; values are indexed
    // by object name for ShowBasic and Indicator.
    auto addPair = [this](QGridLayout* grid, int row, int col, const char* name, const char* caption) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, col * 2);
        auto* value = new QLabel;
        value->setObjectName(QLatin1String(name));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(value, row, col * 2 + 1);
        FIndicators.insert(QLatin1String(name), value);
    };
    auto* mid = white(new QWidget(this));
    mid->setFixedHeight(97);
    auto* midGrid = new QGridLayout(mid);
    midGrid->setContentsMargins(10, 2, 10, 2);
    midGrid->setVerticalSpacing(0);
    // Left block six rows, right block eight, in 97 pixels.
    for (int i = 0; i < 6; ++i)
        addPair(midGrid, i, 0, kLeft[i][0], kLeft[i][1]);
    for (int i = 0; i < 8; ++i)
        addPair(midGrid, i, 1, kRight[i][0], kRight[i][1]);
    page->addWidget(mid);
    auto* bottom = white(new QWidget(this));
    bottom->setFixedHeight(36);
    auto* bottomGrid = new QGridLayout(bottom);
    bottomGrid->setContentsMargins(10, 2, 10, 2);
    for (int i = 0; i < 4; ++i)
        addPair(bottomGrid, i / 2, i % 2, kBottom[i][0], kBottom[i][1]);
    page->addWidget(bottom);

    FEventArea = new TSurveyArea(this);
    page->addWidget(FEventArea);

    auto* map = white(new QWidget(this));
    map->setFixedHeight(160);
    auto* mapLayout = new QVBoxLayout(map);
    mapLayout->setContentsMargins(7, 2, 7, 2);
    auto* radios = new QHBoxLayout;
    FTimeType = new QButtonGroup(this);
    FValueType = new QButtonGroup(this);
    const char* const times[] = {"按报告期", "按年度", "按单季度"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(times[i]));
        FTimeType->addButton(b, i);
        radios->addWidget(b);
    }
    radios->addSpacing(30);
    const char* const values[] = {"总收入", "利润"};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(values[i]));
        FValueType->addButton(b, i);
        radios->addWidget(b);
    }
    radios->addStretch();
    // These defaults, time 2 and value 0, match TRequest's defaults.
    FTimeType->button(2)->setChecked(true);
    FValueType->button(0)->setChecked(true);
    // idClicked comes only from user clicks, not from setChecked, which is why SetChartKind posts
    // the request itself.
    connect(FTimeType, &QButtonGroup::idClicked, this, [this] { RequestIncome(); });
    connect(FValueType, &QButtonGroup::idClicked, this, [this] { RequestIncome(); });
    mapLayout->addLayout(radios);
    FMapArea = new TSurveyArea(map);
    FMapArea->SetHeight(110);
    mapLayout->addWidget(FMapArea);
    page->addWidget(map);
    // FRowH + 10 matches the image height PaintSurveyLabels makes; with the initial FRowH of 18
    // that is 28.
    FLabelArea->SetHeight(FRowH + 10);
    FBKArea->SetHeight(40);
    FTitleArea->SetHeight(40);
    FEventArea->SetHeight(20);
    // The width is fixed here; the height is set by FitFormHeight.
    setFixedWidth(kPageWidth);
}

QString TFStockSurvey::Indicator(const QString& label) const {
    // lbTime is the date label, which is kept apart from FIndicators; any other unknown label
    // gives an empty string.
    if (label == QLatin1String("lbTime"))
        return FTime->text();
    const QLabel* l = FIndicators.value(label);
    return l ? l->text() : QString();
}

const QImage& TFStockSurvey::AreaImage(int area) const {
    const TSurveyArea* areas[] = {FTitleArea, FLabelArea, FBKArea, FEventArea, FMapArea};
    // Out-of-range indices clamp: -1 gives the title, 7 the chart.
    return areas[qBound(0, area, 4)]->Image;
}

void TFStockSurvey::ShowStockSurvey(const QString& id) {
    const QString upper = id.trimmed().toUpper();
    // Comparison is on the trimmed, lower-cased id, so " SH600000" and "sh600000" count as the
    // same security.
    const bool changed = upper.toLower() != FStockID;
    FStockID = upper.toLower();
    FTarget = SurveyTargetOf(FStockID);
    // The watch-list name is re-read even for the same security.
    FStockName = WatchedName(FStockID);
    if (changed) {
        // The previous security's figures must not stand under the new heading.
        BlankIndicators();
        // The strip starts again from its first sector.
        FBKdx = 0;
        FBKLst.DelAll();
        FLabels.clear();
        FEvents.clear();
        FChart.clear();
        FTitle.clear();
    }
    // A visible window refreshes here; a hidden one is refreshed by showEvent, so each call
    // fetches once.
    if (isVisible())
        RefleshAllData();
    else
        show();
    raise();
    activateWindow();
}

void TFStockSurvey::hideEvent(QHideEvent* event) {
    TFBas::hideEvent(event);
    ClearImages(); // a hidden window keeps no pictures; showing it fetches and draws again
}

void TFStockSurvey::showEvent(QShowEvent* event) {
    TFBas::showEvent(event);
    // Row height is re-measured on every show, before any reply paints with Text().
    FRowH = SurveyRowHeight(*FMeasurer, SurveyFont());
    if (!FStockID.isEmpty())
        RefleshAllData();
}

TFStockSurvey::TRequest TFStockSurvey::Request() const {
    // A value snapshot, so the workers never read the window's fields.
    return {FGeneration, FTarget, FStockID, FStockName, FTimeType->checkedId(), FValueType->checkedId()};
}

void TFStockSurvey::RefleshAllData() {
    // The new generation makes every outstanding reply stale; clearing the images keeps the old
    // pictures from standing while new data loads.
    ++FGeneration;
    ClearImages();
    const TRequest r = Request();
    FTitleWorker.Post(r);
    FLabelWorker.Post(r);
    FBKWorker.Post(r);
    FBasicWorker.Post(r);
    FEventWorker.Post(r);
    FIncomeWorker.Post(r);
}

void TFStockSurvey::RequestIncome() {
    // The same generation: a reply of the previous security still loses,
    // and the newest radio choice wins on its worker.
    FIncomeWorker.Post(Request());
}

void TFStockSurvey::SetChartKind(int timeType, int valueType) {
    // Out-of-range kinds clamp: a timeType of 5 selects button 2.
    FTimeType->button(qBound(0, timeType, 2))->setChecked(true);
    FValueType->button(qBound(0, valueType, 1))->setChecked(true);
    RequestIncome();
}

void TFStockSurvey::ClearImages() {
    for (TSurveyArea* a : {FTitleArea, FLabelArea, FBKArea, FEventArea, FMapArea}) {
        // A null image; area heights stay as they were and paintEvent shows plain white.
        a->Image = QImage();
        a->update();
    }
}

void TFStockSurvey::BlankIndicators() {
    FTime->setText(QStringLiteral("发布日期:"));
    for (QLabel* l : std::as_const(FIndicators))
        l->clear();
}

void TFStockSurvey::FitFormHeight() {
    // activate first, so the size hint includes heights just changed by SetHeight or SetImage.
    layout()->activate();
    setFixedHeight(layout()->sizeHint().height());
}

void TFStockSurvey::ShowTitle(quint64 generation, std::optional<QString> text) {
    // A reply without text leaves FTitle and the cleared area as they are.
    if (generation != FGeneration || !text)
        return;
    FTitle = *text;
    PaintTitle();
}

TSurveyText TFStockSurvey::Text() const {
    return {*FMeasurer, SurveyFont(), FRowH};
}

void TFStockSurvey::PaintTitle() {
    FTitleArea->SetImage(PaintSurveyTitle(Text(), FTitle, kImageWidth));
    FitFormHeight();
}

void TFStockSurvey::ShowLabels(quint64 generation, std::optional<QList<TSurveyLabel>> labels) {
    if (generation != FGeneration)
        return;
    // The row height is reset even when no labels came, so the slot keeps the current row height.
    FLabelArea->SetHeight(FRowH + 10);
    if (!labels)
        return;
    FLabels = std::move(*labels);
    PaintLabels();
}

void TFStockSurvey::PaintLabels() {
    FLabelArea->SetImage(PaintSurveyLabels(Text(), FLabels, kImageWidth));
    FitFormHeight();
}

void TFStockSurvey::ShowBKList(quint64 generation, std::optional<TDataLst> sectors) {
    if (generation != FGeneration || !sectors)
        return;
    // FBKdx is kept here, so a refresh of the same security keeps the strip's scroll position.
    FBKLst.Swap(*sectors);
    PaintBKList();
}

void TFStockSurvey::PaintBKList() {
    // Set again only when a box fails to fit in this paint.
    FOverWide = false;
    const QFont font = SurveyFont();
    const auto width = [&](const QString& text) { return int(MeasureTextWidth(*FMeasurer, font, text)); };
    const int hh = int(MeasureTextHeight(*FMeasurer, font, QStringLiteral("高")));
    // Two text lines plus margins: hh = 16 gives a 46-pixel strip, with boxes from y 5 to 41.
    FBKArea->SetHeight(2 * hh + 14);
    QImage& img = FBKArea->Canvas();
    // Needed because Canvas returns the previous strip when the size is unchanged.
    img.fill(Qt::white);
    const int H = img.height(), W = img.width();
    QPainter p(&img);
    p.setFont(font);
    p.setPen(Qt::black);
    // The left arrow spans x 4 to 12 and shows only when sectors are scrolled past; ClickBKStrip
    // takes x up to 14 as its zone.
    if (FBKdx > 0)
        p.drawPolygon(QPolygon({QPoint(4, H / 2), QPoint(12, H / 2 + 4), QPoint(12, H / 2 - 4)}));
    // Every hit box is reset, so sectors scrolled off or cut at the right keep no stale rect for
    // double-clicks.
    for (int i = 0; i < FBKLst.Count(); ++i)
        static_cast<TBKRec*>(FBKLst.At(i))->Rect = QRectF();
    int x = 20;
    for (int i = FBKdx; i < FBKLst.Count(); ++i) {
        auto* bk = static_cast<TBKRec*>(FBKLst.At(i));
        const double v = StrToFloatDef(QString(bk->BKUpDown).remove(QLatin1Char('%')));
        // "+1.5%" is drawn as "1.50%"; the number also chooses the text colour.
        const QString value = QString::number(v, 'f', 2) + QLatin1Char('%');
        const QString name = bk->BKName.trimmed();
        // The box fits the longer of name and value, each padded with three spaces.
        const int w = qMax(width(name + QStringLiteral("   ")), width(value + QStringLiteral("   ")));
        // Drawing stops at the first box that would leave under 10 pixels to the edge: at x = 20,
        // a w of 100 needs W of at least 130.
        if (W < w + x + 10) {
            p.setPen(Qt::black);
            p.drawPolygon(
                QPolygon({QPoint(W - 4, H / 2), QPoint(W - 12, H / 2 + 4), QPoint(W - 12, H / 2 - 4)}));
            FOverWide = true;
            break;
        }
        const QRect box(x, 5, w + 10, H - 10);
        bk->Rect = box;
        p.fillRect(box, kGrey);
        const QRect inner = box.adjusted(1, 1, -1, -1);
        p.fillRect(inner, QColor(230, 230, 230));
        p.setPen(ColorOf(SurveyChangeColor(v)));
        p.drawText(QRect(inner.left(), inner.top() + 2, inner.width(), hh), Qt::AlignCenter, name);
        p.drawText(QRect(inner.left(), inner.top() + 2 + hh, inner.width(), hh), Qt::AlignCenter, value);
        // Boxes are w + 10 wide and start w + 20 apart, leaving a 10-pixel gap.
        x += w + 20;
    }
    p.end();
    FitFormHeight();
    FBKArea->update();
}

void TFStockSurvey::ClickBKStrip(int x) {
    // The left zone is x 0 to 14 and the right one beyond 646; each click moves one sector, and a
    // click elsewhere repaints nothing.
    if (x <= 14 && FBKdx > 0)
        --FBKdx;
    else if (x > kImageWidth - 15 && FOverWide)
        ++FBKdx;
    else
        return;
    PaintBKList();
}

void TFStockSurvey::DoubleClickBKStrip(QPoint at) {
    for (int i = 0; i < FBKLst.Count(); ++i) {
        const auto* bk = static_cast<const TBKRec*>(FBKLst.At(i));
        // Undrawn sectors have empty rects, so only visible boxes match, and the first match wins.
        if (bk->Rect.toRect().contains(at)) {
            if (FOpenSector)
                FOpenSector(bk->BKCode, bk->BKName);
            return;
        }
    }
}

void TFStockSurvey::ShowBasic(quint64 generation, QList<TSurveyBasicItem> items) {
    if (generation != FGeneration)
        return;
    for (const TSurveyBasicItem& item : items) {
        // Items naming no known label are skipped.
        QLabel* label = item.Label == QLatin1String("lbTime") ? FTime : FIndicators.value(item.Label);
        if (!label)
            continue;
        label->setText(item.Text);
        // Only coloured items change the palette; others keep whatever colour the label already
        // had.
        if (item.Coloured) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, ColorOf(GetUpDownColor(item.Value)));
            label->setPalette(pal);
        }
    }
}

void TFStockSurvey::ShowEvents(quint64 generation, std::optional<QList<TSurveyEvent>> events) {
    if (generation != FGeneration || !events)
        return;
    FEvents = std::move(*events);
    PaintEvents();
}

void TFStockSurvey::PaintEvents() {
    FEventArea->SetImage(PaintSurveyEvents(Text(), FEvents, kImageWidth));
    FitFormHeight();
}

void TFStockSurvey::ShowIncomeMap(quint64 generation, std::optional<QList<TMapCol>> cols) {
    if (generation != FGeneration || !cols)
        return;
    FChart = std::move(*cols);
    PaintIncomeMap();
}

void TFStockSurvey::PaintIncomeMap() {
    // The returned geometry is kept in FLastChart for BarCount; the canvas keeps the 110-pixel
    // height set in BuildPage.
    FLastChart = PaintSurveyIncomeMap(FMapArea->Canvas(), Text(), FChart, FTimeType->checkedId());
    FitFormHeight();
    FMapArea->update();
}

void TFStockSurvey::mousePressEvent(QMouseEvent* event) {
    // A middle click anywhere hides the window, including over the areas, which pass middle
    // presses up.
    if (event->button() == Qt::MiddleButton) {
        hide();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        FDragging = true;
        // The offset of the cursor from the frame corner lets the window follow the cursor without
        // jumping.
        FDragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void TFStockSurvey::mouseMoveEvent(QMouseEvent* event) {
    // Only a held left button drags; a plain move over the page does nothing.
    if (FDragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - FDragOffset);
}

void TFStockSurvey::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FDragging = false;
}
