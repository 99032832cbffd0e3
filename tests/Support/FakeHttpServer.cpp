/*
 * Plays a scripted HTTP server on the event loop of the test. Bytes from a connection gather in a
 * buffer until a whole request is there; it is then recorded and paired with the next queued
 * response, or the fallback when the queue is empty. That response is sent, held until release(),
 * or turned into silence or a closed connection. After an answer the connection is closed, so a
 * client connects anew for its next request.
 */
#include "FakeHttpServer.h"

#include <QJsonDocument>
#include <QTcpSocket>

namespace quillory::test {

std::optional<QByteArray> RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return v;
    return std::nullopt;
}

QJsonObject RecordedRequest::json() const {
    return QJsonDocument::fromJson(body).object();
}

FakeHttpServer::FakeHttpServer() {
    // Port 0 lets the system pick a free port, which url() then reports.
    if (!server_.listen(QHostAddress::LocalHost, 0)) qFatal("FakeHttpServer: cannot listen");
    connect(&server_, &QTcpServer::newConnection, this, &FakeHttpServer::accept);
}

QUrl FakeHttpServer::url() const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()));
}

// Listening for a moment yields a port number that was free; closing the probe leaves nobody to
// accept connections there.
QUrl FakeHttpServer::refusingUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

void FakeHttpServer::accept() {
    // Several connections may be waiting by the time the signal is handled, so all are taken.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // A pending socket belongs to the QTcpServer at first; from here on this object owns it.
        socket->setParent(this);
        buffers_.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            // Deletion is deferred because the socket is still emitting its signal.
            socket->deleteLater();
        });
    }
}

void FakeHttpServer::read(QTcpSocket* socket) {
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) return;

    RecordedRequest request;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    // Without a Content-Length the request counts as having no body.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = lines[i].left(colon).trimmed();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
    }
    // The 4 is the blank line's CR LF CR LF: a head of 100 bytes and a body of 20 need 124. Until
    // then the buffer is kept and nothing recorded, and the next bytes parse it again from the
    // start.
    if (buffer.size() < headEnd + 4 + length) return;  // body still on its way
    request.body = buffer.mid(headEnd + 4, length);
    buffer.clear();
    requests_.append(request);

    ScriptedResponse response = fallback_;
    // A queued response is used up when its request arrives, even if it is held, so hold() doesn't
    // change which request gets which answer.
    if (!queue_.empty()) {
        response = std::move(queue_.front());
        queue_.pop_front();
    }
    // Comes before the holding check, so a hang-up happens at once even while holding.
    if (response.hangUp) {
        socket->disconnectFromHost();
        return;
    }
    if (response.echoHeaders) {
        response.body.clear();
        for (const auto& [name, value] : request.headers) response.body += name + ": " + value + "\n";
    }
    if (response.silent) return;
    if (holding_)
        held_.append({socket, response});
    else
        answer(socket, response);
}

void FakeHttpServer::release() {
    holding_ = false;
    // The list is emptied before answering, so no request is answered twice.
    const auto held = std::exchange(held_, {});
    // The pointer is null if the client gave up and its socket was deleted meanwhile.
    for (const auto& [socket, response] : held)
        if (socket) answer(socket, response);
}

void FakeHttpServer::answer(QTcpSocket* socket, const ScriptedResponse& response) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    bool hasType = false;
    for (const auto& [name, value] : response.headers) {
        out += name + ": " + value + "\r\n";
        hasType = hasType || name.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType) out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += response.body;
    socket->write(out);
    // Qt closes the connection after the pending bytes have been written, so the answer isn't cut
    // off.
    socket->disconnectFromHost();
}

}  // namespace quillory::test
