/*
 * Each contact value is read from the settings section "About", with a built-in default; the mail
 * subject is fixed.
 */
#include "ui/ticker/MakerInfo.h"

#include "core/settings/SettingsStore.h"

namespace {
QString AboutValue(const char* key, const QString& def) {
    const QString value = SettingsStore().Value(QStringLiteral("About"), QString::fromLatin1(key), def);
    // A key that is present but empty also gives the default, so blanking a key cannot clear the
    // value.
    return value.isEmpty() ? def : value;
}
} // namespace

QString MakerHomePage() {
    return AboutValue("HomePage", QStringLiteral("https://vantelo.example.org/"));
}

QString MakerEmail() {
    return AboutValue("Email", QStringLiteral("support@vantelo.example.org"));
}

QString MakerSupportGroup() {
    return AboutValue("SupportGroup", QStringLiteral("Vantelo 用户支持群（见官网）"));
}

QString MakerMailSubject() {
    return QStringLiteral("Vantelo 用户反馈");
}
