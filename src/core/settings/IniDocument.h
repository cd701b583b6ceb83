#pragma once
// One INI file held as its lines, so that a change rewrites only the line it
// touches and keeps comments, blank lines and order. Section and key names
// are compared case-folded; a name may occur in several sections ("[Set]"
// and "[set]"), and lookups then see the keys of all of them in file order.
// Not thread-safe: IniFile.cpp guards every document with IniLock.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TIniDocument {
public:
    static TIniDocument Parse(const QString& text);
    QString Serialize() const;
    // The file's bytes, line by line: a line that is valid UTF-8 is read as
    // UTF-8, any other as GBK (files mixing both exist). UTF-16 with a byte
    // order mark is read whole.
    static TIniDocument FromBytes(const QByteArray& bytes);
    // UTF-8, except that a line that was neither UTF-8 nor GBK and was never
    // changed is written back with its original bytes: what the reading
    // could not carry exactly is not lost by a write of some other key.
    QByteArray ToBytes() const;

    // The trimmed value of the first occurrence of the key, or nullptr.
    const QString* Find(const QString& section, const QString& key) const;
    // Key names of every section with this name, in file order, without repeats.
    QStringList SectionKeys(const QString& section) const;

    // Each returns true when the document changed.
    bool Set(const QString& section, const QString& key, const QString& value);
    // The same as a Set of each entry in turn, but the keys that are added
    // (one for every security of a long watch list, say) are put in place in
    // one pass over the lines instead of one pass each.
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    bool SetMany(const QList<Entry>& entries);
    bool Remove(const QString& section, const QString& key);
    bool RemoveSection(const QString& section);

    // Names that the line format cannot carry unchanged; writers refuse them.
    static bool IsValidSectionName(const QString& section);
    static bool IsValidKeyName(const QString& key);
    static bool IsValidValue(const QString& value);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        QString text; // the line as it stands in the file
        LineKind kind = LineKind::Other;
        QString folded; // case-folded section or key name
        QString name;   // key name as written
        QString value;  // trimmed value of a key line
        QByteArray raw; // the original bytes of a line that no encoding read exactly
    };

    static Line ParseLine(const QString& raw);
    static QString Fold(const QString& name) { return name.trimmed().toCaseFolded(); }
    void Reindex();
    bool RemoveInSection(const QString& foldedSection, const std::function<bool(const Line&)>& doomed);
    int FindLine(const QString& foldedSection, const QString& foldedKey) const;
    int InsertPointOfSection(int headerLine) const;

    QList<Line> FLines;
    QString FEol = QStringLiteral("\n");
    // folded section -> folded key -> index in FLines of its first occurrence
    QHash<QString, QHash<QString, int>> FIndex;
};
