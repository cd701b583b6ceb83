/*
 * Shows the screener's selected conditions as labels in a strip. TMyLabel draws a delete mark "X"
 * at its right edge, turns it red and shows a hand cursor while the pointer is over the delete
 * zone, and on a left release there emits OnDel with its condition. TConditionStrip replaces its
 * labels from the list's items that have a tab sheet, wraps them into rows and sets its own fixed
 * height to fit them.
 */
#include "ui/screener/ConditionStrip.h"

#include "core/screener/ConditionBuilder.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kLabelBack(0x80, 0xA0, 0xA0);
const QColor kStripBack(0xD4, 0xD4, 0xD4);
} // namespace

TMyLabel::TMyLabel(const TSeltionField& field, QWidget* parent) : QLabel(parent), FSelTionField(field) {
    setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(15);
    setFont(f);
    setText(ConditionLabelText(field));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kLabelBack);
    setPalette(p);
    setMouseTracking(true);
    const QFontMetrics m(font());
    // The width leaves room for " XX" after the text, the space where the delete mark is drawn.
    setFixedSize(m.horizontalAdvance(text() + QStringLiteral(" XX")), m.height() + 5);
}

bool TMyLabel::InDeleteZone(const QPoint& pos) const {
    // The zone is "XXX" wide, wider than the "XX" area the mark is painted in, so a click just
    // left of the mark also counts.
    return pos.x() >= width() - QFontMetrics(font()).horizontalAdvance(QStringLiteral("XXX"));
}

void TMyLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    const int zone = QFontMetrics(font()).horizontalAdvance(QStringLiteral("XX"));
    painter.setPen(FEnter ? Qt::red : Qt::black);
    painter.drawText(QRect(width() - zone, 0, zone, height()), Qt::AlignCenter, QStringLiteral("X"));
}

void TMyLabel::mouseMoveEvent(QMouseEvent* event) {
    const bool enter = InDeleteZone(event->position().toPoint());
    // Cursor and repaint change only when the pointer crosses the zone's edge, not on every move.
    if (enter != FEnter) {
        FEnter = enter;
        setCursor(enter ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

// Leaving the label ends the hover, so the mark goes back to black.
void TMyLabel::leaveEvent(QEvent*) {
    FEnter = false;
    update();
}

void TMyLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && InDeleteZone(event->position().toPoint()))
        Q_EMIT OnDel(FSelTionField);
}

TConditionStrip::TConditionStrip(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kStripBack);
    setPalette(p);
    setFixedHeight(53);
}

void TConditionStrip::Rebuild(const TSeltionFieldLst& list) {
    for (TMyLabel* label : Labels()) {
        // The label may be the one whose click led here: it goes once its handler is done.
        label->hide();
        // Taking away the parent drops the label from Labels() at once, so the layout below sees
        // only the new labels, while deleteLater defers its deletion.
        label->setParent(nullptr);
        label->deleteLater();
    }
    for (const TSeltionField& f : list.Items()) {
        if (f.TabSheetName.isEmpty())
            continue;
        auto* label = new TMyLabel(f, this);
        // Queued, so the handler runs after the release event has returned, when Rebuild can
        // delete the clicked label.
        connect(label, &TMyLabel::OnDel, this, &TConditionStrip::deleteRequested, Qt::QueuedConnection);
        label->show();
    }
    Relayout();
}

QList<TMyLabel*> TConditionStrip::Labels() const {
    return findChildren<TMyLabel*>(QString(), Qt::FindDirectChildrenOnly);
}

void TConditionStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void TConditionStrip::Relayout() {
    int x = 10, y = 10, rowHeight = 0, bottom = 0;
    for (TMyLabel* label : Labels()) {
        // A label wraps when it would pass the strip's width; x > 10 keeps a too-wide label on its
        // own row.
        if (x > 10 && x + label->width() > width()) {
            x = 10;
            y += rowHeight + 15;
            rowHeight = 0;
        }
        label->move(x, y);
        x += label->width() + 10;
        rowHeight = std::max(rowHeight, label->height());
        bottom = y + label->height();
    }
    // With no labels bottom stays 0 and the strip keeps 53; one row of 25-pixel labels gives a
    // bottom of 35 and a height of 45.
    setFixedHeight(bottom ? bottom + 10 : 53);
}
