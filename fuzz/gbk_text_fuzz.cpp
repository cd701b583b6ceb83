// The fast GBK decoder of the quote replies must give exactly what Qt's
// own GBK decoder gives, for any bytes.
#include "FuzzInput.h"
#include "core/util/GbkText.h"

#include <QStringDecoder>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    QStringDecoder qt("GBK");
    if (!qt.isValid())
        return 0;
    const QString expected = qt.decode(bytes);
    if (GbkToText(bytes) != expected)
        std::abort();
    return 0;
}
