#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "App/SingleInstance.h"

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

TEST(SingleInstance, TheLibraryIsFreeOnceTheFirstEnds) {
    QTemporaryDir library;
    SingleInstance::claim(library.path()).reset();
    EXPECT_TRUE(SingleInstance::claim(library.path()));
}
