/*
 * Scans the movement feed's reply text by hand into one TMovementFields per entry of
 * data.allstock, or gives up so that ReadUnusualDocument can read the text through the JSON reader
 * into the same structure. TScanner moves a cursor over the UTF-16 text. Reply reads the top
 * object, TopMember steps into the first exact "data" object, DataMember steps into its first
 * exact "allstock" array, and Movement adds one entry per element, which MovementMember fills
 * through the kNames table. Every other value is still checked for form by Value and then dropped.
 * A false from any step ends the whole scan.
 */
#include "core/boards/UnusualReplyScan.h"

#include "core/quote/JsonReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <charconv>
#include <cmath>

namespace {
// The names the reader takes, each with its member of TMovementFields.
const std::pair<QLatin1StringView, TFieldValue TMovementFields::*> kNames[] = {
    {QLatin1StringView("c"), &TMovementFields::c}, {QLatin1StringView("t"), &TMovementFields::t},
    {QLatin1StringView("i"), &TMovementFields::i}, {QLatin1StringView("m"), &TMovementFields::m},
    {QLatin1StringView("n"), &TMovementFields::n}, {QLatin1StringView("tm"), &TMovementFields::tm},
};

// Value refuses to open an object or array once the depth reaches this, which bounds the recursion
// on deeply nested input. Strings, numbers and literals are read at any depth.
constexpr int kMaxDepth = 64;

// A key in another letter case than a name the reader takes: the document
// reader would take it where the exact name is missing, so the scan gives up.
enum class TNameMatch { Exact, CaseOnly, Other };

// `name` is lower-case ASCII; a key with other characters is left to Qt's
// case folding, as the document reader's look-up does.
TNameMatch Match(QStringView key, QLatin1StringView name) {
    // A key of another length is never a match, so it is read past as an unrelated member.
    if (key.size() != name.size())
        return TNameMatch::Other;
    bool exact = true;
    for (qsizetype k = 0; k < key.size(); ++k) {
        const char16_t c = key[k].unicode();
        const char16_t lower = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
        // Any key with a non-ASCII character is decided by Qt's case-insensitive compare, so a key
        // that only folds to the name still counts as CaseOnly and makes the scan give up.
        if (c >= 0x80)
            return key.compare(name, Qt::CaseInsensitive) == 0 ? TNameMatch::CaseOnly : TNameMatch::Other;
        if (lower != char16_t(name[k].unicode()))
            return TNameMatch::Other;
        // Exactness is lost at the first upper-case letter. For example, "Tm" against "tm" matches
        // letter by letter but gives CaseOnly.
        exact = exact && c == lower;
    }
    return exact ? TNameMatch::Exact : TNameMatch::CaseOnly;
}

class TScanner {
public:
    explicit TScanner(QStringView text) : FAt(text.utf16()), FEnd(text.utf16() + text.size()) {}

    // The text must be exactly one object with only whitespace after its closing brace. Any other
    // trailing text gives false. The top object's members are read at depth 1.
    bool Reply(std::vector<TMovementFields>& items) {
        if (!Take(u'{') ||
            !Members([&](QStringView key, int depth) { return TopMember(key, items, depth); }, 1))
            return false;
        Space();
        return FAt == FEnd;
    }

private:
    // Only JSON's four whitespace characters are skipped. Any other character stops here and fails
    // at the next expected token.
    void Space() {
        while (FAt < FEnd && (*FAt == u' ' || *FAt == u'\t' || *FAt == u'\n' || *FAt == u'\r'))
            ++FAt;
    }

    bool Take(char16_t c) {
        Space();
        if (FAt == FEnd || *FAt != c)
            return false;
        ++FAt;
        return true;
    }

    // Looks at the next non-blank character without taking it, so the caller can decide between
    // stepping in and reading the value past.
    bool Next(char16_t c) {
        Space();
        return FAt < FEnd && *FAt == c;
    }

    // The members of an object whose "{" is taken, up to its "}"; `member`
    // reads each value after its ":".
    template <class Member> bool Members(Member member, int depth) {
        // An empty object is taken at once. After a comma another key must follow, so a trailing
        // comma fails because String wants a quote.
        if (Take(u'}'))
            return true;
        do {
            QStringView key;
            if (!String(key) || !Take(u':') || !member(key, depth))
                return false;
        } while (Take(u','));
        return Take(u'}');
    }

    template <class Element> bool Elements(Element element, int depth) {
        if (Take(u']'))
            return true;
        do {
            if (!element(depth))
                return false;
        } while (Take(u','));
        return Take(u']');
    }

    // Any escape, control character below 0x20 or surrogate half makes the scan give up. Because
    // of that, the view it returns is the string's exact text and needs no decoding. The view
    // points into the scanned text.
    bool String(QStringView& text) {
        if (!Take(u'"'))
            return false;
        const char16_t* start = FAt;
        while (FAt < FEnd && *FAt != u'"') {
            const char16_t c = *FAt;
            if (c == u'\\' || c < 0x20 || (c >= 0xD800 && c <= 0xDFFF))
                return false;
            ++FAt;
        }
        if (FAt == FEnd)
            return false;
        text = QStringView(start, FAt - start);
        ++FAt;
        return true;
    }

    static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

    void Digits() {
        while (FAt < FEnd && IsDigit(*FAt))
            ++FAt;
    }

    // JSON's number form exactly; the value is the nearest double, as the
    // document reader gives it.
    bool Number(double& value) {
        const char16_t* start = FAt;
        if (FAt < FEnd && *FAt == u'-')
            ++FAt;
        if (FAt == FEnd || !IsDigit(*FAt))
            return false;
        if (*FAt++ != u'0')
            Digits();
        if (FAt < FEnd && *FAt == u'.') {
            if (++FAt == FEnd || !IsDigit(*FAt))
                return false;
            Digits();
        }
        if (FAt < FEnd && (*FAt == u'e' || *FAt == u'E')) {
            if (++FAt < FEnd && (*FAt == u'+' || *FAt == u'-'))
                ++FAt;
            if (FAt == FEnd || !IsDigit(*FAt))
                return false;
            Digits();
        }
        char text[64];
        const qsizetype length = FAt - start;
        // A number longer than the 64-character buffer makes the scan give up. The narrowing copy
        // is exact because the grammar above admits only ASCII characters.
        if (length > qsizetype(sizeof text))
            return false;
        for (qsizetype k = 0; k < length; ++k)
            text[k] = char(start[k]);
        // An out-of-range text such as "1e400" sets an error code, and a non-finite result is
        // refused too, so both give up.
        const auto result = std::from_chars(text, text + length, value);
        return result.ec == std::errc() && result.ptr == text + length && std::isfinite(value);
    }

    // Only the exact lower-case words are taken: "True" or "NULL" return false. Only Scalar is
    // set, and IsString stays false.
    bool Literal(TFieldValue* into) {
        const std::pair<const char16_t*, QJsonValue> literals[] = {
            {u"true", QJsonValue(true)}, {u"false", QJsonValue(false)}, {u"null", QJsonValue()}};
        for (const auto& [word, value] : literals) {
            const QStringView w(word);
            if (FEnd - FAt >= w.size() && QStringView(FAt, w.size()) == w) {
                FAt += w.size();
                if (into)
                    into->Scalar = value;
                return true;
            }
        }
        return false;
    }

    // Any value; a scalar goes to `into` when given, nested ones are only
    // checked.
    bool Value(TFieldValue* into, int depth) {
        Space();
        if (FAt == FEnd)
            return false;
        const char16_t c = *FAt;
        if (c == u'"') {
            QStringView text;
            if (!String(text))
                return false;
            if (into) {
                into->Text = text.toString();
                into->IsString = true;
            }
            return true;
        }
        if (c == u'-' || IsDigit(c)) {
            double number = 0;
            if (!Number(number))
                return false;
            if (into)
                into->Scalar = QJsonValue(number);
            return true;
        }
        // The depth limit is checked only before opening a container, so scalars at the limit are
        // still read.
        if (depth >= kMaxDepth)
            return false;
        if (c == u'{') {
            ++FAt;
            // Keys inside a nested object are ignored. Each value is checked at one level deeper,
            // with nothing stored.
            return Members([this](QStringView, int d) { return Value(nullptr, d + 1); }, depth);
        }
        if (c == u'[') {
            ++FAt;
            return Elements([this](int d) { return Value(nullptr, d + 1); }, depth);
        }
        return Literal(into);
    }

    // Steps into the one member `name`, opened by `open`, the first time it
    // comes; any other member is read past. When it does not step in, it
    // returns false with the member's outcome in `result`.
    bool StepInto(QStringView key, QLatin1StringView name, bool& seen, char16_t open, int depth,
                  bool& result) {
        result = false;
        switch (Match(key, name)) {
        case TNameMatch::CaseOnly:
            return false;
        case TNameMatch::Other:
            result = Value(nullptr, depth);
            return false;
        case TNameMatch::Exact:
            break;
        }
        if (seen)
            return false;
        seen = true;
        if (!Next(open)) {
            result = Value(nullptr, depth);
            return false;
        }
        ++FAt;
        return true;
    }

    bool TopMember(QStringView key, std::vector<TMovementFields>& items, int depth) {
        bool result = false;
        if (!StepInto(key, QLatin1StringView("data"), FSeenData, u'{', depth, result))
            return result;
        // The data object's own members are read one level deeper than the top object.
        return Members([&](QStringView k, int d) { return DataMember(k, items, d); }, depth + 1);
    }

    bool DataMember(QStringView key, std::vector<TMovementFields>& items, int depth) {
        bool result = false;
        if (!StepInto(key, QLatin1StringView("allstock"), FSeenAllStock, u'[', depth, result))
            return result;
        return Elements([&](int d) { return Movement(items, d); }, depth + 1);
    }

    bool Movement(std::vector<TMovementFields>& items, int depth) {
        // The entry is added before the element is looked at. A non-object element such as a
        // number therefore still counts as one movement, with every field left Undefined.
        items.emplace_back();
        if (!Next(u'{'))
            return Value(nullptr, depth);
        ++FAt;
        TMovementFields& fields = items.back();
        // One bit per kNames entry, so a repeated member is caught. The six names fit well inside
        // an unsigned.
        unsigned seen = 0;
        return Members([&](QStringView key, int d) { return MovementMember(key, fields, seen, d); },
                       depth + 1);
    }

    bool MovementMember(QStringView key, TMovementFields& fields, unsigned& seen, int depth) {
        // The key is tried against each name until one gives something other than Other. A
        // case-only match or a repeated name gives up. An exact match fills that field, and a key
        // matching no name is read past.
        for (size_t k = 0; k < std::size(kNames); ++k) {
            switch (Match(key, kNames[k].first)) {
            case TNameMatch::CaseOnly:
                return false;
            case TNameMatch::Other:
                continue;
            case TNameMatch::Exact:
                if (seen & (1u << k))
                    return false;
                seen |= 1u << k;
                return Value(&(fields.*kNames[k].second), depth);
            }
        }
        return Value(nullptr, depth);
    }

    // FAt is the cursor and FEnd is one past the last code unit. Keys are views into this text,
    // while the stored string values are copied.
    const char16_t* FAt;
    const char16_t* FEnd;
    // These flags persist through the whole scan, so a second "data" at the top level, or a second
    // "allstock" in data, makes it give up.
    bool FSeenData = false;
    bool FSeenAllStock = false;
};
} // namespace

bool ScanUnusualReply(QStringView json, std::vector<TMovementFields>& items) {
    // The list is cleared first. On false it may hold entries from the part that was read.
    items.clear();
    return TScanner(json).Reply(items);
}

bool ReadUnusualDocument(QStringView json, std::vector<TMovementFields>& items) {
    items.clear();
    // A text that is no JSON object gives false. A missing or non-array data.allstock gives an
    // empty array, so the result is true with no entries.
    const QJsonDocument doc = ParseJsonReply(json);
    if (!doc.isObject())
        return false;
    const QJsonArray all = JsonMember(JsonMember(doc.object(), u"data"), u"allstock").toArray();
    items.reserve(size_t(all.size()));
    for (const QJsonValue& movement : all) {
        // Every element gives one entry. A non-object element reads as an empty object, just as
        // the scan gives it Undefined fields.
        const QJsonObject item = movement.toObject();
        TMovementFields& fields = items.emplace_back();
        for (const auto& [name, member] : kNames) {
            const QJsonValue value = JsonMember(item, name);
            TFieldValue& field = fields.*member;
            // Strings keep only their text and set IsString; every other kind of value goes into
            // Scalar.
            if (value.isString()) {
                field.Text = value.toString();
                field.IsString = true;
            } else {
                field.Scalar = value;
            }
        }
    }
    return true;
}
