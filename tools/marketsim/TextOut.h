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

// Writes ","-separated fields.
class CsvFields {
public:
    explicit CsvFields(std::string& out) : FOut(out) {}
    CsvFields& sep() {
        if (FCount++ > 0)
            FOut.push_back(',');
        return *this;
    }
    CsvFields& text(const char* t) {
        sep();
        FOut.append(t);
        return *this;
    }
    CsvFields& bytes(const QByteArray& b) {
        sep();
        Append(FOut, b);
        return *this;
    }
    CsvFields& fixed(double v, int dp) {
        sep();
        AppendFixed(FOut, v, dp);
        return *this;
    }
    CsvFields& percent(double v) {
        fixed(v, 2);
        FOut.push_back('%');
        return *this;
    }
    CsvFields& integer(long long v) {
        sep();
        AppendInt(FOut, v);
        return *this;
    }
    std::string& raw() { return FOut; }

private:
    std::string& FOut;
    int FCount = 0;
};

} // namespace marketsim
