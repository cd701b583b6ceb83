#pragma once
// The alert pop-up: a small translucent window that slides up at the bottom
// right of the work area, shows one alert and offers the windows it can lead
// to. It closes on its "X", a double-click on the message, the middle button
// outside the message, or its auto-close timer; pressing a button on the
// message drags it. Its position is never stored. "Hide everything" of the
// main window finds the pop-ups by this class name.

#include "ui/base/BasAlphaFrm.h"

#include <QList>
#include <QPoint>
#include <QTimer>
#include <functional>

class QPropertyAnimation;

class TFMsg : public TFBasAlphaFrm {
    Q_OBJECT
    Q_PROPERTY(int revealHeight READ RevealHeight WRITE SetRevealHeight)
public:
    // type "1" an alert (buttons, coloured by changeWay), "2" a plain notice.
    TFMsg(const QString& type, const QString& key, const QString& text, int changeWay);
    ~TFMsg() override;

    const QString& Key() const { return FKey; }
    const QString& Text() const { return FMsg; }
    const QString& Type() const { return FType; }
    int ChangeWay() const { return FChangeWay; }

    // Places the window at the bottom right of the work area, slides it up
    // and starts the auto-close timer when AutoCloseMsg is on.
    void ShowPopup();
    // Slides down out of view and frees the window.
    void CloseMsg();

    // The auto-close timer (interval CloseMsgTime seconds); tests shorten it.
    QTimer& CloseTimer() { return FCloseTimer; }

    // Layout, in window coordinates of the full-height window.
    QRect MessageRect() const;
    QRect CloseGlyphRect() const;
    QStringList ButtonCaptions() const;
    QRect ButtonRect(int index) const;

    int RevealHeight() const { return FReveal; }
    void SetRevealHeight(int height);

    static constexpr int kWidth = 250;
    static constexpr int kHeight = 150;
    static constexpr int kSlideMs = 100;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Button {
        QString caption;
        std::function<void(const QString&)> open;
    };
    void BuildButtons();
    void Render();
    void Slide(int to);

    QString FKey;
    QString FMsg;
    QString FType;
    int FChangeWay = 0;

    QList<Button> FButtons;
    QTimer FCloseTimer;
    QPropertyAnimation* FSlide = nullptr;
    int FReveal = 0;
    int FAnchorBottom = 0; // the bottom edge the window slides from
    bool FDragging = false;
    QPoint FDragOffset;
    bool FClosing = false;
};

// Creates a pop-up for one alert and shows it. Pop-ups do not stack: each new
// one covers the previous ones.
TFMsg* ShowMsgPopup(const QString& type, const QString& key, const QString& text, int changeWay);
