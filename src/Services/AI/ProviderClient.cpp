#include "Services/AI/ProviderClient.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringDecoder>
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

QString transportErrorText(const QNetworkReply& reply) {
    switch (reply.error()) {
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return QStringLiteral("The request timed out.");
        case QNetworkReply::ConnectionRefusedError:
            return QStringLiteral("Could not connect to the server.");
        case QNetworkReply::HostNotFoundError:
            return QStringLiteral("A server with the specified hostname could not be found.");
        default:
            return reply.errorString();
    }
}

bool isTransportFailure(QNetworkReply::NetworkError error) {
    // Below 200: connection and proxy failures, where no HTTP status can be trusted.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QString errorBodyText(const QByteArray& body, const QString& undecodableText, const QString& key) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(body);
    if (decoder.hasError()) text = undecodableText;
    // Some services echo the rejected key; keep it out of the message. Very short texts are not real
    // keys, and masking them would garble the body instead.
    if (key.size() >= 8) text.replace(key, QStringLiteral("[API key]"));
    return Graphemes::prefix(text, 300);
}

QJsonValue settle(QNetworkReply& reply, const QString& undecodableErrorText, const QString& key) {
    if (isTransportFailure(reply.error())) throw TransportError(transportErrorText(reply));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply.error() != QNetworkReply::NoError) throw TransportError(transportErrorText(reply));
        throw AIError::apiError(QStringLiteral("Invalid HTTP response"));
    }
    const QByteArray body = reply.readAll();
    if (status.toInt() != 200)
        throw AIError::apiError(QStringLiteral("HTTP %1: ").arg(status.toInt()) +
                                errorBodyText(body, undecodableErrorText, key));
    // A 200 whose transfer broke off is a transport failure, not a short reply.
    if (reply.error() != QNetworkReply::NoError) throw TransportError(transportErrorText(reply));
    std::optional<QJsonValue> json = Json::parse(body);
    if (!json) throw ReplyFormatError();
    return *json;
}

}  // namespace

ProviderClient::ProviderClient(QNetworkAccessManager& network, QUrl baseUrl,
                               std::chrono::milliseconds timeout)
    : baseUrl(std::move(baseUrl)), timeout(timeout), network_(&network) {}

QFuture<QJsonValue> ProviderClient::post(Post request) const {
    QNetworkRequest http(endpoint(baseUrl, request.path));
    for (const auto& [name, value] : std::as_const(request.headers)) http.setRawHeader(name, value);
    http.setTransferTimeout(int(timeout.count()));
    http.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    auto promise = std::make_shared<QPromise<QJsonValue>>();
    QFuture<QJsonValue> future = promise->future();
    promise->start();

    QNetworkReply* reply = network_->post(http, QJsonDocument(request.body).toJson(QJsonDocument::Compact));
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
