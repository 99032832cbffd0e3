#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

#include <deque>
#include <optional>
#include <utility>
#include "Support/QtPrinters.h"

class QTcpSocket;

namespace quillory::test {

// One request as it arrived.
struct RecordedRequest {
    QByteArray method;
    QByteArray target;  // path and query, as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The value of a header by case-insensitive name; nullopt when absent.
    std::optional<QByteArray> header(const QByteArray& name) const;
    // The body parsed as a JSON object (empty when it is not one).
    QJsonObject json() const;
};

// What the server answers.
struct ScriptedResponse {
    int status = 200;
    QByteArray body = "{}";
    QList<std::pair<QByteArray, QByteArray>> headers;  // besides Content-Length and Connection
    bool silent = false;                               // read the request, never answer
    bool hangUp = false;       // read the request, then close the connection without answering
    bool echoHeaders = false;  // the body is the request's headers, one "name: value" a line
};

// A small HTTP/1.1 server on 127.0.0.1 (any free port) for tests: records every request and plays
// scripted responses, one per connection.
class FakeHttpServer : public QObject {
  public:
    FakeHttpServer();

    // http://127.0.0.1:<port>
    QUrl url() const;

    // The answer to every request once the queue is empty (initially 200 "{}").
    void respond(ScriptedResponse response) { fallback_ = std::move(response); }
    void respond(int status, const QByteArray& body) { respond(ScriptedResponse{status, body, {}, false}); }
    // One answer for the next request, before the fallback.
    void enqueue(ScriptedResponse response) { queue_.push_back(std::move(response)); }

    const QList<RecordedRequest>& requests() const { return requests_; }

    // While holding, requests are read and recorded but answered only on release(), so a test can act
    // while a request is surely in flight.
    void hold() { holding_ = true; }
    void release();

    // A local URL where nothing listens: connections are refused.
    static QUrl refusingUrl();

  private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const ScriptedResponse& response);

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    std::deque<ScriptedResponse> queue_;
    ScriptedResponse fallback_;
    QList<RecordedRequest> requests_;
    bool holding_ = false;
    QList<std::pair<QPointer<QTcpSocket>, ScriptedResponse>> held_;
};

// Runs the event loop until the future settles; false when it does not within the time.
template <class T>
bool settles(const QFuture<T>& future, int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return future.isFinished(); }, timeoutMs);
}

// The exception of a settled future as E, or nullopt when it holds a value or another error.
template <class E, class T>
std::optional<E> failureOf(QFuture<T> future) {
    try {
        future.waitForFinished();
        if constexpr (!std::is_void_v<T>) (void)future.result();
    } catch (const E& error) {
        return error;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace quillory::test
