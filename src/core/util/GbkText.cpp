#include "core/util/GbkText.h"

#include <QStringDecoder>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLastLead = 0xFE;
constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFE;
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
    static const std::unique_ptr<PairTable> table = BuildTable();
    return *table;
}

QString WithQtDecoder(QByteArrayView bytes) {
    QStringDecoder gbk("GBK");
    return gbk.decode(bytes);
}

} // namespace

namespace {

// Where the next byte with the high bit set is, from `from`; n when none.
// Eight bytes at a time: the replies are ASCII but for the names.
qsizetype NextHighByte(const unsigned char* in, qsizetype from, qsizetype n) {
    qsizetype i = from;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, in + i, sizeof word);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < n && in[i] < 0x80)
        ++i;
    return i;
}

} // namespace

QString GbkToText(QByteArrayView bytes) {
    const PairTable& table = Table();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n;) {
        // ASCII runs go through Qt's own widening, which is vectorised.
        const qsizetype high = NextHighByte(in, i, n);
        if (high > i)
            text.append(QLatin1StringView(bytes.data() + i, high - i));
        i = high;
        if (i >= n)
            break;
        const unsigned lead = in[i];
        if (lead < kFirstLead || lead > kLastLead || i + 1 >= n)
            return WithQtDecoder(bytes);
        const unsigned trail = in[i + 1];
        const char16_t c = trail >= kFirstTrail && trail <= kLastTrail
                               ? table[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)]
                               : kNone;
        if (c == kNone)
            return WithQtDecoder(bytes);
        text.append(QChar(c));
        i += 2;
    }
    return text;
}
