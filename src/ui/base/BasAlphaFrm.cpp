/*
 * Implements the floating translucent window. The constructor chooses opaque or translucent
 * drawing and follows the settings store, where FollowSettings turns each change into the font
 * hooks and one repaint. paintEvent draws either the held image or the owner's paint function. A
 * left press records a TDrag; later moves either hand it once to the compositor or move and resize
 * the window from the geometry it had at the press.
 */
#include "ui/base/BasAlphaFrm.h"

#include "core/settings/SettingsStore.h"
#include "platform/Translucency.h"
#include "ui/base/WindowEdges.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace {
// A dragged left or top edge stops 21 pixels short of the opposite one, and QRect's right and
// bottom are inclusive, so a resized window stays at least 22 pixels across.
constexpr int kMinSide = 2 * 10 + 1;
}

TFBasAlphaFrm::TFBasAlphaFrm(const QString& name)
    : TFBas(name, Qt::Window | Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // Decided once here and again at every show, not on each paint.
    FOpaque = !CompositorRunning();
    FFontSizeSeen = Settings()->FontSize;
    FFontSeen = Settings()->Font;
    connect(&SettingsStore(), &TSettingsStore::settingsChanged, this, [this] { FollowSettings(); });
}

void TFBasAlphaFrm::FollowSettings() {
    const std::shared_ptr<const TSettings> s = Settings();
    // The seen values are updated before the hooks run, so each change is reported once even if a
    // hook causes another settingsChanged.
    const bool sizeChanged = s->FontSize != FFontSizeSeen;
    const bool fontChanged = s->Font != FFontSeen;
    FFontSizeSeen = s->FontSize;
    FFontSeen = s->Font;
    if (sizeChanged)
        FontSizeChange();
    if (fontChanged)
        FontNameChange();
    // A font size change alone gives FontSizeChange and then RepaintForm(ptReSize); a signal with
    // neither font changed still repaints, with ptRePaint.
    RepaintForm(sizeChanged || fontChanged ? ptReSize : ptRePaint);
}

void TFBasAlphaFrm::RepaintForm(TPaintType) {}
void TFBasAlphaFrm::FontSizeChange() {}
void TFBasAlphaFrm::FontNameChange() {}

void TFBasAlphaFrm::PaintToForm(const QImage& image) {
    // Dropping the paint function makes paintEvent and FormImage fall back to the image.
    FPaintSurface = nullptr;
    FImage = image.format() == QImage::Format_ARGB32_Premultiplied
                 ? image
                 : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    update();
}

void TFBasAlphaFrm::ShowPaintedSurface(std::function<void(QPainter&)> paint) {
    // The held image is released, since paintEvent ignores it while a paint function is set.
    FImage = QImage();
    FPaintSurface = std::move(paint);
    update();
}

QImage TFBasAlphaFrm::FormImage() const {
    if (!FPaintSurface)
        return FImage;
    // Renders the owner's function the way paintEvent's translucent case does: a transparent
    // surface of the widget's size in source mode, so the result carries the owner's own alpha.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    FPaintSurface(p);
    return image;
}

void TFBasAlphaFrm::showEvent(QShowEvent* event) {
    // A compositor may have started or stopped since the window was last shown.
    FOpaque = !CompositorRunning();
    TFBas::showEvent(event);
}

void TFBasAlphaFrm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // Source mode replaces every pixel of the previous frame, so nothing from an earlier paint
    // shows through.
    p.fillRect(rect(), FOpaque ? QColor(Qt::white) : QColor(Qt::transparent));
    // Without a compositor the surface is blended onto the white fill; with one it is copied with
    // its alpha unchanged.
    p.setCompositionMode(FOpaque ? QPainter::CompositionMode_SourceOver : QPainter::CompositionMode_Source);
    if (FPaintSurface)
        FPaintSurface(p);
    else
        p.drawImage(0, 0, FImage);
}

void TFBasAlphaFrm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        hide();
        return;
    }
    // Only the left button drags: the right one opens the window's menu.
    if (event->button() != Qt::LeftButton)
        return;
    // Only the press is recorded: the edges under it (none inside the frame, which means a move),
    // its global point and the geometry at that moment. Later moves are measured from these.
    FDrag = TDrag{true, false, EdgeHitTest(event->position().toPoint(), size()),
                  event->globalPosition().toPoint(), geometry()};
}

void TFBasAlphaFrm::mouseMoveEvent(QMouseEvent* event) {
    if (FDrag.Pressed && (event->buttons() & Qt::LeftButton)) {
        ContinueDrag(event->globalPosition().toPoint());
        return;
    }
    // A move without the left button ends any press whose release was missed, and the cursor shows
    // the edges a drag starting here would take.
    FDrag.Pressed = false;
    setCursor(EdgeCursor(EdgeHitTest(event->position().toPoint(), size())));
}

void TFBasAlphaFrm::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FDrag.Pressed = false;
}

// A press becomes a drag only once the mouse has really moved, so clicks and
// double-clicks still reach the window's content. The window follows the
// mouse by hand; only where a window cannot place itself (Wayland) does the
// compositor move or resize it. X11 window managers handed the move offset
// it wrongly from the window's frame.
void TFBasAlphaFrm::ContinueDrag(QPoint global) {
    const QPoint delta = global - FDrag.PressGlobal;
    if (!FDrag.Started) {
        // The distance is Manhattan: 3 pixels right and 2 down count as 5.
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        FDrag.Started = true;
        QWindow* window = windowHandle();
        // Resizing when the press was on an edge, moving otherwise. If the platform is not Wayland
        // or the compositor refuses, the drag goes on by hand.
        const bool bySystem =
            window && QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
            (FDrag.Edges ? window->startSystemResize(FDrag.Edges) : window->startSystemMove());
        if (bySystem) {
            // The compositor now owns the drag, so later moves of this press are ignored.
            FDrag.Pressed = false;
            return;
        }
    }
    DragByHand(delta);
}

void TFBasAlphaFrm::DragByHand(QPoint delta) {
    // Each move applies the total offset to the starting geometry, so the window never drifts from
    // the mouse however many moves arrive.
    QRect g = FDrag.StartGeometry;
    if (!FDrag.Edges) {
        move(g.topLeft() + delta);
        return;
    }
    if (FDrag.Edges & Qt::LeftEdge)
        g.setLeft(std::min(g.left() + delta.x(), g.right() - kMinSide));
    if (FDrag.Edges & Qt::RightEdge)
        g.setRight(std::max(g.right() + delta.x(), g.left() + kMinSide));
    if (FDrag.Edges & Qt::TopEdge)
        g.setTop(std::min(g.top() + delta.y(), g.bottom() - kMinSide));
    if (FDrag.Edges & Qt::BottomEdge)
        g.setBottom(std::max(g.bottom() + delta.y(), g.top() + kMinSide));
    setGeometry(g);
}
