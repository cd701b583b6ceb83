/*
 * Tests the splash window and its picture. The built-in picture is drawn at kFaceWidth by
 * kFaceHeight, and LoadFacePicture reads Face.png, falls back to the built-in picture when the
 * file is missing or not an image, and scales a too-wide picture down. Two more tests check the
 * window's labels, flags, size and painted pixels, then that closing deletes it later and that a
 * message box parented to it survives with no parent and stays shown.
 */
#include "StartupTestSupport.h"
#include "ui/startup/Face.h"
#include "ui/startup/FacePicture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
// Builds a one-colour ARGB32 image, which the test encodes to PNG bytes to use as file contents.
QImage Filled(int w, int h, QColor c) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(c);
    return image;
}
} // namespace

TEST(Face, PictureComesFromFacePngOrIsDrawnHere) {
    ScopedDataDir dir;
    const QImage builtIn = BuiltInFacePicture();
    ASSERT_EQ(builtIn.size(), QSize(kFaceWidth, kFaceHeight));
    // Drawn, not blank: the picture has more than one colour.
    EXPECT_NE(builtIn.pixel(5, 5), builtIn.pixel(kFaceWidth / 2, kFaceHeight - 5));

    struct Case {
        const char* what;
        QByteArray bytes; // written as Face.png unless null
        QSize expected;
    };
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        Filled(200, 120, Qt::darkCyan).save(&buffer, "PNG");
    }
    QByteArray huge;
    {
        QBuffer buffer(&huge);
        buffer.open(QIODevice::WriteOnly);
        Filled(1600, 600, Qt::darkCyan).save(&buffer, "PNG");
    }
    // The expected height of 300 keeps the 8:3 ratio of 1600x600 at a width of kFaceMaxWidth,
    // which holds when that width is 800.
    const Case cases[] = {
        {"missing", QByteArray(), builtIn.size()},
        {"not an image", QByteArray("GIF89a? no"), builtIn.size()},
        {"a picture", png, QSize(200, 120)},
        {"too large for a small screen", huge, QSize(kFaceMaxWidth, 300)},
    };
    for (const Case& c : cases) {
        // The file is removed on every round so that a file left by an earlier case cannot reach
        // the missing case.
        QFile::remove(dir.file("Face.png"));
        // A null QByteArray, unlike an empty one, means no file is written at all.
        if (!c.bytes.isNull()) {
            QFile f(dir.file("Face.png"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        EXPECT_EQ(LoadFacePicture(dir.file("Face.png")).size(), c.expected) << c.what;
    }
}

TEST(Face, ShowsVersionNameAndStatusAndIsAToolWindowOnTop) {
    auto* face = new TFFace(QStringLiteral("我的行情"), BuiltInFacePicture());
    QPointer<TFFace> guard(face);
    face->ShowAndPaint();

    EXPECT_EQ(face->VersionLabel()->text(), QStringLiteral("V14.7"));
    EXPECT_EQ(face->NameLabel()->text(), QStringLiteral("我的行情"));
    EXPECT_EQ(face->StatusLabel()->text(), QStringLiteral("正在开启..."));
    const Qt::WindowFlags flags = face->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool); // no taskbar button
    EXPECT_EQ(face->size(), QSize(kFaceWidth, kFaceHeight));
    // The picture is what the window shows.
    const QImage shown = face->grab().toImage();
    // One pixel near the left edge at mid height must match the built-in picture, showing that the
    // picture is what is painted there.
    EXPECT_EQ(shown.pixelColor(3, kFaceHeight / 2), BuiltInFacePicture().pixelColor(3, kFaceHeight / 2));

    face->SetStatus(QStringLiteral("正在连接..."));
    EXPECT_EQ(face->StatusLabel()->text(), QStringLiteral("正在连接..."));

    face->close();
    // Closing only schedules the deletion; flushing DeferredDelete events runs it, which turns the
    // QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "closing frees the splash";
}

// The first quote cycle closes the splash while a message box opened over it
// may still be waiting for the user.
TEST(Face, ABoxOpenedOverTheSplashOutlivesIt) {
    auto* face = new TFFace(QStringLiteral("Vantelo"), BuiltInFacePicture());
    face->ShowAndPaint();
    QMessageBox box(QMessageBox::Information, QStringLiteral("提示信息"), QStringLiteral("x"),
                    QMessageBox::Ok, face);
    box.show();
    face->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The box has lost its parent and outlived the splash. It is still a stack object, so the test
    // hides it and its scope frees it.
    EXPECT_EQ(box.parent(), nullptr);
    EXPECT_TRUE(box.isVisible());
    box.hide();
}
