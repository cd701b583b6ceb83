/*
 * Shows a borderless, top-most tool window that sizes itself to its picture and paints it as the
 * whole background. Three white labels with clear backgrounds sit on it: the name and the version
 * at the top left, and the status line across the bottom within a 16-pixel margin. ShowAndPaint
 * lets pending events run so the window is drawn before blocking work. The destructor frees
 * top-level child windows from the splash, so they are not deleted along with it.
 */
#include "ui/startup/Face.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kMargin = 16;
} // namespace

QString TFFace::VersionText() {
    return QStringLiteral("V14.7");
}

QString TFFace::OpeningText() {
    return QStringLiteral("正在开启...");
}

TFFace::TFFace(const QString& softName, const QImage& picture)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool), FPicture(picture) {
    setObjectName(QStringLiteral("FFace"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Never the active window, so no message box takes the splash as its parent.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // The fixed size equals the picture, so paintEvent draws it one to one.
    setFixedSize(FPicture.size());
    FName = AddLabel(softName, 22, true);
    FVersion = AddLabel(VersionText(), 11, false);
    FStatus = AddLabel(OpeningText(), 10, false);
    FName->move(kMargin, kMargin);
    FVersion->move(kMargin, FName->geometry().bottom() + 4);
    FStatus->setFixedWidth(width() - 2 * kMargin);
    // The status label's height comes from adjustSize, so it sits exactly one margin above the
    // bottom edge.
    FStatus->move(kMargin, height() - FStatus->height() - kMargin);
    CentreOnScreen();
}

TFFace::~TFFace() {
    // A dialog opened while the splash was active belongs to whoever opened
    // it (often on its stack); it must outlive the splash, not go with it.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow()) {
            const bool shown = child->isVisible();
            // Reparenting hides a widget in Qt, which is why visibility is noted first and
            // restored after.
            child->setParent(nullptr, child->windowFlags());
            if (shown)
                child->show();
        }
}

QLabel* TFFace::AddLabel(const QString& text, int pointSize, bool bold) {
    auto* label = new QLabel(text, this);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // Sizes the label to its text, so its geometry can place the next label.
    label->adjustSize();
    return label;
}

void TFFace::CentreOnScreen() {
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
}

void TFFace::SetStatus(const QString& text) {
    FStatus->setText(text);
}

void TFFace::ShowAndPaint() {
    show();
    raise();
    QCoreApplication::processEvents();
}

void TFFace::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(rect(), FPicture);
}
