#include "core/quote/JsonReader.h"

#include "core/util/NumberRoutines.h"

namespace {
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Copies one string literal starting at text[i] == '"', lower-casing escape
// letters, and returns the index after its closing quote (or the end).
qsizetype CopyString(QStringView text, qsizetype i, QString& out) {
    out += text[i++];
    while (i < text.size()) {
        const QChar c = text[i];
        out += c;
        ++i;
        if (c == QLatin1Char('"'))
            return i;
        if (c == QLatin1Char('\\') && i < text.size()) {
            const QChar e = text[i++];
            out += (e.unicode() >= 'A' && e.unicode() <= 'Z') ? QChar(e.unicode() + ('a' - 'A')) : e;
        }
    }
    return i;
}

// Copies one bare word; the three JSON literals are written in lower case.
qsizetype CopyWord(QStringView text, qsizetype i, QString& out) {
    qsizetype end = i;
    while (end < text.size() && IsWordChar(text[end]))
        ++end;
    const QStringView word = text.sliced(i, end - i);
    for (const char* literal : {"true", "false", "null"}) {
        if (word.compare(QLatin1String(literal), Qt::CaseInsensitive) == 0) {
            out += QLatin1String(literal);
            return end;
        }
    }
    out += word;
    return end;
}
} // namespace

QString UnwrapCallback(QStringView text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
    if (close <= open)
        return {};
    return text.sliced(open + 1, close - open - 1).toString();
}

QString NormalizeJsonText(QStringView text) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            i = CopyString(text, i, out);
        else if (c.isLetter())
            i = CopyWord(text, i, out);
        else {
            out += c;
            ++i;
        }
    }
    return out;
}

QJsonDocument ParseJsonReply(QStringView text, QJsonParseError* error) {
    return QJsonDocument::fromJson(NormalizeJsonText(text).toUtf8(), error);
}

QJsonValue JsonMember(const QJsonObject& obj, QStringView name) {
    const auto exact = obj.constFind(name);
    if (exact != obj.constEnd())
        return exact.value();
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return QJsonValue(QJsonValue::Undefined);
}

QJsonValue JsonMember(const QJsonValue& obj, QStringView name) {
    if (!obj.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return JsonMember(obj.toObject(), name);
}

QString JsonText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return ShortestDecimal(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}
