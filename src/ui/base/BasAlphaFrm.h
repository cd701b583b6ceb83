#pragma once
// The floating market windows: no border, always on top, no taskbar button,
// drawn entirely from one ARGB image with per-pixel alpha. Dragged anywhere
// they move, dragged by their 10-pixel frame they resize; the middle button
// hides them. The surface is either an image the window holds or one its
// owner paints afresh at each paint event. Settings changes reach them through the three virtual
// operations: each window follows the settings store's settingsChanged itself
// (a new font size or font, then a repaint), and the broadcasts of
// Broadcasts.h call them on every such window where the start-up asks.
//
// Translucency needs a compositor under X11. Without one the image is laid
// on white, so the window stays readable instead of turning black where it
// should show the desktop.

#include "ui/base/Bas.h"
#include "ui/base/PaintType.h"

#include <QImage>
#include <functional>

class TFBasAlphaFrm : public TFBas {
    Q_OBJECT
public:
    explicit TFBasAlphaFrm(const QString& name);

    // Redraw from the current data and settings. Nothing in the base.
    virtual void RepaintForm(TPaintType vPaintType);
    // The FontSize setting changed. Nothing in the base.
    virtual void FontSizeChange();
    // The Font setting changed. Nothing in the base.
    virtual void FontNameChange();

    // Shows `image` (any format; converted to ARGB32 premultiplied) as the
    // window's whole surface. Pixels it does not cover are transparent.
    void PaintToForm(const QImage& image);
    // The owner paints the whole surface at every paint event, and the
    // window keeps no image of its own. The painter comes on a transparent
    // surface in source mode, or where nothing composites on white in
    // source over, as an image would be drawn. A window as
    // large as the screen need not hold its picture twice. The owner calls
    // update() when its picture changes. PaintToForm or an empty function
    // ends that use.
    void ShowPaintedSurface(std::function<void(QPainter&)> paint);
    // What the window shows, on a transparent background: the image, or what
    // the owner paints drawn into a new one.
    QImage FormImage() const;
    // True while the image is laid on white because nothing composites.
    bool Opaque() const { return FOpaque; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The store announced new settings: the fonts that changed, then a repaint.
    void FollowSettings();

    struct TDrag {
        bool Pressed = false;
        bool Started = false;
        Qt::Edges Edges;
        QPoint PressGlobal;
        QRect StartGeometry;
    };
    void ContinueDrag(QPoint global);
    void DragByHand(QPoint delta);

    QImage FImage;
    std::function<void(QPainter&)> FPaintSurface;
    bool FOpaque = false;
    TDrag FDrag;
    int FFontSizeSeen = 0;
    QString FFontSeen;
};
