#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include "Database/Database.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/Motion.h"

namespace {

// The tests of one program share a process (a process start costs more than most tests), so each
// test begins from the preferences and environment the process began with.
class FreshStart : public ::testing::EmptyTestEventListener {
  public:
    FreshStart() : environment_(QProcessEnvironment::systemEnvironment()) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quillory"),
                  QStringLiteral("Quillory"))
            .clear();
        const QProcessEnvironment now = QProcessEnvironment::systemEnvironment();
        for (const QString& key : now.keys())
            if (!environment_.contains(key)) qunsetenv(key.toLocal8Bit().constData());
        for (const QString& key : environment_.keys())
            if (now.value(key) != environment_.value(key) || !now.contains(key))
                qputenv(key.toLocal8Bit().constData(), environment_.value(key).toLocal8Bit());
        quillory::Motion::setReduced(true);
    }

  private:
    QProcessEnvironment environment_;
};

}  // namespace

// Every test process gets fresh HOME and XDG folders and an offscreen display.
int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/quillory-test-XXXXXX"));
    home.setAutoRemove(true);
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Never reach the developer's own keyring; the real-keyring test brings a private bus.
    if (qEnvironmentVariableIsEmpty("QUILLORY_REAL_KEYCHAIN")) qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    quillory::Database::setDurableWritesForTesting(false);
    // Changes apply at once unless a test drives the motion clock itself.
    quillory::Motion::setReduced(true);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillory"));
    QApplication::setOrganizationName(QStringLiteral("Quillory"));
    // Widgets built without the application behave as in it.
    quillory::installInputRules();
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStart);
    return RUN_ALL_TESTS();
}
