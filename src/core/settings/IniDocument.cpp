#include "core/settings/IniDocument.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

TIniDocument TIniDocument::Parse(const QString& fileText) {
    // A byte order mark repeated by some editor would hide the first section
    // and come back as a mark that the next reading drops: the text starts after them.
    qsizetype start = 0;
    while (start < fileText.size() && fileText[start] == QChar::ByteOrderMark)
        ++start;
    const QString text = fileText.mid(start);
    TIniDocument doc;
    if (text.contains(QLatin1String("\r\n")))
        doc.FEol = QStringLiteral("\r\n");
    QStringList raws = text.split(QLatin1Char('\n'));
    if (!raws.isEmpty() && raws.last().isEmpty())
        raws.removeLast(); // the break after the last line starts no line of its own
    doc.FLines.reserve(raws.size());
    for (QString& raw : raws) {
        // Every carriage return at a line's end goes, not only the one of a
        // CRLF: a kept one would come back as another line end on the next reading.
        while (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        doc.FLines.append(ParseLine(raw));
    }
    doc.Reindex();
    return doc;
}

namespace {
bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = utf8(bytes);
    return !utf8.hasError();
}

// True when the bytes are plain GBK text: they come back exactly once
// encoded again, and nothing fell into the code page's user-defined areas
// (which is where stray bytes land).
bool IsPlainGbk(const QString& text, const QByteArray& bytes) {
    const bool odd = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() == QChar::ReplacementCharacter || (c.unicode() >= 0xE000 && c.unicode() <= 0xF8FF);
    });
    QStringEncoder gbk("GBK");
    return !odd && gbk.isValid() && QByteArray(gbk(text)) == bytes;
}

// A line's own byte order marks are text of that line: dropping one per
// reading would change the file at every save.
QString FromUtf8KeepingMarks(const QByteArray& bytes) {
    return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes);
}

QString FromGbk(const QByteArray& bytes) {
    QStringDecoder gbk("GBK");
    return gbk.isValid() ? QString(gbk(bytes)) : QString::fromUtf8(bytes);
}
} // namespace

TIniDocument TIniDocument::FromBytes(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return Parse(QStringDecoder(QStringDecoder::Utf16LE)(bytes));
    if (bytes.startsWith("\xFE\xFF"))
        return Parse(QStringDecoder(QStringDecoder::Utf16BE)(bytes));
    QByteArray body = bytes;
    while (body.startsWith("\xEF\xBB\xBF"))
        body = body.mid(3);
    if (IsUtf8(body))
        return Parse(QString::fromUtf8(body));
    TIniDocument doc;
    if (body.contains("\r\n"))
        doc.FEol = QStringLiteral("\r\n");
    QList<QByteArray> raws = body.split('\n');
    if (!raws.isEmpty() && raws.last().isEmpty())
        raws.removeLast();
    doc.FLines.reserve(raws.size());
    for (QByteArray& raw : raws) {
        while (raw.endsWith('\r'))
            raw.chop(1);
        if (IsUtf8(raw)) {
            doc.FLines.append(ParseLine(FromUtf8KeepingMarks(raw)));
            continue;
        }
        const QString text = FromGbk(raw);
        Line line = ParseLine(text);
        if (!IsPlainGbk(text, raw))
            line.raw = raw; // neither UTF-8 nor GBK: only the bytes themselves can be kept
        doc.FLines.append(std::move(line));
    }
    doc.Reindex();
    return doc;
}

QByteArray TIniDocument::ToBytes() const {
    const QByteArray eol = FEol.toLatin1();
    QByteArray out;
    for (const Line& line : FLines) {
        out += line.raw.isEmpty() ? line.text.toUtf8() : line.raw;
        out += eol;
    }
    // Kept bytes that open the file as a UTF-16 mark would have the next
    // reading take the whole file for UTF-16. A UTF-8 mark before them is
    // dropped again by that reading, and UTF-8 text never starts so.
    if (out.startsWith("\xFF\xFE") || out.startsWith("\xFE\xFF"))
        out.prepend("\xEF\xBB\xBF");
    return out;
}

TIniDocument::Line TIniDocument::ParseLine(const QString& raw) {
    Line line;
    line.text = raw;
    const QString t = raw.trimmed();
    if (t.startsWith(QLatin1Char('['))) {
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        line.kind = LineKind::Section;
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
        line.folded = line.name.toCaseFolded();
        return line;
    }
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return line;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    line.kind = LineKind::Key;
    line.name = t.left(eq).trimmed();
    line.folded = line.name.toCaseFolded();
    line.value = t.mid(eq + 1).trimmed();
    return line;
}

QString TIniDocument::Serialize() const {
    QString out;
    qsizetype size = 0;
    for (const Line& line : FLines)
        size += line.text.size() + FEol.size();
    out.reserve(size);
    for (const Line& line : FLines) {
        out += line.text;
        out += FEol;
    }
    return out;
}

void TIniDocument::Reindex() {
    FIndex.clear();
    QHash<QString, int>* current = nullptr; // keys before the first section belong to none
    for (int i = 0; i < FLines.size(); ++i) {
        const Line& line = FLines[i];
        if (line.kind == LineKind::Section)
            current = &FIndex[line.folded];
        else if (line.kind == LineKind::Key && current && !current->contains(line.folded))
            current->insert(line.folded, i);
    }
}

int TIniDocument::FindLine(const QString& foldedSection, const QString& foldedKey) const {
    const auto section = FIndex.constFind(foldedSection);
    if (section == FIndex.cend())
        return -1;
    return section->value(foldedKey, -1);
}

const QString* TIniDocument::Find(const QString& section, const QString& key) const {
    const int i = FindLine(Fold(section), Fold(key));
    return i < 0 ? nullptr : &FLines[i].value;
}

QStringList TIniDocument::SectionKeys(const QString& section) const {
    const auto found = FIndex.constFind(Fold(section));
    if (found == FIndex.cend())
        return {};
    QList<int> lines = found->values();
    std::sort(lines.begin(), lines.end());
    QStringList keys;
    keys.reserve(lines.size());
    for (int i : lines)
        keys.append(FLines[i].name);
    return keys;
}

int TIniDocument::InsertPointOfSection(int headerLine) const {
    int point = headerLine + 1;
    for (int i = headerLine + 1; i < FLines.size() && FLines[i].kind != LineKind::Section; ++i)
        if (!FLines[i].text.trimmed().isEmpty())
            point = i + 1; // after the section's last non-blank line, before the blank gap
    return point;
}

bool TIniDocument::Set(const QString& section, const QString& key, const QString& value) {
    const QString foldedSection = Fold(section);
    const int existing = FindLine(foldedSection, Fold(key));
    if (existing >= 0) {
        Line& line = FLines[existing];
        const QString text = line.name + QLatin1Char('=') + value;
        if (line.text == text)
            return false;
        line.text = text;
        line.value = value.trimmed();
        line.raw.clear();
        return true;
    }
    const Line keyLine = ParseLine(key.trimmed() + QLatin1Char('=') + value);
    int header = -1;
    for (int i = 0; i < FLines.size() && header < 0; ++i)
        if (FLines[i].kind == LineKind::Section && FLines[i].folded == foldedSection)
            header = i;
    if (header >= 0) {
        FLines.insert(InsertPointOfSection(header), keyLine);
    } else {
        FLines.append(ParseLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')));
        FLines.append(keyLine);
    }
    Reindex();
    return true;
}

bool TIniDocument::SetMany(const QList<Entry>& entries) {
    struct Added {
        QString section;
        QList<Line> lines;
        QHash<QString, int> lineOfKey; // folded key -> index in lines
    };
    QList<Added> added;
    QHash<QString, int> addedOfSection; // folded section -> index in added
    bool changed = false;
    for (const Entry& e : entries) {
        const QString foldedSection = Fold(e.section);
        const QString foldedKey = Fold(e.key);
        // No line has been inserted yet, so the index still holds.
        if (FindLine(foldedSection, foldedKey) >= 0) {
            changed = Set(e.section, e.key, e.value) || changed;
            continue;
        }
        auto section = addedOfSection.constFind(foldedSection);
        if (section == addedOfSection.cend()) {
            section = addedOfSection.insert(foldedSection, int(added.size()));
            added.append({e.section, {}, {}});
        }
        Added& a = added[*section];
        const Line keyLine = ParseLine(e.key.trimmed() + QLatin1Char('=') + e.value);
        if (const auto known = a.lineOfKey.constFind(foldedKey); known != a.lineOfKey.cend()) {
            a.lines[*known] = keyLine;
        } else {
            a.lineOfKey.insert(foldedKey, int(a.lines.size()));
            a.lines.append(keyLine);
        }
        changed = true;
    }
    if (added.isEmpty())
        return changed;

    // Each section's new keys go where Set puts them: at the end of the first
    // section of that name, or in a new section at the end of the file.
    QHash<QString, int> firstHeader;
    for (int i = 0; i < FLines.size(); ++i)
        if (FLines[i].kind == LineKind::Section && !firstHeader.contains(FLines[i].folded))
            firstHeader.insert(FLines[i].folded, i);
    QHash<int, int> addedAtLine; // insert point -> index in added
    QList<int> newSections;
    for (auto s = addedOfSection.cbegin(); s != addedOfSection.cend(); ++s) {
        const int header = firstHeader.value(s.key(), -1);
        if (header >= 0)
            addedAtLine.insert(InsertPointOfSection(header), s.value());
        else
            newSections.append(s.value());
    }
    std::sort(newSections.begin(), newSections.end());
    QList<Line> lines;
    lines.reserve(FLines.size() + entries.size() + newSections.size());
    for (int i = 0; i <= FLines.size(); ++i) {
        if (const auto a = addedAtLine.constFind(i); a != addedAtLine.cend())
            lines.append(added[*a].lines);
        if (i < FLines.size())
            lines.append(std::move(FLines[i]));
    }
    for (int n : newSections) {
        lines.append(ParseLine(QLatin1Char('[') + added[n].section.trimmed() + QLatin1Char(']')));
        lines.append(added[n].lines);
    }
    FLines = std::move(lines);
    Reindex();
    return true;
}

bool TIniDocument::Remove(const QString& section, const QString& key) {
    const QString foldedKey = Fold(key);
    return RemoveInSection(Fold(section), [&](const Line& line) {
        return line.kind == LineKind::Key && line.folded == foldedKey;
    });
}

bool TIniDocument::RemoveSection(const QString& section) {
    return RemoveInSection(Fold(section), [](const Line&) { return true; });
}

// Every occurrence of the section counts, since a name may repeat.
bool TIniDocument::RemoveInSection(const QString& foldedSection,
                                   const std::function<bool(const Line&)>& doomed) {
    bool inSection = false;
    bool changed = false;
    for (int i = 0; i < FLines.size();) {
        const Line& line = FLines[i];
        if (line.kind == LineKind::Section)
            inSection = line.folded == foldedSection;
        if (inSection && doomed(line)) {
            FLines.removeAt(i);
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed)
        Reindex();
    return changed;
}

namespace {
bool HasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}
} // namespace

bool TIniDocument::IsValidSectionName(const QString& section) {
    const QString t = section.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char(']')) && !HasLineBreak(t);
}

bool TIniDocument::IsValidKeyName(const QString& key) {
    const QString t = key.trimmed();
    return !t.isEmpty() && !t.contains(QLatin1Char('=')) && !HasLineBreak(t) &&
           !t.startsWith(QLatin1Char('[')) && !t.startsWith(QLatin1Char(';'));
}

bool TIniDocument::IsValidValue(const QString& value) {
    return !HasLineBreak(value);
}
