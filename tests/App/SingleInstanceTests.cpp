#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "App/SingleInstance.h"
#include "Database/DatabaseManager.h"

using namespace quillory;

namespace {

// Every file under `folder` with a hash of its bytes.
QMap<QString, QByteArray> contents(const QString& folder) {
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            found.insert(file.fileName(), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return found;
}

}  // namespace

TEST(SingleInstance, ASecondStartOnTheLibraryBringsTheFirstForwardAndChangesNothing) {
    QTemporaryDir library, other;
    QFile book(library.filePath(QStringLiteral("Quillory.sqlite")));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.write("stored text");
    book.close();
    const auto first = SingleInstance::claim(library.path());
    ASSERT_TRUE(first);
    QSignalSpy forward(first.get(), &SingleInstance::broughtForward);
    const auto before = contents(library.path());

    EXPECT_FALSE(SingleInstance::claim(library.path()));
    EXPECT_TRUE(forward.wait());
    EXPECT_EQ(contents(library.path()), before);
    // Another library is another application's.
    EXPECT_TRUE(SingleInstance::claim(other.path()));
}

// A library file reached by another path (a link to the file or to its folder, as another
// environment's data folder may hold) is the same library.
TEST(SingleInstance, TheLibraryReachedByALinkIsKeptOutToo) {
    QTemporaryDir library, links;
    QFile book(DatabaseManager::databasePathIn(library.path()));
    ASSERT_TRUE(book.open(QIODevice::WriteOnly));
    book.close();
    const QString linkedFile = links.filePath(QStringLiteral("file"));
    const QString linkedFolder = links.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(linkedFile));
    ASSERT_TRUE(book.link(DatabaseManager::databasePathIn(linkedFile)));
    ASSERT_TRUE(QFile::link(library.path(), linkedFolder));
    const auto first = SingleInstance::claim(library.path());
    ASSERT_TRUE(first);

    for (const QString& other : {linkedFile, linkedFolder})
        EXPECT_FALSE(SingleInstance::claim(other)) << other.toStdString();
}

// The first start listens in its own temporary folder when the library's path is too long for a
// socket beside it; a start from another temporary folder cannot ask it, and says so.
TEST(SingleInstance, AStartThatCannotReachTheFirstSaysWhy) {
    QTemporaryDir home, otherTemp;
    const QString library = home.filePath(QString(120, u'l'));
    const auto first = SingleInstance::claim(library);
    ASSERT_TRUE(first);
    int told = 0;
    EXPECT_FALSE(SingleInstance::claim(library, [&] { ++told; }));
    EXPECT_EQ(told, 0);  // it answered

    qputenv("TMPDIR", otherTemp.path().toLocal8Bit());
    EXPECT_FALSE(SingleInstance::claim(library, [&] { ++told; }));
    EXPECT_EQ(told, 1);
}

TEST(SingleInstance, TheLibraryIsFreeOnceTheFirstEnds) {
    QTemporaryDir library;
    SingleInstance::claim(library.path()).reset();
    EXPECT_TRUE(SingleInstance::claim(library.path()));
}

// Another start of the program, with a temporary folder and runtime folder of its own, on the same
// library: kept out, and the first window comes forward.
TEST(SingleInstance, AStartFromAnotherEnvironmentIsKeptOutToo) {
    if (const QString library = qEnvironmentVariable("QUILLORY_SECOND_START"); !library.isEmpty()) {
        EXPECT_FALSE(SingleInstance::claim(library));  // the second start, in its own process
        return;
    }
    QTemporaryDir library, otherTemp;
    const auto first = SingleInstance::claim(library.path());
    ASSERT_TRUE(first);
    QSignalSpy forward(first.get(), &SingleInstance::broughtForward);

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherTemp.path());
    environment.insert(QStringLiteral("QUILLORY_SECOND_START"), library.path());
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstance.AStartFromAnotherEnvironmentIsKeptOutToo")});
    // The first keeps answering while the second asks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 120000));
    const QString output = QString::fromLocal8Bit(second.readAll());
    EXPECT_TRUE(second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0 &&
                output.contains(QStringLiteral("[  PASSED  ] 1 test")))
        << output.toStdString();
    EXPECT_EQ(forward.size(), 1);
}
