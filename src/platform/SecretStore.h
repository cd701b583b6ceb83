#pragma once
// Secrets (the proxy password) in the desktop's keyring. Where no keyring can
// be reached nothing is stored here and the result says so. The caller
// decides what happens then: the proxy password (ui/settings/ProxyPassword)
// keeps a password config.ini still holds where it is until a keyring takes
// it, and keeps a newly typed one in memory for the session, telling the user.

#include <QString>
#include <functional>

class QObject;

inline constexpr const char* kSecretService = "Tickerly";
inline constexpr const char* kProxyPasswordKey = "ProxyPassword";
// How long the blocking calls wait for a keyring that does not answer.
inline constexpr int kSecretWaitMs = 5000;

enum class SecretStatus {
    Ok,        // done; for a read, value holds the secret
    NotFound,  // a read of a key the keyring does not hold
    NoKeyring, // no keyring on this desktop: nothing was read or stored
    Failed,    // the keyring refused (locked, access denied, ...)
    TimedOut,  // no answer in time; the request may still complete later
};

struct SecretResult {
    SecretStatus status = SecretStatus::Failed;
    QString value;
    QString message; // for the user, when status is not Ok

    bool ok() const { return status == SecretStatus::Ok; }
};

using SecretCallback = std::function<void(const SecretResult&)>;

// Asynchronous: done runs on context's thread once the keyring answered,
// and not at all when context is gone by then. Need a running event loop.
void ReadSecret(const QString& key, QObject* context, SecretCallback done);
void WriteSecret(const QString& key, const QString& value, QObject* context, SecretCallback done);
// Deleting a key that is not there is Ok.
void DeleteSecret(const QString& key, QObject* context, SecretCallback done);

// Blocking, for dialogs: waits in a local event loop that takes no user
// input, at most timeoutMs. Not for a hot path.
SecretResult ReadSecretBlocking(const QString& key, int timeoutMs = kSecretWaitMs);
SecretResult WriteSecretBlocking(const QString& key, const QString& value, int timeoutMs = kSecretWaitMs);
SecretResult DeleteSecretBlocking(const QString& key, int timeoutMs = kSecretWaitMs);
