// The JSON reader of the quote services: callback unwrapping, the
// normalising of upper-cased replies, and the lookups on what it parsed.
#include "FuzzInput.h"
#include "core/quote/JsonReader.h"

#include <QJsonArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = FuzzText(data, size);
    const QString unwrapped = UnwrapCallback(text);
    if (unwrapped != CallbackContent(text))
        std::abort(); // the view and the copy must agree
    // Normalising touches only the literals and escape letters: the length stays.
    if (NormalizeJsonText(text).size() != text.size())
        std::abort();
    for (const QJsonDocument& doc : {ParseJsonReply(unwrapped), ParseUpperCasedJsonReply(unwrapped)}) {
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            (void)JsonText(JsonMember(object, it.key()));
            double x = it.value().toDouble();
            QString shown;
            (void)FewDecimalsText(x, shown, 2, u"%");
        }
        for (const QJsonValue& v : doc.array())
            (void)JsonText(JsonMember(v, u"data"));
    }
    return 0;
}
