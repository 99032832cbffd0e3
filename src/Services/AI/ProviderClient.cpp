#include "Services/AI/ProviderClient.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>

#include "Models/Json.h"
#include "Platform/Graphemes.h"
#include "Platform/Log.h"
#include "Services/AI/AIError.h"

namespace quillory {

namespace {

QUrl endpoint(const QUrl& base, const QString& path) {
    QUrl url = base;
    QString basePath = base.path();
    while (basePath.endsWith(u'/')) basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}

// The request body. Qt's HTTP stack sends a request again on a new connection when the server
// closes the first one without answering, rewinding the body first; before any response has
// arrived this body refuses to be rewound, so Qt gives up instead and the server never sees a
// prompt twice (a second generation the user would pay for). After a response (a redirect Qt
// then hands back unfollowed) rewinding is harmless and allowed.
class OneShotBody : public QIODevice {
  public:
    explicit OneShotBody(QByteArray bytes) : bytes_(std::move(bytes)) { open(QIODevice::ReadOnly); }
    void watch(QNetworkReply* reply) { reply_ = reply; }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return bytes_.size() - position_ + QIODevice::bytesAvailable(); }
    qint64 size() const override { return bytes_.size(); }
    bool reset() override {
        if (!reply_ || !reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
        position_ = 0;
        return true;
    }
    bool seek(qint64) override { return false; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min(maxSize, qint64(bytes_.size()) - position_);
        std::memcpy(data, bytes_.constData() + position_, std::size_t(n));
        position_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray bytes_;
    qint64 position_ = 0;
    QPointer<QNetworkReply> reply_;
};

QString transportErrorText(const QNetworkReply& reply) {
    switch (reply.error()) {
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::ContentReSendError:
            return QStringLiteral("The network connection was lost.");
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("The request timed out.");
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("Could not connect to the server.");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("A server with the specified hostname could not be found.");
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
            return QStringLiteral("The Internet connection appears to be offline.");
        default:
            return reply.errorString();
    }
}

bool isTransportFailure(QNetworkReply::NetworkError error) {
    // Below 200: connection and proxy failures, where no HTTP status can be trusted; and the
    // refused resend of a request whose connection closed.
    return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ContentReSendError;
}

// The body as text with the key masked; none when it is not UTF-8.
std::optional<QString> errorBodyText(const QByteArray& body, const QString& key) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(body);
    if (decoder.hasError()) return std::nullopt;
    // Some services echo the rejected key, some in its trimmed form; keep both out of the message,
    // however short the key (a garbled body is better than a leaked key).
    for (const QString& form : {key, key.trimmed()})
        if (!form.isEmpty()) text.replace(form, QStringLiteral("[API key]"));
    return text;
}

QJsonValue settle(QNetworkReply& reply, const QString& undecodableErrorText, const QString& key) {
    if (isTransportFailure(reply.error())) throw TransportError(transportErrorText(reply));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply.error() != QNetworkReply::NoError) throw TransportError(transportErrorText(reply));
        throw AIError::apiError(QStringLiteral("Invalid HTTP response"));
    }
    const QByteArray body = reply.readAll();
    if (const int code = status.toInt(); code != 200) {
        const std::optional<QString> text = errorBodyText(body, key);
        throw AIError::providerRefusal(QStringLiteral("HTTP %1: ").arg(code) +
                                           Graphemes::prefix(text.value_or(undecodableErrorText), 300),
                                       code, text.value_or(QString()));
    }
    // A 200 whose transfer broke off is a transport failure, not a short reply.
    if (reply.error() != QNetworkReply::NoError) throw TransportError(transportErrorText(reply));
    std::optional<QJsonValue> json = Json::parse(body);
    if (!json) throw ReplyFormatError();
    return *json;
}

}  // namespace

ProviderClient::ProviderClient(NetworkAccess network, QUrl baseUrl, std::chrono::milliseconds timeout)
    : baseUrl(std::move(baseUrl)), timeout(timeout), network_(std::move(network)) {}

QFuture<QJsonValue> ProviderClient::post(Post request) const {
    QNetworkRequest http(endpoint(baseUrl, request.path));
    for (const auto& [name, value] : std::as_const(request.headers)) http.setRawHeader(name, value);
    http.setTransferTimeout(int(timeout.count()));
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    auto promise = std::make_shared<QPromise<QJsonValue>>();
    QFuture<QJsonValue> future = promise->future();
    promise->start();

    auto* body = new OneShotBody(QJsonDocument(request.body).toJson(QJsonDocument::Compact));
    http.setHeader(QNetworkRequest::ContentLengthHeader, body->size());
    http.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply* reply = network_.manager().post(http, body);
    body->setParent(reply);
    body->watch(reply);
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [reply, promise, fallback = std::move(request.undecodableErrorText), key = std::move(request.key)] {
            reply->deleteLater();
            try {
                promise->addResult(settle(*reply, fallback, key));
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
    return future;
}

QJsonArray ProviderClient::userMessages(const QString& prompt) {
    return QJsonArray{
        QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), prompt}}};
}

QString ProviderClient::loggedReply(const std::optional<QString>& text, const QString& successPrefix) {
    if (!text) throw AIError::emptyResponse();
    Log::line(successPrefix + Graphemes::prefix(*text, 100) + QStringLiteral("..."));
    return *text;
}

}  // namespace quillory
