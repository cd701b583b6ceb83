/*
 * Wraps qtkeychain jobs that read, write and delete secrets, in asynchronous and blocking forms.
 * Each operation builds a self-deleting job with the plain-text fallback turned off, starts it,
 * and on finished turns the job's error into a SecretResult through Classify. The blocking forms
 * run the same asynchronous path inside a local event loop that a timer ends, so a keyring that
 * never answers yields TimedOut. An OtherError is checked against the session bus to tell a
 * missing keyring from a refusal.
 */
#include "platform/SecretStore.h"

#include "platform/SecretServiceProbe.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace {

enum class Operation { Read, Write, Delete };

QString NoKeyringMessage(Operation operation) {
    if (operation == Operation::Write)
        return QStringLiteral("no keyring is available on this desktop; the password was not saved");
    return QStringLiteral("no keyring is available on this desktop");
}

// qtkeychain reports a missing keyring daemon on Linux as a bare "unknown
// error"; the session bus tells whether there was any keyring to talk to.
bool MeansNoKeyring(QKeychain::Error error) {
    switch (error) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return true;
    case QKeychain::OtherError:
        // The bus probe runs only for this error and makes blocking calls of its own.
        return !SecretServiceReachable();
    default:
        return false;
    }
}

SecretResult Classify(QKeychain::Job* job, Operation operation) {
    const QKeychain::Error error = job->error();
    if (error == QKeychain::NoError) {
        auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job);
        // Only a read job carries a value; write and delete jobs give an empty one.
        return {SecretStatus::Ok, read ? read->textData() : QString(), {}};
    }
    if (error == QKeychain::EntryNotFound) {
        // Deleting an absent key already leaves the keyring as asked, so it counts as Ok.
        if (operation == Operation::Delete)
            return {SecretStatus::Ok, {}, {}};
        return {SecretStatus::NotFound, {}, QStringLiteral("no password is stored")};
    }
    if (MeansNoKeyring(error))
        return {SecretStatus::NoKeyring, {}, NoKeyringMessage(operation)};
    return {SecretStatus::Failed, {}, QStringLiteral("the keyring refused: %1").arg(job->errorString())};
}

template <typename JobType> JobType* MakeJob(const QString& key) {
    auto* job = new JobType(QString::fromLatin1(kSecretService));
    job->setKey(key);
    // Never fall back to a plain-text file.
    job->setInsecureFallback(false);
    // The job deletes itself once finished, so nothing here keeps or frees it.
    job->setAutoDelete(true);
    return job;
}

QKeychain::Job* MakeJob(Operation operation, const QString& key, const QString& value) {
    switch (operation) {
    case Operation::Read:
        return MakeJob<QKeychain::ReadPasswordJob>(key);
    case Operation::Write: {
        auto* job = MakeJob<QKeychain::WritePasswordJob>(key);
        job->setTextData(value);
        return job;
    }
    case Operation::Delete:
        break;
    }
    // Delete breaks out of the switch to here, so a job is returned on every path.
    return MakeJob<QKeychain::DeletePasswordJob>(key);
}

void RunAsync(Operation operation, const QString& key, const QString& value, QObject* context,
              SecretCallback done) {
    QKeychain::Job* job = MakeJob(operation, key, value);
    // With context as receiver, the callback never runs once context is destroyed.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [operation, done = std::move(done)](QKeychain::Job* finished) {
                         if (done)
                             done(Classify(finished, operation));
                     });
    job->start();
}

SecretResult RunBlocking(Operation operation, const QString& key, const QString& value, int timeoutMs) {
    // Starts as TimedOut so that, when the timer ends the loop first, that is the result returned.
    SecretResult result{SecretStatus::TimedOut, {}, QStringLiteral("the keyring did not answer in time")};
    bool finished = false;
    QEventLoop loop;
    // The lambda captures locals by reference; the loop is its context, so when the loop is
    // destroyed on return a late answer cannot reach them.
    RunAsync(operation, key, value, &loop, [&](const SecretResult& answer) {
        result = answer;
        finished = true;
        loop.quit();
    });
    // When the callback already ran during start, its quit came before exec, so the loop is
    // skipped rather than left waiting for the timer.
    if (!finished) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        // User input is excluded so the dialog waiting here takes no clicks or keys meanwhile.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return result;
}

} // namespace

void ReadSecret(const QString& key, QObject* context, SecretCallback done) {
    RunAsync(Operation::Read, key, {}, context, std::move(done));
}

void WriteSecret(const QString& key, const QString& value, QObject* context, SecretCallback done) {
    RunAsync(Operation::Write, key, value, context, std::move(done));
}

void DeleteSecret(const QString& key, QObject* context, SecretCallback done) {
    RunAsync(Operation::Delete, key, {}, context, std::move(done));
}

SecretResult ReadSecretBlocking(const QString& key, int timeoutMs) {
    return RunBlocking(Operation::Read, key, {}, timeoutMs);
}

SecretResult WriteSecretBlocking(const QString& key, const QString& value, int timeoutMs) {
    return RunBlocking(Operation::Write, key, value, timeoutMs);
}

SecretResult DeleteSecretBlocking(const QString& key, int timeoutMs) {
    return RunBlocking(Operation::Delete, key, {}, timeoutMs);
}
