// The INI reader and writer. The input is one line "section\tkey\tvalue"
// followed by a file's bytes. Checked:
//  - a document written and read again writes the same bytes (a second run
//    of the program never changes a file the first one wrote);
//  - a key that the writers accept reads back as set after a write, and is
//    gone after a removal.
#include "FuzzInput.h"
#include "core/settings/IniDocument.h"

#include <algorithm>
#include <cstdlib>

namespace {

void Check(bool condition) {
    if (!condition)
        std::abort();
}

void CheckRoundTrip(const TIniDocument& doc) {
    const QByteArray written = doc.ToBytes();
    Check(TIniDocument::FromBytes(written).ToBytes() == written);
}

// The program names its sections and keys itself (settings, security ids);
// none holds an invisible format character such as a byte order mark, which
// a reading may take for the file's own mark.
bool HasFormatCharacter(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.category() == QChar::Other_Format; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = FuzzBytes(data, size);
    const qsizetype lineEnd = input.indexOf('\n');
    const QStringList wanted = QString::fromUtf8(input.left(std::max<qsizetype>(lineEnd, 0))).split(u'\t');
    const QByteArray file = lineEnd < 0 ? input : input.mid(lineEnd + 1);

    TIniDocument doc = TIniDocument::FromBytes(file);
    CheckRoundTrip(doc);
    for (const QString& name : doc.SectionKeys(wanted.value(0)))
        (void)doc.Find(wanted.value(0), name);
    if (wanted.size() != 3)
        return 0;
    const QString& section = wanted[0];
    const QString& key = wanted[1];
    const QString& value = wanted[2];
    if (!TIniDocument::IsValidSectionName(section) || !TIniDocument::IsValidKeyName(key) ||
        !TIniDocument::IsValidValue(value) || HasFormatCharacter(section + key))
        return 0;

    doc.Set(section, key, value);
    CheckRoundTrip(doc);
    const TIniDocument reread = TIniDocument::FromBytes(doc.ToBytes());
    const QString* found = reread.Find(section, key);
    Check(found && *found == value.trimmed());

    doc.Remove(section, key);
    CheckRoundTrip(doc);
    Check(!TIniDocument::FromBytes(doc.ToBytes()).Find(section, key));
    return 0;
}
