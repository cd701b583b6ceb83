#include "core/quote/JsonReader.h"

#include "core/util/NumberRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// QChar's letter and number rules; ASCII, nearly all of a reply, without the
// table look-up.
bool StartsWord(char16_t c) {
    return c < 0x80 ? IsAsciiLetter(c) : QChar(c).isLetter();
}

bool IsWordChar(char16_t c) {
    if (c < 0x80)
        return IsAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_';
    return QChar(c).isLetterOrNumber();
}

// Lower-cases the escape letters of the string literal that opens at p[i]
// and returns the index after its closing quote (or the end).
qsizetype LowerEscapes(char16_t* p, qsizetype n, qsizetype i) {
    ++i;
    while (i < n) {
        const char16_t c = p[i++];
        if (c == u'"')
            return i;
        if (c == u'\\' && i < n) {
            if (p[i] >= u'A' && p[i] <= u'Z')
                p[i] = char16_t(p[i] + (u'a' - u'A'));
            ++i;
        }
    }
    return i;
}

// Writes the bare word at p[i] in lower case when it is one of the three
// JSON literals, and returns the index after it. The comparison is Qt's
// case-insensitive one, which folds case one unit for one unit, so a match
// always has the literal's length.
qsizetype LowerLiteral(char16_t* p, qsizetype n, qsizetype i) {
    qsizetype end = i;
    while (end < n && IsWordChar(p[end]))
        ++end;
    const QStringView word(p + i, end - i);
    for (QLatin1StringView literal :
         {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null")}) {
        if (word.size() == literal.size() && word.compare(literal, Qt::CaseInsensitive) == 0) {
            for (qsizetype k = 0; k < literal.size(); ++k)
                p[i + k] = char16_t(literal[k].unicode());
            break;
        }
    }
    return end;
}

// Only letters change case, so the text is mended where it lies: a reply of
// a thousand rows is copied once, not rebuilt a character at a time.
void NormalizeInPlace(QString& text) {
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = p[i];
        if (c == u'"')
            i = LowerEscapes(p, n, i);
        else if (StartsWord(c))
            i = LowerLiteral(p, n, i);
        else
            ++i;
    }
}

// The same rules on the UTF-8 bytes that go to the parser, so a reply is
// converted once and never copied as text. Quotes, backslashes and ASCII
// letters are single bytes that no multi-byte sequence contains; the rules
// above see UTF-16 units, so a character beyond them (a surrogate pair
// there) is no letter here either.
int SequenceLength(uchar lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The byte length of the word character at p[i] (a letter when `first`),
// or 0 when there is none there.
int WordCharAt(const char* p, qsizetype n, qsizetype i, bool first) {
    const uchar lead = uchar(p[i]);
    if (lead < 0x80)
        return IsAsciiLetter(lead) || (!first && ((lead >= '0' && lead <= '9') || lead == '_')) ? 1 : 0;
    const int length = SequenceLength(lead);
    if (length == 1 || length == 4 || i + length > n)
        return 0;
    const char16_t c = length == 2
                           ? char16_t(((lead & 0x1F) << 6) | (p[i + 1] & 0x3F))
                           : char16_t(((lead & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
    return (first ? QChar(c).isLetter() : QChar(c).isLetterOrNumber()) ? length : 0;
}

qsizetype LowerEscapesUtf8(char* p, qsizetype n, qsizetype i) {
    ++i;
    while (i < n) {
        const char c = p[i++];
        if (c == '"')
            return i;
        if (c == '\\' && i < n) {
            if (p[i] >= 'A' && p[i] <= 'Z')
                p[i] = char(p[i] + ('a' - 'A'));
            ++i;
        }
    }
    return i;
}

void LowerAsciiLiteral(char* word, qsizetype length) {
    for (const char* literal : {"true", "false", "null"}) {
        if (qsizetype(std::strlen(literal)) != length)
            continue;
        qsizetype k = 0;
        while (k < length && char(word[k] | 0x20) == literal[k])
            ++k;
        if (k == length) {
            std::memcpy(word, literal, size_t(length));
            return;
        }
    }
}

// Whether a word with non-ASCII letters is a literal to Qt's case folding
// (the long s folds to "s"): its lower-case form would be shorter in UTF-8.
bool FoldsToLiteral(const char* word, qsizetype length) {
    const QString text = QString::fromUtf8(word, length);
    for (QLatin1StringView literal :
         {QLatin1StringView("true"), QLatin1StringView("false"), QLatin1StringView("null")})
        if (text.size() == literal.size() && text.compare(literal, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// False when a word can only be mended as UTF-16 text; the bytes are then
// partly mended and must not be used.
bool NormalizeUtf8InPlace(QByteArray& bytes) {
    char* p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        if (p[i] == '"') {
            i = LowerEscapesUtf8(p, n, i);
            continue;
        }
        int step = WordCharAt(p, n, i, true);
        if (step == 0) {
            ++i;
            continue;
        }
        qsizetype end = i;
        bool ascii = true;
        do {
            ascii = ascii && step == 1;
            end += step;
        } while (end < n && (step = WordCharAt(p, n, end, false)) > 0);
        if (ascii)
            LowerAsciiLiteral(p + i, end - i);
        else if (FoldsToLiteral(p + i, end - i))
            return false;
        i = end;
    }
    return true;
}

void UpperAscii(char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 'a' && p[i] <= 'z')
            p[i] = char(p[i] - ('a' - 'A'));
}

void UpperAscii(QString& text) {
    char16_t* p = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0, n = text.size(); i < n; ++i)
        if (p[i] >= u'a' && p[i] <= u'z')
            p[i] = char16_t(p[i] - (u'a' - u'A'));
}

QJsonDocument ParseText(QStringView text, bool upperCase, QJsonParseError* error) {
    QByteArray bytes = text.toUtf8();
    if (upperCase)
        UpperAscii(bytes.data(), bytes.size());
    if (NormalizeUtf8InPlace(bytes))
        return QJsonDocument::fromJson(bytes, error);
    QString copy = text.toString();
    if (upperCase)
        UpperAscii(copy);
    NormalizeInPlace(copy);
    return QJsonDocument::fromJson(copy.toUtf8(), error);
}
} // namespace

QStringView CallbackContent(QStringView text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close <= open)
        return {};
    return text.sliced(open + 1, close - open - 1);
}

QString UnwrapCallback(QStringView text) {
    return CallbackContent(text).toString();
}

QString NormalizeJsonText(QStringView text) {
    QString out = text.toString();
    NormalizeInPlace(out);
    return out;
}

QJsonDocument ParseJsonReply(QStringView text, QJsonParseError* error) {
    return ParseText(text, false, error);
}

QJsonDocument ParseUpperCasedJsonReply(QStringView text, QJsonParseError* error) {
    return ParseText(text, true, error);
}

namespace {
// The exact key first; the services spell a few keys in other cases.
template <class Name> QJsonValue FindMember(const QJsonObject& obj, Name name) {
    const auto exact = obj.constFind(name);
    if (exact != obj.constEnd())
        return exact.value();
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}
} // namespace

QJsonValue JsonMember(const QJsonObject& obj, QStringView name) {
    return FindMember(obj, name);
}

QJsonValue JsonMember(const QJsonObject& obj, QLatin1StringView name) {
    return FindMember(obj, name);
}

QJsonValue JsonMember(const QJsonValue& obj, QStringView name) {
    if (!obj.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return JsonMember(obj.toObject(), name);
}

// A double's text is its shortest decimal, so it reads "n" only when it is n.
bool JsonTextIsNumber(const QJsonValue& value, int n) {
    if (value.isDouble())
        return value.toDouble() == n;
    return value.isString() && value.toString() == QString::number(n);
}

// The shortest decimal of a whole double in int range is its digits; any
// other double's text (a fraction, an exponent, too many digits) is no int.
int JsonTextToInt(const QJsonValue& value) {
    if (!value.isDouble())
        return JsonText(value).toInt();
    const double x = value.toDouble();
    const bool whole =
        x == std::trunc(x) && x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max();
    return whole ? int(x) : 0;
}

namespace {
// The decimal digits of c / 10^d, with at least minDecimals decimals, written
// backwards from `end`; returns where the text starts.
char* WriteScaled(qint64 c, int d, int minDecimals, char* end) {
    quint64 u = c < 0 ? quint64(-c) : quint64(c);
    char* p = end;
    for (int k = d; k < minDecimals; ++k)
        *--p = '0';
    for (int k = 0; k < d; ++k, u /= 10)
        *--p = char('0' + u % 10);
    if (std::max(d, minDecimals) > 0)
        *--p = '.';
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (c < 0)
        *--p = '-';
    return p;
}
} // namespace

// A double division is correctly rounded, so c / 10^d == x means the decimal
// c·10^-d reads back as x; trying d = 0, 1, 2 in turn finds the shortest such
// text. Below 10^13 the scaled value is an exact integer and two decimals
// apart are many steps of x apart, so the text is the one and only candidate.
bool FewDecimalsText(double x, QString& text, int minDecimals, QStringView suffix) {
    if (!(std::fabs(x) < 1e13) || minDecimals < 0 || minDecimals > 2)
        return false;
    static constexpr double kScale[] = {1, 10, 100};
    for (int d = 0; d < 3; ++d) {
        const double scaled = std::nearbyint(x * kScale[d]);
        if (scaled / kScale[d] != x)
            continue;
        char buf[24];
        char* const end = buf + sizeof buf;
        const char* const start = WriteScaled(qint64(scaled), d, minDecimals, end);
        const qsizetype digits = end - start;
        text = QString(digits + suffix.size(), Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype k = 0; k < digits; ++k)
            out[k] = QLatin1Char(start[k]);
        std::copy(suffix.begin(), suffix.end(), out + digits);
        return true;
    }
    return false;
}

QString JsonText(const QJsonValue& value) {
    QString text;
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        // Quote prices and amounts nearly always have two decimals or fewer.
        return FewDecimalsText(value.toDouble(), text) ? text : ShortestDecimal(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}
