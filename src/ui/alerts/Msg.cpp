/*
 * Paints the alert pop-up once into an image for the alpha form base and animates a revealHeight
 * property that sets how much of it shows above a fixed bottom anchor. ShowPopup starts it one
 * pixel tall and slides to full height; CloseMsg slides back to zero and then closes it, which
 * WA_DeleteOnClose turns into deletion. Mouse presses are hit-tested against the same rectangles
 * Render draws into.
 */
#include "ui/alerts/Msg.h"

#include "core/settings/Settings.h"
#include "platform/Translucency.h"
#include "ui/base/Openers.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <algorithm>

namespace {
constexpr int kTitleHeight = 24;
constexpr int kButtonRowHeight = 26;
constexpr int kCloseGlyphSize = 20;
constexpr int kScreenRightGap = 2;
const QString kAlertType = QStringLiteral("1");

QColor WithAlpha(Argb c, int alpha) {
    QColor color = QColor::fromRgb(c);
    color.setAlpha(std::clamp(alpha, 0, 255));
    return color;
}

// changeWay 1 takes the rise colour and -1 the fall colour; 0 or any other value, and every
// non-alert, gets the foreground colour.
Argb MessageColor(const TSettings& s, const QString& type, int changeWay) {
    if (type != kAlertType)
        return s.ForeColor;
    if (changeWay == 1)
        return s.rise;
    if (changeWay == -1)
        return s.fall;
    return s.ForeColor;
}

QFont PopupFont(int points) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(points);
    return font;
}
} // namespace

TFMsg::TFMsg(const QString& type, const QString& key, const QString& text, int changeWay)
    : TFBasAlphaFrm(QStringLiteral("FMsg")), FKey(key), FMsg(text), FType(type), FChangeWay(changeWay) {
    SetKeepsPosition(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("提示"));
    setMinimumSize(1, 1);
    BuildButtons();
    Render();
    FCloseTimer.setSingleShot(true);
    connect(&FCloseTimer, &QTimer::timeout, this, &TFMsg::CloseMsg);
}

TFMsg::~TFMsg() = default;

void TFMsg::BuildButtons() {
    if (FType != kAlertType)
        return;
    // An unset opener drops its button and the rest close up from the left, so ButtonRect indexes
    // FButtons, not this table.
    const Button all[] = {{QStringLiteral("分时图"), ShowTimeMap()},
                          {QStringLiteral("明细"), SelectAndShowDetailInfo()},
                          {QStringLiteral("概况"), ShowStockSurvey()},
                          {QStringLiteral("相关"), ShowStockLX()}};
    for (const Button& b : all)
        if (b.open)
            FButtons.append(b);
}

QRect TFMsg::MessageRect() const {
    // With the 250 by 150 window this is 250 by 100 at y 24, between the title strip and the
    // button row.
    return QRect(0, kTitleHeight, kWidth, kHeight - kTitleHeight - kButtonRowHeight);
}

QRect TFMsg::CloseGlyphRect() const {
    return QRect(kWidth - kCloseGlyphSize - 2, 2, kCloseGlyphSize, kCloseGlyphSize);
}

QStringList TFMsg::ButtonCaptions() const {
    QStringList captions;
    for (const Button& b : FButtons)
        captions << b.caption;
    return captions;
}

// The row holds up to four buttons, each a quarter of the width, from the left.
QRect TFMsg::ButtonRect(int index) const {
    // 250 / 4 gives 62-pixel buttons, so the last 2 pixels of the row belong to none.
    const int w = kWidth / 4;
    return QRect(index * w, kHeight - kButtonRowHeight, w, kButtonRowHeight);
}

void TFMsg::Render() {
    const auto s = Settings();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(WithAlpha(s->BackColor, s->BackAlpha));
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setFont(PopupFont(9));
    p.setPen(WithAlpha(s->TitleFontColor, s->ForeAlpha));
    p.drawText(QRect(6, 0, kWidth - 40, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("提示"));
    p.drawText(CloseGlyphRect(), Qt::AlignCenter, QStringLiteral("X"));

    p.setFont(PopupFont(10));
    p.setPen(WithAlpha(MessageColor(*s, FType, FChangeWay), s->ForeAlpha));
    QString text = FMsg;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    p.drawText(MessageRect(), Qt::AlignCenter | Qt::TextWordWrap, text);

    p.setFont(PopupFont(9));
    p.setPen(WithAlpha(s->ForeColor, s->ForeAlpha));
    for (int i = 0; i < FButtons.size(); ++i)
        p.drawText(ButtonRect(i), Qt::AlignCenter, FButtons[i].caption);
    p.end();
    PaintToForm(image);
}

void TFMsg::ShowPopup() {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenRect = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect work = WorkAreaAt(screenRect.center());
    // bottom() is the last row inside the rectangle, hence the + 1, so the window's last row lands
    // on the work area's last row.
    FAnchorBottom = work.bottom() + 1;
    // The right edge is taken from the whole screen: on a 1920-pixel screen at x 0, left is 1920 -
    // 2 - 250 = 1668.
    const int left = screenRect.right() + 1 - kScreenRightGap - kWidth;
    FReveal = 0;
    setGeometry(left, FAnchorBottom - 1, kWidth, 1);
    show();
    Slide(kHeight);
    const auto s = Settings();
    if (s->AutoCloseMsg)
        FCloseTimer.start(s->CloseMsgTime * 1000);
}

void TFMsg::SetRevealHeight(int height) {
    FReveal = std::clamp(height, 0, kHeight);
    // The visible part is the top of the image, rising from the anchor.
    const int shown = std::max(FReveal, 1);
    // Reveal 0 still leaves one pixel, matching the constructor's minimum size; the bottom stays
    // put, so reveal 50 puts the top at anchor - 50.
    setGeometry(x(), FAnchorBottom - shown, kWidth, shown);
    update();
}

void TFMsg::Slide(int to) {
    if (!FSlide) {
        FSlide = new QPropertyAnimation(this, "revealHeight", this);
        FSlide->setDuration(kSlideMs);
    }
    // Stopping first lets a close interrupt the opening slide and start from the current height.
    FSlide->stop();
    FSlide->setStartValue(FReveal);
    FSlide->setEndValue(to);
    FSlide->start();
}

void TFMsg::CloseMsg() {
    // A second close does nothing, so the finished connection below is made only once.
    if (FClosing)
        return;
    FClosing = true;
    FCloseTimer.stop();
    Slide(0);
    connect(FSlide, &QPropertyAnimation::finished, this, &QWidget::close);
}

void TFMsg::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (FClosing)
        return;
    // Any button pressed on the message stops the slide, shows the full window and begins a drag,
    // so the middle-button close works only outside it.
    if (MessageRect().contains(at)) {
        if (FSlide)
            FSlide->stop();
        SetRevealHeight(kHeight);
        FDragging = true;
        FDragOffset = event->globalPosition().toPoint() - pos();
        return;
    }
    if (event->button() == Qt::MiddleButton) {
        CloseMsg();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (CloseGlyphRect().contains(at)) {
        CloseMsg();
        return;
    }
    for (int i = 0; i < FButtons.size(); ++i)
        if (ButtonRect(i).contains(at)) {
            FButtons[i].open(FKey);
            return;
        }
}

void TFMsg::mouseMoveEvent(QMouseEvent* event) {
    if (!FDragging)
        return;
    move(event->globalPosition().toPoint() - FDragOffset);
    // Moving the anchor with the window makes the closing slide collapse toward the new bottom
    // edge.
    FAnchorBottom = y() + height();
}

void TFMsg::mouseReleaseEvent(QMouseEvent*) {
    FDragging = false;
}

void TFMsg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && MessageRect().contains(event->position().toPoint()))
        CloseMsg();
}

TFMsg* ShowMsgPopup(const QString& type, const QString& key, const QString& text, int changeWay) {
    // Nothing here keeps the pop-up; it deletes itself on close, so the returned pointer is good
    // only until then.
    auto* popup = new TFMsg(type, key, text, changeWay);
    popup->ShowPopup();
    return popup;
}
