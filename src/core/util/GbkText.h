#pragma once
// GBK bytes to text, as QStringDecoder("GBK") gives it, but fast for the
// quote replies: ASCII and the two-byte characters go through a table made
// once from Qt's own decoder; anything else (a cut or invalid sequence, the
// four-byte forms, 0x80, 0xFF) hands the whole text to Qt's decoder.

#include <QByteArrayView>
#include <QString>

QString GbkToText(QByteArrayView bytes);
