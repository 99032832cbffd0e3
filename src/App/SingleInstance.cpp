#include "App/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

namespace quillory {

namespace {

constexpr int kAnswerMs = 2000;

QString serverName(const QString& libraryFolder) {
    const QByteArray path = QDir(libraryFolder).absolutePath().toUtf8();
    return QStringLiteral("quillory-") +
           QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha1).toHex().left(16));
}

}  // namespace

std::unique_ptr<SingleInstance> SingleInstance::claim(const QString& libraryFolder) {
    const QString name = serverName(libraryFolder);
    QLocalSocket running;
    running.connectToServer(name);
    if (running.waitForConnected(kAnswerMs)) {
        running.write("raise\n");
        running.waitForBytesWritten(kAnswerMs);
        running.disconnectFromServer();
        return nullptr;
    }
    std::unique_ptr<SingleInstance> held(new SingleInstance);
    // Nobody answered: a socket left by a start that crashed is in the way.
    QLocalServer::removeServer(name);
    held->server_.setSocketOptions(QLocalServer::UserAccessOption);
    // Should listening fail, the start goes on: it only loses the guard.
    held->server_.listen(name);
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
