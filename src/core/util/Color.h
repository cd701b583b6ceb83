#pragma once
// Colours are held as ARGB (0xAARRGGBB) with alpha 255, as QRgb would hold them;
// the core does not depend on QtGui.

#include <QString>
#include <cstdint>

using Argb = std::uint32_t;

constexpr Argb ArgbFromRgb(int r, int g, int b, int a = 255) {
    return (Argb(a & 0xff) << 24) | (Argb(r & 0xff) << 16) | (Argb(g & 0xff) << 8) | Argb(b & 0xff);
}
// The same colour with the red and blue bytes exchanged.
constexpr Argb SwapRedBlue(Argb c) {
    return (c & 0xff00ff00u) | ((c & 0x00ff0000u) >> 16) | ((c & 0x000000ffu) << 16);
}

// "clBlue" (any letter case) or "$00BBGGRR" -> ARGB; false when the text is
// neither. Hand-edited files may hold fewer hex digits ("$FF" = red), "0x" hex
// or a plain decimal number, so those are taken too; a non-zero top byte
// (a system colour elsewhere) is refused.
bool ColorFromText(const QString& text, Argb& out);
// A colour that equals one of the 16 named colours is written as that name.
QString ColorToText(Argb c);
