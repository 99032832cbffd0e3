#pragma once

#include <QByteArray>
#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QNetworkAccessManager;

namespace quillory {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The manager a client's requests go out through: one given, or one made when the first request needs
// it, so that a start that sends nothing never loads the network's plugins.
class NetworkAccess {
  public:
    // Not explicit: a client built on a manager is given it as it is.
    NetworkAccess(QNetworkAccessManager& manager) : manager_(&manager) {}
    explicit NetworkAccess(std::function<QNetworkAccessManager&()> make) : make_(std::move(make)) {}
    QNetworkAccessManager& manager() const { return manager_ ? *manager_ : make_(); }

  private:
    QNetworkAccessManager* manager_ = nullptr;
    std::function<QNetworkAccessManager&()> make_;
};

// What the provider clients share: one network manager, the provider's host and the time-out of a
// request. Each request is one JSON POST; nothing is retried and redirects are never followed, so a
// key header cannot be carried to another host.
class ProviderClient {
  public:
    ProviderClient(NetworkAccess network, QUrl baseUrl, std::chrono::milliseconds timeout);

    // Scheme, host and port of the provider's API (the path of each request is fixed by the client).
    QUrl baseUrl;
    // Longest silence allowed while the request is in flight.
    std::chrono::milliseconds timeout;

  protected:
    struct Post {
        QString path;
        HttpHeaders headers;
        QJsonObject body;
        QString undecodableErrorText;  // stands in for an error body that is not UTF-8
        QString key;                   // masked wherever a reply echoes it back
    };

    // Sends the request; the future holds the JSON body of a 200 reply. Other statuses fail with
    // AIError::apiError("HTTP <status>: <first 300 characters of the body>"), a reply that is not
    // JSON with ReplyFormatError, no reply at all with TransportError.
    QFuture<QJsonValue> post(Post request) const;

    // The one user turn every request carries: [{"role": "user", "content": prompt}].
    static QJsonArray userMessages(const QString& prompt);

    // The reply text, logged as prefix + its first 100 characters + "..."; emptyResponse when absent.
    static QString loggedReply(const std::optional<QString>& text, const QString& successPrefix);

  private:
    NetworkAccess network_;
};

}  // namespace quillory
