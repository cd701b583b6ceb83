#pragma once
// The picture of the start-up splash: Face.png of the data folder when it
// holds a readable image, otherwise one drawn here, so the program carries no
// image file of its own.

#include <QImage>
#include <QString>

constexpr int kFaceWidth = 420;
constexpr int kFaceHeight = 260;
constexpr int kFaceMaxWidth = 800;
constexpr int kFaceMaxHeight = 600;

QImage BuiltInFacePicture();
// The image in `file` when it can be read (scaled down to fit within the
// maximum size), else the built-in picture.
QImage LoadFacePicture(const QString& file);
