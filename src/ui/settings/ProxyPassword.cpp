#include "ui/settings/ProxyPassword.h"

#include "core/log/RunLog.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "platform/SecretStore.h"

namespace {
const QString kSection = QStringLiteral("LastInfo");
const QString kKey = QString::fromLatin1(kProxyPasswordKey);

// The password of this session, whichever place it came from.
QString& SessionPassword() {
    static QString password;
    return password;
}

void PutIntoSnapshot(const QString& password) {
    TSettings s = *Settings();
    if (s.ProxyPassword == password)
        return;
    s.ProxyPassword = password;
    SetSettings(s);
}

bool FileHasPassword() {
    return SettingsStore().HasKey(kSection, kKey);
}

// The keyring's password, when it holds one, for this session.
void ReadKeyringPassword() {
    const SecretResult read = ReadSecretBlocking(kKey);
    if (read.ok()) {
        SessionPassword() = read.value;
        PutIntoSnapshot(read.value);
    } else if (read.status != SecretStatus::NotFound && read.status != SecretStatus::NoKeyring) {
        WriteLog(QStringLiteral("ProxyPassword could not be read from the keyring: ") + read.message);
    }
}

QString KeptInMemoryMessage(const SecretResult& r) {
    return QStringLiteral(
               "代理密码未能保存到系统密钥环（%1），本次运行期间保留在内存中，下次启动需要重新输入。")
        .arg(r.message.isEmpty() ? QStringLiteral("没有可用的密钥环") : r.message);
}
} // namespace

void MigrateProxyPassword() {
    const QString inFile = Settings()->ProxyPassword;
    if (!inFile.isEmpty() && FileHasPassword()) {
        SessionPassword() = inFile;
        const SecretResult written = WriteSecretBlocking(kKey, inFile);
        if (!written.ok()) {
            // The file keeps it until a keyring can take it.
            WriteLog(QStringLiteral("ProxyPassword stays in config.ini: ") + written.message);
            return;
        }
        if (!SettingsStore().RemoveKey(kSection, kKey))
            WriteLog(
                QStringLiteral("ProxyPassword is in the keyring but could not be removed from config.ini"));
        return;
    }
    ReadKeyringPassword();
}

void LoadProxyPasswordForCommand() {
    const TSettings& s = *Settings();
    // Asking a keyring (which may want unlocking) is worth it only when the proxy needs a password.
    if (s.ProxyType == 0 || !s.ProxyAuth || !s.ProxyPassword.isEmpty())
        return;
    ReadKeyringPassword();
}

void ApplyStoredProxyPassword() {
    if (Settings()->ProxyPassword.isEmpty() && !SessionPassword().isEmpty())
        PutIntoSnapshot(SessionPassword());
}

TPasswordSaveResult SaveProxyPassword(const QString& password) {
    SessionPassword() = password;
    PutIntoSnapshot(password);
    const SecretResult r =
        password.isEmpty() ? DeleteSecretBlocking(kKey) : WriteSecretBlocking(kKey, password);
    if (!r.ok()) {
        if (password.isEmpty())
            SettingsStore().RemoveKey(kSection, kKey);
        return {false, password.isEmpty() ? QString() : KeptInMemoryMessage(r)};
    }
    // A clear-text copy from before the keyring was reachable goes now.
    if (FileHasPassword() && !SettingsStore().RemoveKey(kSection, kKey))
        return {true, QStringLiteral("config.ini 中旧的代理密码未能删除。")};
    return {true, QString()};
}

void ForgetSessionProxyPassword() {
    SessionPassword().clear();
}
