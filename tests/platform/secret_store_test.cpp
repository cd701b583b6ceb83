/*
 * Checks the secret store on a desktop where no keyring can be reached, where every call must
 * answer NoKeyring. The fixture skips when SecretServiceReachable is true, and otherwise turns on
 * QStandardPaths test mode, so the writable locations searched for a leaked password are test
 * folders rather than the user's own; it turns test mode off again afterwards. The tests cover the
 * blocking calls, each with a 3000 ms limit, and the callback forms, including a callback whose
 * context object is destroyed before the answer comes.
 */
#include "platform/SecretServiceProbe.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kTestKey = QStringLiteral("ProxyPassword-test");
// The sentinel is distinctive text, so finding it in a file points to the password having been
// written there.
const QString kSentinel = QStringLiteral("pw-8c1f5e-never-on-disk");

// These tests are about a desktop without a keyring; on one that has a
// keyring they would store a real secret, so they step aside there.
class SecretStoreWithoutKeyring : public testing::Test {
protected:
    void SetUp() override {
        if (SecretServiceReachable())
            GTEST_SKIP() << "a keyring is running on this desktop";
        QStandardPaths::setTestModeEnabled(true);
    }
    void TearDown() override { QStandardPaths::setTestModeEnabled(false); }
};

bool AnyFileUnderContains(const QString& folder, const QByteArray& text) {
    // An empty name means writableLocation found no folder, which counts as no match; otherwise
    // every file in all subfolders, hidden ones included, is read whole and searched for the
    // bytes.
    if (folder.isEmpty())
        return false;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            return true;
    }
    return false;
}

} // namespace

TEST_F(SecretStoreWithoutKeyring, BlockingCallsSayThereIsNoKeyring) {
    const SecretResult written = WriteSecretBlocking(kTestKey, kSentinel, 3000);
    EXPECT_EQ(written.status, SecretStatus::NoKeyring);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.message.contains(QStringLiteral("not saved"))) << written.message.toStdString();

    const SecretResult read = ReadSecretBlocking(kTestKey, 3000);
    EXPECT_EQ(read.status, SecretStatus::NoKeyring);
    EXPECT_TRUE(read.value.isEmpty());
    EXPECT_FALSE(read.message.isEmpty());

    EXPECT_EQ(DeleteSecretBlocking(kTestKey, 3000).status, SecretStatus::NoKeyring);
}

// No plain-text fallback: the password reaches no settings or data file.
TEST_F(SecretStoreWithoutKeyring, PasswordIsNotWrittenAnywhere) {
    ASSERT_EQ(WriteSecretBlocking(kTestKey, kSentinel, 3000).status, SecretStatus::NoKeyring);
    for (auto location : {QStandardPaths::GenericConfigLocation, QStandardPaths::ConfigLocation,
                          QStandardPaths::AppDataLocation, QStandardPaths::GenericDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        EXPECT_FALSE(AnyFileUnderContains(folder, kSentinel.toUtf8())) << folder.toStdString();
    }
}

TEST_F(SecretStoreWithoutKeyring, CallbackBringsTheSameAnswer) {
    QObject context;
    std::optional<SecretResult> answer;
    QEventLoop loop;
    WriteSecret(kTestKey, kSentinel, &context, [&](const SecretResult& result) {
        answer = result;
        loop.quit();
    });
    // The callback may already have run inside WriteSecret, so the loop is entered only while
    // there is no answer; the timer ends the loop after 3000 ms, leaving answer empty so the
    // assertion fails.
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    if (!answer)
        loop.exec();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, SecretStatus::NoKeyring);
}

// The dialog that asked may be gone before the keyring answers.
TEST_F(SecretStoreWithoutKeyring, NoCallbackAfterItsContextIsGone) {
    bool called = false;
    {
        // The context is destroyed at the closing brace, while the read it asked for may still be
        // pending.
        QObject context;
        ReadSecret(kTestKey, &context, [&](const SecretResult&) { called = true; });
    }
    // Let the job finish.
    const SecretResult after = ReadSecretBlocking(kTestKey, 3000);
    EXPECT_EQ(after.status, SecretStatus::NoKeyring);
    // Delivers queued events, so a callback still queued for the destroyed context would run here
    // and set called.
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}
