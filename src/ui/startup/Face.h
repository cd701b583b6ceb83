#pragma once
// The start-up splash: a borderless, top-most tool window centred on the
// screen with the picture, the version, the product name and a status line.
// It stays until the first quote cycle has completed; closing it frees it.

#include <QImage>
#include <QWidget>

class QLabel;

class TFFace : public QWidget {
    Q_OBJECT
public:
    static QString VersionText(); // "V14.7"
    static QString OpeningText(); // "正在开启..."

    // softName: the SoftName setting; picture: see LoadFacePicture.
    TFFace(const QString& softName, const QImage& picture);
    ~TFFace() override;

    void SetStatus(const QString& text);
    QLabel* StatusLabel() const { return FStatus; }
    QLabel* VersionLabel() const { return FVersion; }
    QLabel* NameLabel() const { return FName; }
    const QImage& Picture() const { return FPicture; }

    // Shows the window and lets pending messages run, so it is painted
    // before the start-up goes on with work that blocks.
    void ShowAndPaint();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* AddLabel(const QString& text, int pointSize, bool bold);
    void CentreOnScreen();

    QImage FPicture;
    QLabel* FVersion;
    QLabel* FName;
    QLabel* FStatus;
};
