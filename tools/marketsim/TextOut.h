#pragma once
// Appending numbers and text to a reply buffer. Replies are built as bytes
// without passing through QString, which keeps a quote cycle of thousands of
// securities cheap.

#include <QByteArray>
#include <QString>
#include <string>

namespace marketsim {

// The value rounded half away from zero to `decimals` places, with exactly that many decimals.
void AppendFixed(std::string& out, double value, int decimals);
void AppendInt(std::string& out, long long value);
inline void Append(std::string& out, const QByteArray& bytes) {
    out.append(bytes.constData(), bytes.size());
}
inline void Append(std::string& out, const QString& latin) {
    Append(out, latin.toLatin1());
}
// The text as the contents of a JSON string (no surrounding quotes).
void AppendJsonEscaped(std::string& out, const QByteArray& utf8);

inline QByteArray ToBytes(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace marketsim
