#pragma once
// The images of the tray icon: the set of 117 to choose from (setting
// IconIndex 0..116), drawn here, and the brightened twin the icon flashes with.

#include <QImage>

int TrayIconCount();
// Image `index` of the set; an index outside it gives image 0.
QImage TrayIconImage(int index);
// A copy in 32-bit ARGB (not premultiplied) with `add` added to the red,
// green and blue of every pixel, each capped at 255; alpha unchanged.
QImage BrightenImage(const QImage& image, int add = 80);
