#include "App/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

#include "Database/DatabaseManager.h"

namespace quillory {

namespace {

constexpr int kAnswerMs = 2000;
// A socket's path must fit in sockaddr_un (108 bytes on Linux, with its terminating zero).
constexpr qsizetype kLongestSocketPath = 107;

// Where the first start listens: beside the library, so a start with another temporary folder finds
// it too; in the temporary folder when that path is too long for a socket.
QStringList serverNames(const QString& libraryFolder) {
    const QString folder = QDir(libraryFolder).absolutePath();
    QStringList names;
    const QString beside = folder + QStringLiteral("/.quillory.socket");
    if (beside.toLocal8Bit().size() <= kLongestSocketPath) names.append(beside);
    names.append(QStringLiteral("quillory-") +
                 QString::fromLatin1(
                     QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)));
    return names;
}

// The folder the library file really lies in: another environment's data folder may reach the same
// file through a link (to the file or to a folder on the way), and the lock must be the same one.
QString homeOfLibrary(const QString& libraryFolder) {
    const QFileInfo file(DatabaseManager::databasePathIn(libraryFolder));
    if (file.exists()) return file.canonicalPath();
    const QString folder = QFileInfo(libraryFolder).canonicalFilePath();
    return folder.isEmpty() ? QDir(libraryFolder).absolutePath() : folder;
}

// Whether a running start answered and was asked to come forward.
bool askForward(const QStringList& names) {
    for (const QString& name : names) {
        QLocalSocket running;
        running.connectToServer(name);
        if (!running.waitForConnected(kAnswerMs)) continue;
        running.write("raise\n");
        running.waitForBytesWritten(kAnswerMs);
        running.disconnectFromServer();
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString& folderAsNamed,
                                                      const std::function<void()>& unanswered) {
    QDir().mkpath(folderAsNamed);
    const QString libraryFolder = homeOfLibrary(folderAsNamed);
    const QStringList names = serverNames(libraryFolder);
    auto lock = std::make_unique<QLockFile>(QDir(libraryFolder).filePath(QStringLiteral(".quillory.lock")));
    // Held as long as its process lives: a start that crashed leaves a lock the next one takes over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            if (!askForward(names) && unanswered) unanswered();
            return nullptr;
        }
        // A folder that cannot be written: only the socket guards it, and the library says what it
        // can and cannot store.
        lock.reset();
        if (askForward(names)) return nullptr;
    }
    std::unique_ptr<SingleInstance> held(new SingleInstance);
    held->lock_ = std::move(lock);
    held->server_.setSocketOptions(QLocalServer::UserAccessOption);
    for (const QString& name : names) {
        // Nobody holds the library: a socket left by a start that crashed is in the way.
        QLocalServer::removeServer(name);
        // Should listening fail everywhere, the start goes on: only the way forward is lost.
        if (held->server_.listen(name)) break;
    }
    connect(&held->server_, &QLocalServer::newConnection, held.get(), [self = held.get()] {
        while (QLocalSocket* asking = self->server_.nextPendingConnection()) {
            connect(asking, &QLocalSocket::disconnected, asking, &QObject::deleteLater);
            Q_EMIT self->broughtForward();
        }
    });
    return held;
}

}  // namespace quillory

#include "moc_SingleInstance.cpp"
