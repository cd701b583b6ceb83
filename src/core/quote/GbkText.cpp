/*
 * Converts GBK bytes to text using a table of every two-byte pair, built once from Qt's own GBK
 * decoder. ASCII bytes are copied straight across. Any input the table cannot answer is handed
 * whole to Qt's decoder: a lead byte outside 0x81–0xFE, a pair cut off at the end, a trail outside
 * 0x40–0xFE, or a pair with no single-unit character. Either way, the result is what Qt would
 * produce.
 */
#include "core/quote/GbkText.h"

#include <QStringDecoder>
#include <array>
#include <memory>

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLastLead = 0xFE;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFE;
// Pair index is (lead − 0x81) · 191 + (trail − 0x40); lead 0x82 with trail 0x41 gives 192.
constexpr int kTrails = kLastTrail - kFirstTrail + 1;
constexpr char16_t kNone = 0; // no table entry: Qt's decoder decides

using PairTable = std::array<char16_t, (kLastLead - kFirstLead + 1) * kTrails>;

// Every pair decoded by Qt in one call, each followed by a newline; a newline
// is never a trail byte, so an invalid pair cannot swallow it.
std::unique_ptr<PairTable> BuildTable() {
    QByteArray pairs;
    pairs.reserve(qsizetype(PairTable().size()) * 3);
    for (int lead = kFirstLead; lead <= kLastLead; ++lead)
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail)
            pairs.append(char(lead)).append(char(trail)).append('\n');
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(pairs);
    auto table = std::make_unique<PairTable>();
    table->fill(kNone);
    qsizetype at = 0;
    // Pieces come back in the order the pairs were appended, so the i-th newline-ended piece
    // belongs to entry i. If there are fewer newlines, the remaining entries stay kNone.
    for (size_t i = 0; i < table->size(); ++i) {
        const qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0)
            break;
        // One UTF-16 unit that is no replacement character: a real character.
        if (end - at == 1 && text[at] != QChar::ReplacementCharacter && text[at].unicode() != kNone)
            (*table)[i] = text[at].unicode();
        at = end + 1;
    }
    return table;
}

const PairTable& Table() {
    // A function-local static is initialised once, even when several threads call it first, and
    // then lives for the rest of the program.
    static const std::unique_ptr<PairTable> table = BuildTable();
    return *table;
}

QString WithQtDecoder(QByteArrayView bytes) {
    QStringDecoder gbk("GBK");
    return gbk.decode(bytes);
}

} // namespace

QString GbkToText(QByteArrayView bytes) {
    const PairTable& table = Table();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    // Each input byte yields at most one UTF-16 unit (an ASCII byte gives one, a pair gives one),
    // so n units suffice; the unused tail is truncated at the end.
    QString text(n, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    char16_t* const start = out;
    for (qsizetype i = 0; i < n;) {
        const unsigned lead = in[i];
        if (lead < 0x80) {
            *out++ = char16_t(lead);
            ++i;
            continue;
        }
        // Byte 0x80, 0xFF, or a lead in the last position all send the whole input to Qt's
        // decoder.
        if (lead < kFirstLead || lead > kLastLead || i + 1 >= n)
            return WithQtDecoder(bytes);
        const unsigned trail = in[i + 1];
        const char16_t c = trail >= kFirstTrail && trail <= kLastTrail
                               ? table[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)]
                               : kNone;
        if (c == kNone)
            return WithQtDecoder(bytes);
        *out++ = c;
        i += 2;
    }
    text.truncate(out - start);
    return text;
}
