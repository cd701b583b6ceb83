#pragma once
// Where the proxy password lives. The desktop's keyring holds it. A password
// config.ini carries in clear text (an older version's, or one typed while
// no keyring worked) is moved into the keyring on the first start with an
// authenticating proxy that reaches one, and removed from the file only once
// the keyring confirmed the write. Nothing is lost: without a working keyring
// (none, locked, refusing, silent) a typed password is kept in config.ini and
// the user is told so. An old password never comes back: the password of the
// session outlives every re-read of config.ini, and a clear-text copy that
// could not be removed after the keyring took a newer one is noted in the
// keyring as replaced, so the next start takes the keyring's.
//
// The keyring is asked only when the proxy authenticates: it may block for
// seconds. Every read of the settings is followed by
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
// Puts the password of this session into the settings snapshot (after a
// re-read of config.ini); without one, reads the keyring's when the proxy
// now authenticates.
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
