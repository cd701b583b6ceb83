/*
 * Implements TFStockLX: a white header of quote labels above two group boxes whose TLXImage
 * widgets show painted pictures of the sectors and related securities. ShowStockLX sets the id and
 * calls RefleshBase, which increments FGeneration. It fills the labels from the watch list under
 * its mutex, or else posts a quote look-up. Only a known quote posts the sector and
 * related-securities requests to their workers, and each reply is checked against FGeneration. The
 * painters lay out boxes left to right, wrapping to new rows, and store each box's rectangle in
 * its record for double-clicks and the test accessors.
 */
#include "ui/info/StockLX.h"

#include "core/boards/ListRecords.h"
#include "core/info/StockSurveyFetch.h"
#include "core/quote/StockInfo.h"
#include "core/quote/StockRec.h"
#include "core/quote/UpDownColor.h"
#include "core/settings/Settings.h"
#include "core/util/NumberRoutines.h"
#include "ui/info/WrappingTextMeasurer.h"

#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

namespace {
const QColor kGrey(128, 128, 128);
const QColor kBoxFill(230, 230, 230);

QFont LXFont() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(10);
    return f;
}

QColor ColorOf(Argb c) {
    return QColor::fromRgba(c);
}

QFont LabelFont(const char* family, int pixels, bool bold) {
    QFont f(QString::fromUtf8(family));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The percent sign is stripped before parsing, so "3.25%" gives 3.25. Text that cannot be parsed
// gets StrToFloatDef's default.
double ChangeOf(const QString& text) {
    return StrToFloatDef(QString(text).remove(QLatin1Char('%')));
}
} // namespace

// An image that fills its group box and is painted 1:1.
class TLXImage : public QWidget {
public:
    // paintEvent fills the whole rectangle itself, so the widget is marked opaque and Qt need not
    // clear it first.
    explicit TLXImage(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }
    QImage Image;
    // Called with the point in widget coordinates. These match image coordinates because the image
    // is drawn 1:1 at the origin.
    std::function<void(QPoint)> OnDoubleClick;
    // The image at the widget's size, white.
    void Reset() {
        // qMax(1, …) keeps the image non-null even before the widget has a real size.
        Image = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::white);
        update();
    }
    // No image: the box shows white until it is drawn again.
    void Release() {
        Image = QImage();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Filling white first covers any area outside the image and the null image left by
        // Release.
        p.fillRect(rect(), Qt::white);
        p.drawImage(0, 0, Image);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (OnDoubleClick && e->button() == Qt::LeftButton)
            OnDoubleClick(e->position().toPoint());
    }
};

TFStockLX::TFStockLX(std::function<void(const QString&, const QString&)> openSector,
                     std::shared_ptr<const TTextMeasurer> measurer)
    : TFBas(QStringLiteral("FStockLX"), Qt::Window | Qt::MSWindowsFixedSizeDialogHint),
      FOpenSector(std::move(openSector)),
      FMeasurer(measurer ? std::move(measurer) : FontWrappingTextMeasurer()),
      FQuoteWorker(
          QStringLiteral("TStockLXQuote"),
          [](const TRequest& r) {
              // A failed fetch, or a security the server does not know,
              // leaves the record's "-": no quote is known yet.
              const auto rec = GetStockInfo(r.StockID);
              // A failed fetch gives a default TQuoteTexts whose Known is false, which
              // QuoteArrived treats as "try again later".
              return rec && rec->StockID() != QLatin1String("-") ? QuoteTextsOf(*rec) : TQuoteTexts{};
          },
          [this](const TRequest& r, TQuoteTexts quote) { QuoteArrived(r, quote); }),
      FBKWorker(
          QStringLiteral("TStockLXSectors"), [](const TRequest& r) { return FetchLXOwnerBK(r.StockID); },
          [this](const TRequest& r, auto sectors) { ShowOwnerBK(r.Generation, std::move(sectors)); }),
      FXGWorker(
          QStringLiteral("TStockLXRelated"), [](const TRequest& r) { return FetchLXRelated(r.StockID); },
          [this](const TRequest& r, auto list) { ShowXGStock(r.Generation, std::move(list)); }) {
    setWindowTitle(QStringLiteral("个股相关联想"));
    BuildForm();
    // The timer is single-shot because QuoteArrived arms each retry itself with a growing delay.
    FQuoteRetry.setSingleShot(true);
    connect(&FQuoteRetry, &QTimer::timeout, this, [this] { RetryQuote(); });
}

TFStockLX::~TFStockLX() = default;

void TFStockLX::BuildForm() {
    setFixedSize(708, 550);
    auto* top = new QWidget(this);
    top->setGeometry(0, 0, 708, 89);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    top->setPalette(white);
    top->setAutoFillBackground(true);
    struct TLabelSpec {
        const char *name, *caption;
        int x, y, w;
        QFont font;
        Qt::Alignment align;
    };
    // A spec with a caption gets a 50-pixel caption at x and its value 55 pixels to the right. One
    // without a caption puts the value at x.
    const TLabelSpec specs[] = {
        {"lbCurrentPrice", nullptr, 0, 18, 126, LabelFont("Arial", 31, true), Qt::AlignCenter},
        {"lbStockCode", nullptr, 0, 60, 126, LabelFont("宋体", 13, true), Qt::AlignCenter},
        {"lbStockName", nullptr, 168, 60, 120, LabelFont("宋体", 13, true), Qt::AlignLeft},
        {"lbUpDown", nullptr, 153, 10, 90, LabelFont("Arial", 13, false), Qt::AlignLeft},
        {"lbUpDownAmt", nullptr, 147, 32, 90, LabelFont("Arial", 13, false), Qt::AlignLeft},
        {"lbBSMarketValue", "流通值", 250, 8, 100, LabelFont("宋体", 13, false), Qt::AlignRight},
        {"lbPERatio", "市盈率", 395, 8, 100, LabelFont("宋体", 13, false), Qt::AlignRight},
        {"lbDealQty", "成交量", 250, 35, 100, LabelFont("宋体", 13, false), Qt::AlignRight},
        {"lbDealAmt", "成交额", 395, 35, 100, LabelFont("宋体", 13, false), Qt::AlignRight},
        {"lbTurnoverRate", "换手率", 250, 62, 100, LabelFont("宋体", 13, false), Qt::AlignRight},
        {"lbTotalMarketValue", "总市值", 395, 62, 100, LabelFont("宋体", 13, false), Qt::AlignRight},
    };
    for (const TLabelSpec& s : specs) {
        if (s.caption) {
            auto* caption = new QLabel(QString::fromUtf8(s.caption), top);
            caption->setFont(s.font);
            caption->setGeometry(s.x, s.y, 50, 20);
        }
        auto* value = new QLabel(top);
        value->setObjectName(QLatin1String(s.name));
        value->setFont(s.font);
        value->setAlignment(s.align | Qt::AlignVCenter);
        // Captioned values are 20 high. Among those without a caption, the price at y 18 with its
        // 31-pixel font gets 40 and the rest get 20.
        value->setGeometry(s.caption ? s.x + 55 : s.x, s.y, s.w, s.caption ? 20 : (s.y == 18 ? 40 : 20));
        // Labels are keyed by object name, the same keys QuoteTextsOf fills and DoBase looks up.
        FLabels.insert(QLatin1String(s.name), value);
    }
    auto* sectors = new QGroupBox(QStringLiteral("所属板块"), this);
    sectors->setGeometry(0, 89, 708, 221);
    auto* related = new QGroupBox(QStringLiteral("相关个股"), this);
    related->setGeometry(0, 310, 708, 240);
    for (QGroupBox* box : {sectors, related}) {
        box->setFont(LabelFont("Tahoma", 15, false));
        box->setPalette(white);
        box->setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(2, 2, 2, 2);
        auto* image = new TLXImage(box);
        image->setObjectName(box == sectors ? QStringLiteral("ImgBK") : QStringLiteral("imgXG"));
        layout->addWidget(image);
        (box == sectors ? FBKImage : FXGImage) = image;
    }
    // Only a sector box opens something; the related securities' boxes
    // lie outside the sector image and never match a sector.
    FBKImage->OnDoubleClick = [this](QPoint at) { DoubleClickSectors(at); };
}

QString TFStockLX::QuoteLabel(const QString& name) const {
    const QLabel* l = FLabels.value(name);
    return l ? l->text() : QString();
}

QRect TFStockLX::SectorBox(int i) const {
    // An index out of range gives an empty rectangle. The rectangle is the one PaintOwnerBK last
    // stored.
    return i >= 0 && i < FBKLst.Count() ? static_cast<const TBKRec*>(FBKLst.At(i))->Rect.toRect() : QRect();
}

const QImage& TFStockLX::SectorImage() const {
    return FBKImage->Image;
}

const QImage& TFStockLX::RelatedImage() const {
    return FXGImage->Image;
}

void TFStockLX::ShowStockLX(const QString& id) {
    // A blank id is ignored. Ids are compared trimmed and lower-cased, so "SH600000" reloads
    // sh600000 without clearing its lists.
    if (id.trimmed().isEmpty())
        return;
    const QString next = id.trimmed().toLower();
    if (next != FStockID)
        ClearAll();
    FStockID = next;
    show();
    raise();
    RefleshBase();
}

void TFStockLX::ClearAll() {
    FBKLst.DelAll();
    FXGLst.clear();
    for (QLabel* l : std::as_const(FLabels))
        l->clear();
    FBKImage->Release();
    FXGImage->Release();
}

void TFStockLX::RefleshBase() {
    // The new generation makes replies to earlier requests stale. The retry timer stops and its
    // delay returns to the first value.
    ++FGeneration;
    FQuoteRetry.stop();
    FNextRetryMs = FFirstRetryMs;
    const TRequest r{FGeneration, FStockID};
    TQuoteTexts quote;
    {
        // The watch list's lock is held only while the record is copied into TQuoteTexts; the
        // labels are set after it is released.
        std::lock_guard<std::recursive_mutex> lock(WatchList().mutex());
        // A record whose StockName is "-" counts as having no quote yet.
        if (const TStockRec* rec = WatchList().FindByStockID(FStockID);
            rec && rec->StockName != QLatin1String("-"))
            quote = QuoteTextsOf(*rec);
    }
    if (quote.Known) {
        DoBase(quote);
        FBKWorker.Post(r);
        FXGWorker.Post(r);
    } else {
        // Not watched: one look-up on a worker, then the lists; never a loop.
        FQuoteWorker.Post(r);
    }
}

void TFStockLX::QuoteArrived(const TRequest& r, const TQuoteTexts& quote) {
    // Replies of an older load are dropped.
    if (r.Generation != FGeneration)
        return;
    if (quote.Known) {
        DoBase(quote);
        FBKWorker.Post(r);
        FXGWorker.Post(r);
        return;
    }
    // Not known yet: ask again later, less often each time, so a security
    // the server never knows costs one look-up every few minutes at most.
    if (!isVisible())
        return;
    FQuoteRetry.start(FNextRetryMs);
    // With the default first delay of 5000, successive waits are 5, 10, 20, 40, 80 and 160
    // seconds, then 300 seconds from then on.
    FNextRetryMs = std::min(FNextRetryMs * 2, kMaxQuoteRetryMs);
}

void TFStockLX::RetryQuote() {
    // The retry carries the current generation, so its reply counts unless another load has
    // started meanwhile.
    if (isVisible())
        FQuoteWorker.Post({FGeneration, FStockID});
}

// The three price fields take their colour from GetStockFieldColor, code and name take the
// settings' title colour, and the rest get no colour entry.
TFStockLX::TQuoteTexts TFStockLX::QuoteTextsOf(const TStockRec& rec) {
    TQuoteTexts q;
    q.Known = true;
    const auto settings = Settings();
    const struct {
        const char* label;
        QString text;
        const char* colourField;
    } fills[] = {
        {"lbCurrentPrice", rec.CurrentPrice, "CurrentPrice"},
        {"lbStockCode", rec.StockID(), nullptr},
        {"lbStockName", rec.StockName, nullptr},
        {"lbUpDown", rec.UpDown, "UpDown"},
        {"lbUpDownAmt", rec.UpDownAmt, "UpDownAmt"},
        {"lbBSMarketValue", rec.BSMarketValue, nullptr},
        {"lbPERatio", rec.PERatio, nullptr},
        {"lbDealQty", rec.DealQty, nullptr},
        {"lbDealAmt", rec.DealAmt, nullptr},
        {"lbTurnoverRate", rec.Turnover, nullptr},
        {"lbTotalMarketValue", rec.TotalMarketValue, nullptr},
    };
    for (const auto& f : fills) {
        const QString label = QLatin1String(f.label);
        q.Texts.insert(label, f.text);
        if (f.colourField)
            q.Colours.insert(label, GetStockFieldColor(rec, QLatin1String(f.colourField)));
        else if (label == QLatin1String("lbStockCode") || label == QLatin1String("lbStockName"))
            q.Colours.insert(label, settings->TitleFontColor);
    }
    return q;
}

// Keys without a label are skipped. A label's palette changes only when the quote gives it a
// colour; otherwise it keeps its earlier colour.
void TFStockLX::DoBase(const TQuoteTexts& quote) {
    for (auto it = quote.Texts.begin(); it != quote.Texts.end(); ++it) {
        QLabel* label = FLabels.value(it.key());
        if (!label)
            continue;
        label->setText(it.value());
        if (quote.Colours.contains(it.key())) {
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, ColorOf(quote.Colours.value(it.key())));
            label->setPalette(pal);
        }
    }
}

void TFStockLX::ShowOwnerBK(quint64 generation, std::optional<TDataLst> sectors) {
    // A stale reply, or an empty optional, leaves the current list and picture alone.
    if (generation != FGeneration || !sectors)
        return;
    FBKLst.Swap(*sectors);
    PaintOwnerBK();
}

void TFStockLX::ShowXGStock(quint64 generation, std::optional<QList<TXGStock>> list) {
    if (generation != FGeneration || !list)
        return;
    FXGLst = std::move(*list);
    PaintXGStock();
}

void TFStockLX::PaintOwnerBK() {
    // While hidden nothing is painted; showEvent paints on the next show. An empty list leaves the
    // image as it is.
    if (FBKLst.IsEmpty() || !isVisible())
        return;
    FBKImage->Reset();
    QImage& img = FBKImage->Image;
    const QFont font = LXFont();
    const auto width = [&](const QString& text) { return int(MeasureTextWidth(*FMeasurer, font, text)); };
    // hh is one text row; wN fits a four-character name and wP a wide percentage. H holds four
    // rows plus 8 pixels, and W3 is the width of the third line.
    const int hh = int(MeasureTextHeight(*FMeasurer, font, QStringLiteral("高")));
    const int wN = width(QStringLiteral("国国国国"));
    const int wP = width(QStringLiteral("888.88%"));
    const int H = 4 * hh + 8;
    const int W3 = wN + wP + 20;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    for (int i = 0; i < FBKLst.Count(); ++i)
        static_cast<TBKRec*>(FBKLst.At(i))->Rect = QRectF();
    int x = 10, y = 5;
    for (int i = 0; i < FBKLst.Count(); ++i) {
        auto* bk = static_cast<TBKRec*>(FBKLst.At(i));
        const double v = ChangeOf(bk->BKUpDown);
        const QString value = FormatPrice(2, v) + QLatin1Char('%');
        const QString name = bk->BKName.trimmed();
        // A box is as wide as the widest of the name plus three spaces, the fixed name-and-percent
        // width, and the value plus three spaces.
        const int w = qMax(qMax(width(name + QStringLiteral("   ")), wN + wP + 20),
                           width(value + QStringLiteral("   ")));
        // The row wraps when the box plus a 20-pixel margin would pass the right edge, and drawing
        // stops when a new row would pass the bottom. With an image 600 wide and w 150, boxes land
        // at x 10, 180 and 350; at 520 the test 600 < 690 wraps.
        if (img.width() < w + x + 20) {
            y += H + 5;
            if (img.height() < y + H)
                break;
            x = 10;
        }
        const QRect box(x, y, w + 10, H);
        bk->Rect = box;
        p.fillRect(box, kGrey);
        const QRect inner = box.adjusted(1, 1, -1, -1);
        p.fillRect(inner, kBoxFill);
        p.setPen(Qt::black);
        // The three lines are the sector name, its change coloured by SurveyChangeColor, and the
        // leading security's name in the left W3 pixels.
        p.drawText(QRect(inner.left(), inner.top() + 2, inner.width(), hh), Qt::AlignCenter, name);
        p.setPen(ColorOf(SurveyChangeColor(v)));
        p.drawText(QRect(inner.left(), inner.top() + 2 + hh, inner.width(), hh), Qt::AlignCenter, value);
        p.setPen(Qt::black);
        p.drawText(QRect(inner.left(), inner.top() + 2 + 2 * hh, W3, hh), Qt::AlignCenter, bk->StockName);
        x += w + 20;
    }
    p.end();
    FBKImage->update();
}

void TFStockLX::PaintXGStock() {
    if (FXGLst.isEmpty() || !isVisible())
        return;
    FXGImage->Reset();
    QImage& img = FXGImage->Image;
    const QFont font = LXFont();
    const auto width = [&](const QString& text) { return int(MeasureTextWidth(*FMeasurer, font, text)); };
    const int hh = int(MeasureTextHeight(*FMeasurer, font, QStringLiteral("高")));
    // a is the width of a whole "name  price  change" line. Each box is a + 20 wide, and boxes
    // start a + 30 apart.
    const int a = width(QStringLiteral("国国国国  9999.99  888.88%"));
    const int wN = width(QStringLiteral("国国国国  "));
    const int wV = width(QStringLiteral("  9999.99  888.88%"));
    const int H = hh + 7;
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    int x = 10, y = 5;
    for (TXGStock& s : FXGLst) {
        s.Rect = QRectF();
        const double v = ChangeOf(s.UpDown);
        // This wrap test leaves a 30-pixel margin, and drawing stops when a new row of H would
        // pass the bottom.
        if (img.width() < a + x + 30) {
            y += H + 12;
            if (img.height() < y + H)
                break;
            x = 10;
        }
        const QRect box(x, y, a + 20, H);
        s.Rect = box;
        p.fillRect(box, kGrey);
        const QRect inner = box.adjusted(1, 1, -1, -1);
        p.fillRect(inner, kBoxFill);
        p.setPen(Qt::black);
        // The name is centred in the first wN pixels, and price and change are centred in the next
        // wV pixels in the change colour.
        p.drawText(QRect(inner.left(), inner.top() + 2, wN, hh), Qt::AlignCenter,
                   QStringLiteral("  ") + s.StockName.trimmed() + QStringLiteral("  "));
        p.setPen(ColorOf(SurveyChangeColor(v)));
        p.drawText(QRect(inner.left() + wN, inner.top() + 2, wV, hh), Qt::AlignCenter,
                   s.CurPrice.trimmed() + QStringLiteral("    ") + s.UpDown.trimmed());
        x += a + 30;
    }
    p.end();
    FXGImage->update();
}

// The first box that contains the point opens its sector. Undrawn records have empty rectangles,
// which contain no point.
void TFStockLX::DoubleClickSectors(QPoint at) {
    for (int i = 0; i < FBKLst.Count(); ++i) {
        const auto* bk = static_cast<const TBKRec*>(FBKLst.At(i));
        if (bk->Rect.toRect().contains(at)) {
            if (FOpenSector)
                FOpenSector(bk->BKCode, bk->BKName);
            return;
        }
    }
}

void TFStockLX::showEvent(QShowEvent* event) {
    TFBas::showEvent(event);
    // Painting is skipped while hidden and hideEvent releases the pictures, so both are drawn
    // again here from the kept lists.
    PaintOwnerBK();
    PaintXGStock();
}

void TFStockLX::hideEvent(QHideEvent* event) {
    // Stopping the timer means no look-up runs while the window is hidden.
    FQuoteRetry.stop();
    // Made at start-up and mostly hidden: the lists stay, their pictures go.
    FBKImage->Release();
    FXGImage->Release();
    TFBas::hideEvent(event);
}

void TFStockLX::mousePressEvent(QMouseEvent* event) {
    // A middle click on the window itself hides it.
    if (event->button() == Qt::MiddleButton)
        hide();
}
