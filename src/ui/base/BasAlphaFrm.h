#pragma once
// The floating market windows: no border, always on top, no taskbar button,
// drawn entirely from one ARGB image with per-pixel alpha. Dragged anywhere
// they move, dragged by their 10-pixel frame they resize; the middle button
// hides them. Settings changes reach them through the three virtual
// operations, which the broadcasts of Broadcasts.h call on every such window.
//
// Translucency needs a compositor under X11. Without one the image is laid
// on white, so the window stays readable instead of turning black where it
// should show the desktop.

#include "ui/base/Bas.h"
#include "ui/base/PaintType.h"

#include <QImage>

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
    // Shows an ARGB32 premultiplied image that stays its owner's: the owner
    // redraws it in place on this thread and calls update(), and the window
    // keeps no copy of its own. It must outlive the window's use of it;
    // PaintToForm or a null pointer ends that use.
    void ShowBorrowedImage(const QImage* image);
    const QImage& FormImage() const { return FBorrowed ? *FBorrowed : FImage; }
    // True while the image is laid on white because nothing composites.
    bool Opaque() const { return FOpaque; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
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
    const QImage* FBorrowed = nullptr;
    bool FOpaque = false;
    TDrag FDrag;
};
