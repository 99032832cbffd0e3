#include "Models/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace quillory::Json {

namespace {

void writeString(QByteArray& out, const QString& s) {
    out.append('"');
    const QByteArray utf8 = s.toUtf8();
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '/':
                out.append("\\/");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out.append(buf);
                } else {
                    out.append(ch);
                }
        }
    }
    out.append('"');
}

void writeNumber(QByteArray& out, const QJsonValue& v) {
    const QVariant var = v.toVariant();
    if (var.typeId() == QMetaType::LongLong || var.typeId() == QMetaType::Int) {
        out.append(QByteArray::number(var.toLongLong()));
        return;
    }
    const double d = v.toDouble();
    if (!std::isfinite(d)) {
        out.append("null");
        return;
    }
    if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0) {
        out.append(QByteArray::number(qint64(d)));
        return;
    }
    out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
}

void write(QByteArray& out, const QJsonValue& v) {
    switch (v.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            out.append("null");
            break;
        case QJsonValue::Bool:
            out.append(v.toBool() ? "true" : "false");
            break;
        case QJsonValue::Double:
            writeNumber(out, v);
            break;
        case QJsonValue::String:
            writeString(out, v.toString());
            break;
        case QJsonValue::Array: {
            out.append('[');
            bool first = true;
            for (const QJsonValue& e : v.toArray()) {
                if (!first) out.append(',');
                first = false;
                write(out, e);
            }
            out.append(']');
            break;
        }
        case QJsonValue::Object: {
            // QJsonObject keeps its keys sorted, which is the order the stored form wants.
            const QJsonObject o = v.toObject();
            out.append('{');
            bool first = true;
            for (auto it = o.begin(); it != o.end(); ++it) {
                if (!first) out.append(',');
                first = false;
                writeString(out, it.key());
                out.append(':');
                write(out, it.value());
            }
            out.append('}');
            break;
        }
    }
}

}  // namespace

QByteArray encode(const QJsonValue& value) {
    QByteArray out;
    write(out, value);
    return out;
}

QString encodeText(const QJsonValue& value) {
    return QString::fromUtf8(encode(value));
}

QJsonArray fromStrings(const QStringList& list) {
    QJsonArray a;
    for (const QString& s : list) a.append(s);
    return a;
}

QJsonArray fromIds(const QList<qint64>& list) {
    QJsonArray a;
    for (qint64 i : list) a.append(i);
    return a;
}

QJsonObject fromMap(const QMap<QString, QString>& map) {
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it) o.insert(it.key(), it.value());
    return o;
}

std::optional<QJsonValue> parse(const QByteArray& bytes) {
    const QByteArray trimmed = bytes.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // QJsonDocument only takes arrays and objects at the top; wrap to accept any value.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + trimmed + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

std::optional<QStringList> toStrings(const QJsonValue& value) {
    if (!value.isArray()) return std::nullopt;
    QStringList out;
    const QJsonArray a = value.toArray();
    out.reserve(a.size());
    for (const QJsonValue& e : a) {
        if (!e.isString()) return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

std::optional<QStringList> parseStrings(const QByteArray& bytes) {
    const auto v = parse(bytes);
    if (!v) return std::nullopt;
    return toStrings(*v);
}

std::optional<qint64> toInteger(const QJsonValue& value) {
    if (!value.isDouble()) return std::nullopt;
    const double d = value.toDouble();
    if (d != std::floor(d)) return std::nullopt;
    return value.toInteger();
}

std::optional<QList<qint64>> parseIds(const QByteArray& bytes) {
    const auto v = parse(bytes);
    if (!v || !v->isArray()) return std::nullopt;
    QList<qint64> out;
    for (const QJsonValue& e : v->toArray()) {
        const auto i = toInteger(e);
        if (!i) return std::nullopt;
        out.append(*i);
    }
    return out;
}

std::optional<QMap<QString, QString>> toMap(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    QMap<QString, QString> out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isString()) return std::nullopt;
        out.insert(it.key(), it.value().toString());
    }
    return out;
}

std::optional<QMap<QString, QString>> parseMap(const QByteArray& bytes) {
    const auto v = parse(bytes);
    if (!v) return std::nullopt;
    return toMap(*v);
}

}  // namespace quillory::Json
