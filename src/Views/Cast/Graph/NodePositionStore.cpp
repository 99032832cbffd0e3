/*
 * Keeps the graph's node positions in the user defaults as compact JSON, an object of ids that
 * each hold an x and a y. A key names one manuscript and one layout mode, so arrangements don't
 * mix. load and save pass through decode and encode, which must agree on the format.
 */
#include "Views/Cast/Graph/NodePositionStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "Platform/UserDefaults.h"

namespace quillory::Graph::NodePositionStore {

QString key(std::optional<qint64> manuscriptId, CastArea::RelationshipLayoutMode mode) {
    // Without a manuscript id the key uses 0.
    return QStringLiteral("nodePositions_%1_%2").arg(manuscriptId.value_or(0)).arg(toRaw(mode));
}

Positions decode(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return {};
    Positions out;
    const QJsonObject entries = document.object();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // An entry of the wrong shape, or any member that isn't a number, rejects the whole text
        // rather than yielding half an arrangement.
        if (!it.value().isObject()) return {};
        const QJsonObject point = it.value().toObject();
        for (auto member = point.begin(); member != point.end(); ++member)
            if (!member.value().isDouble()) return {};
        // A name that isn't a plain id, or a point lacking x or y, costs only that entry; the
        // others are kept.
        bool isId = false;
        const QString name = it.key();
        const qint64 id = name.toLongLong(&isId, 10);
        // toLongLong accepts surrounding spaces; the saved names never have them.
        if (!isId || name.trimmed() != name || !point.contains(QLatin1String("x")) ||
            !point.contains(QLatin1String("y")))
            continue;
        out.insert(id,
                   {point.value(QLatin1String("x")).toDouble(), point.value(QLatin1String("y")).toDouble()});
    }
    return out;
}

QByteArray encode(const Positions& positions) {
    QJsonObject object;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        object.insert(QString::number(it.key()),
                      QJsonObject{{QStringLiteral("x"), it->x()}, {QStringLiteral("y"), it->y()}});
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

Positions load(const QString& key) {
    const QVariant stored = UserDefaults::standard().object(key);
    // Nothing stored gives no positions, the same answer as unreadable text.
    return stored.isValid() ? decode(stored.toByteArray()) : Positions();
}

void save(const QString& key, const Positions& positions) {
    UserDefaults::standard().set(key, encode(positions));
}

void forget(const QString& key) {
    UserDefaults::standard().remove(key);
}

}  // namespace quillory::Graph::NodePositionStore
