#pragma once
// The fuzzer's bytes in the forms the parsers take.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

inline QByteArray FuzzBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Replies reach the parsers as text decoded from UTF-8 (invalid bytes
// become replacement characters, as on the fetch path).
inline QString FuzzText(const uint8_t* data, size_t size) {
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}
