#include "core/util/Color.h"

#include <QStringView>
#include <array>
#include <charconv>

// config.ini holds colours as the 16 palette names or as "$00BBGGRR"
// (blue, green, red), so files written by an existing installation load
// unchanged and files written here load there.

namespace {

struct NamedColor {
    const char* name;
    Argb argb;
};

constexpr std::array<NamedColor, 16> kNamedColors{{
    {"clBlack", ArgbFromRgb(0x00, 0x00, 0x00)},
    {"clMaroon", ArgbFromRgb(0x80, 0x00, 0x00)},
    {"clGreen", ArgbFromRgb(0x00, 0x80, 0x00)},
    {"clOlive", ArgbFromRgb(0x80, 0x80, 0x00)},
    {"clNavy", ArgbFromRgb(0x00, 0x00, 0x80)},
    {"clPurple", ArgbFromRgb(0x80, 0x00, 0x80)},
    {"clTeal", ArgbFromRgb(0x00, 0x80, 0x80)},
    {"clGray", ArgbFromRgb(0x80, 0x80, 0x80)},
    {"clSilver", ArgbFromRgb(0xC0, 0xC0, 0xC0)},
    {"clRed", ArgbFromRgb(0xFF, 0x00, 0x00)},
    {"clLime", ArgbFromRgb(0x00, 0xFF, 0x00)},
    {"clYellow", ArgbFromRgb(0xFF, 0xFF, 0x00)},
    {"clBlue", ArgbFromRgb(0x00, 0x00, 0xFF)},
    {"clFuchsia", ArgbFromRgb(0xFF, 0x00, 0xFF)},
    {"clAqua", ArgbFromRgb(0x00, 0xFF, 0xFF)},
    {"clWhite", ArgbFromRgb(0xFF, 0xFF, 0xFF)},
}};

constexpr Argb kOpaque = 0xff000000u;

Argb FromBgr(std::uint32_t bgr) {
    return kOpaque | SwapRedBlue(bgr & 0x00ffffffu);
}
std::uint32_t ToBgr(Argb c) {
    return SwapRedBlue(c) & 0x00ffffffu;
}

// Number forms of a colour: "$" hex (1 to 8 digits, so "$FF" is red),
// "0x" hex, or a plain decimal number. A non-zero top byte names a
// system or palette colour, which has no meaning here, and is refused.
bool ReadColorNumber(QStringView s, std::uint32_t& bgr) {
    int base = 10;
    if (s.startsWith(u'$')) {
        s = s.sliced(1);
        base = 16;
    } else if (s.startsWith(u"0x", Qt::CaseInsensitive)) {
        s = s.sliced(2);
        base = 16;
    }
    if (s.isEmpty() || s.size() > 10)
        return false;
    char buf[12];
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() > 0x7f)
            return false;
        buf[i] = char(s[i].unicode());
    }
    unsigned long long v = 0;
    const auto [p, ec] = std::from_chars(buf, buf + s.size(), v, base);
    if (ec != std::errc() || p != buf + s.size() || v > 0x00ffffffu)
        return false;
    bgr = std::uint32_t(v);
    return true;
}

} // namespace

bool ColorFromText(const QString& text, Argb& out) {
    const QStringView t = QStringView(text).trimmed();
    for (const NamedColor& c : kNamedColors) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            out = c.argb;
            return true;
        }
    }
    std::uint32_t bgr = 0;
    if (!ReadColorNumber(t, bgr))
        return false;
    out = FromBgr(bgr);
    return true;
}

QString ColorToText(Argb c) {
    const Argb opaque = c | kOpaque;
    for (const NamedColor& n : kNamedColors)
        if (n.argb == opaque)
            return QLatin1String(n.name);
    return QStringLiteral("$%1").arg(ToBgr(c), 8, 16, QLatin1Char('0')).toUpper();
}
