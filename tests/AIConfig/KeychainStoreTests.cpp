#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>
#include <QTest>

#include "Platform/KeychainStore.h"
#include "Services/AI/AIConfiguration.h"

using namespace quillory;
using namespace std::chrono_literals;

TEST(KeychainReal, StoreReadBackAndDelete) {
    if (qEnvironmentVariable("QUILLORY_REAL_KEYCHAIN") != u"1")
        GTEST_SKIP() << "runs only inside tests/AIConfig/real-keychain.sh";
    QtKeychainStore store;
    const QString service = QStringLiteral("com.quillory.gemini");
    const QString account = QStringLiteral("api-key");
    EXPECT_FALSE(store.read(service, account).value.has_value());

    const QString key = QStringLiteral("AIza-ünïcødé-✓");
    ASSERT_TRUE(store.write(service, account, key).ok());
    auto back = store.read(service, account);
    ASSERT_TRUE(back.ok()) << back.error.toStdString();
    EXPECT_EQ(back.value, key);
    QObject context;
    std::optional<KeychainReadResult> later;
    store.readLater(service, account, &context, [&](const KeychainReadResult& answer) { later = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.has_value(); }, 10000));
    EXPECT_EQ(later->value, key);
    // Writing again replaces the item; other services stay apart.
    ASSERT_TRUE(store.write(service, account, QStringLiteral("second")).ok());
    EXPECT_EQ(store.read(service, account).value, QStringLiteral("second"));
    EXPECT_FALSE(store.read(QStringLiteral("com.quillory.openai"), account).value.has_value());

    ASSERT_TRUE(store.remove(service, account).ok());
    back = store.read(service, account);
    EXPECT_TRUE(back.ok());
    EXPECT_FALSE(back.value.has_value());
    EXPECT_TRUE(store.remove(service, account).ok());
}

namespace {

// True when some file under `folder` holds `needle`: a secret must never land in the clear.
bool anyFileContains(const QString& folder, const QByteArray& needle) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle)) return true;
    }
    return false;
}

}  // namespace

TEST(QtKeychainStore, WithoutSessionBusEveryCallFailsAndNothingIsStoredInTheClear) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/quillory-bus");
    qunsetenv("DISPLAY");
    QtKeychainStore store(2s);
    const QString service = QStringLiteral("com.quillory.anthropic");
    const QString account = QStringLiteral("api-key");

    const KeychainStatus written = store.write(service, account, QStringLiteral("sk-ant-secret-123"));
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.error.contains(QStringLiteral("sk-ant-secret-123")));
    const KeychainReadResult read = store.read(service, account);
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(read.value.has_value());
    EXPECT_FALSE(store.remove(service, account).ok());
    EXPECT_FALSE(anyFileContains(QDir::homePath(), "sk-ant-secret-123"));
}

TEST(QtKeychainStore, ABusThatNeverAnswersCostsOneBoundedWait) {
    QTemporaryDir dir;
    QLocalServer silent;  // accepts connections and never says a word
    ASSERT_TRUE(silent.listen(dir.filePath(QStringLiteral("bus"))));
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + silent.fullServerName().toUtf8());
    QtKeychainStore store(300ms);

    QElapsedTimer clock;
    clock.start();
    const KeychainReadResult first =
        store.read(QStringLiteral("com.quillory.gemini"), QStringLiteral("api-key"));
    EXPECT_FALSE(first.ok());
    EXPECT_LT(clock.elapsed(), 4000);
    // The late job still holds the keyring's queue: later calls fail at once instead of queueing.
    clock.restart();
    EXPECT_EQ(
        store.write(QStringLiteral("com.quillory.gemini"), QStringLiteral("api-key"), QStringLiteral("k"))
            .error,
        first.error);
    EXPECT_LT(clock.elapsed(), 200);
}

TEST(KeychainReal, EnvironmentKeyMovesIntoTheKeyringAndStaysThere) {
    if (qEnvironmentVariable("QUILLORY_REAL_KEYCHAIN") != u"1")
        GTEST_SKIP() << "runs only inside tests/AIConfig/real-keychain.sh";
    for (const char* variable : {"GEMINI_API_KEY", "ANTHROPIC_API_KEY", "OPENAI_API_KEY", "DEEPSEEK_API_KEY"})
        qunsetenv(variable);
    const auto store = std::make_shared<QtKeychainStore>();
    qputenv("OPENAI_API_KEY", "sk-from-env");
    EXPECT_EQ(AIConfiguration(store).openaiAPIKey(), QStringLiteral("sk-from-env"));
    qunsetenv("OPENAI_API_KEY");
    AIConfiguration next(store);
    EXPECT_EQ(next.openaiAPIKey(), QStringLiteral("sk-from-env"));
    EXPECT_TRUE(next.lastKeyError().isEmpty());
    EXPECT_TRUE(next.deleteOpenAIKey());
    EXPECT_TRUE(AIConfiguration(store).openaiAPIKey().isEmpty());
}
