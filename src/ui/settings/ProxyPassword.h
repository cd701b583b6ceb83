#pragma once
// Where the proxy password lives. The desktop's keyring holds it; config.ini
// never gets it written in clear text. A password an older config.ini still
// carries is moved into the keyring on the first start that reaches one, and
// removed from the file only once the keyring confirmed the write. Without a
// keyring that old file password stays where it is (nothing is lost), and a
// newly typed one is kept in memory for the session only.
//
// The settings snapshot is read from config.ini, which has no password once
// it moved, so every read of the settings is followed by
// ApplyStoredProxyPassword. Main thread only.

#include <QString>

// Start-up, after LoadSettings: moves a clear-text password into the
// keyring, or reads the keyring's one, and puts it into the snapshot.
void MigrateProxyPassword();
// The command-line tools, after LoadSettings: the password config.ini still
// holds, otherwise the keyring's, as the ticker reads it at start-up;
// config.ini is left as it is. The keyring is asked only when the proxy is on
// and authenticates.
void LoadProxyPasswordForCommand();
// Puts the password known for this session into the settings snapshot when
// the snapshot has none (after a re-read of config.ini).
void ApplyStoredProxyPassword();

struct TPasswordSaveResult {
    bool InKeyring = false;
    // For the user when the password could not go to the keyring: where it is kept.
    QString Message;
};
// The password typed in the settings dialog. An empty password removes the
// stored one.
TPasswordSaveResult SaveProxyPassword(const QString& password);

// Tests: forgets the password known for this session.
void ForgetSessionProxyPassword();
