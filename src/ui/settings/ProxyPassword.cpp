#include "ui/settings/ProxyPassword.h"

#include "core/log/RunLog.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsStore.h"
#include "platform/SecretStore.h"

#include <optional>

namespace {
const QString kSection = QStringLiteral("LastInfo");
const QString kKey = QString::fromLatin1(kProxyPasswordKey);
// The clear-text password of config.ini that a keyring password replaced
// while the file could not be changed: that copy is stale, not newer.
const QString kReplacedKey = kKey + QStringLiteral("Replaced");

// The password in use this session, once known; it outlives every re-read
// of config.ini, which may still carry an older one.
std::optional<QString>& SessionPassword() {
    static std::optional<QString> password;
    return password;
}

void UseForSession(const QString& password) {
    SessionPassword() = password;
    if (Settings()->ProxyPassword != password)
        SettingsStore().ChangeInMemory([&password](TSettings& s) { s.ProxyPassword = password; });
}

bool FileHasPassword() {
    return SettingsStore().HasKey(kSection, kKey);
}

bool WantsPassword(const TSettings& s) {
    return s.ProxyType != 0 && s.ProxyAuth;
}

bool KeyringAnswered(const SecretResult& r) {
    return r.ok() || r.status == SecretStatus::NotFound;
}

// The keyring's password, when it holds one, for this session.
void ReadKeyringPassword() {
    const SecretResult read = ReadSecretBlocking(kKey);
    if (read.ok())
        UseForSession(read.value);
    else if (!KeyringAnswered(read) && read.status != SecretStatus::NoKeyring)
        WriteLog(QStringLiteral("ProxyPassword could not be read from the keyring: ") + read.message);
}

// A file copy the keyring noted as replaced: the keyring's password is the
// one in use, and the stale copy goes when the file can be written.
bool TakeKeyringOverStaleCopy() {
    const SecretResult current = ReadSecretBlocking(kKey);
    if (!current.ok())
        return false;
    UseForSession(current.value);
    if (SettingsStore().RemoveKey(kSection, kKey))
        DeleteSecretBlocking(kReplacedKey);
    return true;
}

void MoveFilePasswordIntoKeyring(const QString& inFile) {
    const SecretResult replaced = ReadSecretBlocking(kReplacedKey);
    if (!KeyringAnswered(replaced)) {
        // No keyring to move it to: the file keeps it until one can take it.
        UseForSession(inFile);
        return;
    }
    if (replaced.ok() && replaced.value == inFile && TakeKeyringOverStaleCopy())
        return;
    UseForSession(inFile);
    const SecretResult written = WriteSecretBlocking(kKey, inFile);
    if (!written.ok()) {
        WriteLog(QStringLiteral("ProxyPassword stays in config.ini: ") + written.message);
        return;
    }
    if (!SettingsStore().RemoveKey(kSection, kKey))
        WriteLog(QStringLiteral("ProxyPassword is in the keyring but could not be removed from config.ini"));
}

QString KeptInFileMessage(const SecretResult& r) {
    return QStringLiteral("代理密码未能保存到系统密钥环（%1），已以明文保存在 config.ini 中。")
        .arg(r.message.isEmpty() ? QStringLiteral("没有可用的密钥环") : r.message);
}

QString KeptInMemoryMessage(const SecretResult& r) {
    return QStringLiteral("代理密码未能保存到系统密钥环（%1），也未能写入 config.ini；"
                          "本次运行期间使用新密码，下次启动需要重新输入。")
        .arg(r.message.isEmpty() ? QStringLiteral("没有可用的密钥环") : r.message);
}

TPasswordSaveResult ForgetPassword() {
    const SecretResult r = DeleteSecretBlocking(kKey);
    if (FileHasPassword() && !SettingsStore().RemoveKey(kSection, kKey))
        return {r.ok(), QStringLiteral("config.ini 中的代理密码未能删除。")};
    return {r.ok(), QString()};
}

// The keyring took the new password; a clear-text copy of an older one must
// not come back at the next start.
TPasswordSaveResult DropReplacedCopy(const QString& oldInFile) {
    if (SettingsStore().RemoveKey(kSection, kKey))
        return {true, QString()};
    if (WriteSecretBlocking(kReplacedKey, oldInFile).ok())
        return {true,
                QStringLiteral(
                    "config.ini 中旧的代理密码未能删除，下次启动时再删除；新密码已保存在系统密钥环中。")};
    return {true, QStringLiteral("config.ini 中旧的代理密码未能删除，下次启动可能会使用旧密码。")};
}
} // namespace

void MigrateProxyPassword() {
    const TSettings& s = *Settings();
    const QString inFile = FileHasPassword() ? s.ProxyPassword : QString();
    // A keyring may block for seconds; it is asked only when the proxy needs a password.
    if (!WantsPassword(s)) {
        if (!inFile.isEmpty())
            SessionPassword() = inFile;
        return;
    }
    if (inFile.isEmpty())
        ReadKeyringPassword();
    else
        MoveFilePasswordIntoKeyring(inFile);
}

void LoadProxyPasswordForCommand() {
    const TSettings& s = *Settings();
    // Asking a keyring (which may want unlocking) is worth it only when the proxy needs a password.
    if (!WantsPassword(s) || !s.ProxyPassword.isEmpty())
        return;
    ReadKeyringPassword();
}

void ApplyStoredProxyPassword() {
    if (SessionPassword())
        UseForSession(*SessionPassword());
    else
        LoadProxyPasswordForCommand(); // the proxy may want a password only from now on
}

TPasswordSaveResult SaveProxyPassword(const QString& password) {
    const QString oldInFile = FileHasPassword() ? SettingsStore().Value(kSection, kKey) : QString();
    UseForSession(password);
    if (password.isEmpty())
        return ForgetPassword();
    const SecretResult r = WriteSecretBlocking(kKey, password);
    if (!r.ok()) {
        // Nothing is lost: without a working keyring config.ini keeps it.
        if (SettingsStore().SetValue(kSection, kKey, password))
            return {false, KeptInFileMessage(r)};
        return {false, KeptInMemoryMessage(r)};
    }
    if (oldInFile.isEmpty())
        return {true, QString()};
    return DropReplacedCopy(oldInFile);
}

void ForgetSessionProxyPassword() {
    SessionPassword().reset();
}
