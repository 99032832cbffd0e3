#include "Models/RecordCoding.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QTimeZone>
#include <cmath>

namespace quillory {

ColumnIndex::ColumnIndex(SQLite::Statement& statement) {
    const int n = statement.getColumnCount();
    positions_.reserve(n);
    for (int i = 0; i < n; ++i) positions_.insert(QByteArray(statement.getColumnName(i)), i);
}

int ColumnIndex::find(const char* name) const {
    return positions_.value(QByteArray::fromRawData(name, qstrlen(name)), -1);
}

Row::Type Row::type(const char* column) const {
    const int p = position(column);
    if (p < 0) return Type::Null;
    return Type(statement_.getColumn(p).getType());
}

void Row::requirePresent(const char* column) const {
    if (position(column) < 0)
        throw DecodingError(QString::fromLatin1(column), QStringLiteral("column not found"));
    if (isNull(column))
        throw DecodingError(QString::fromLatin1(column), QStringLiteral("NULL in a required column"));
}

qint64 Row::int64(const char* column) const {
    const int p = position(column);
    return p < 0 ? 0 : statement_.getColumn(p).getInt64();
}

double Row::real(const char* column) const {
    const int p = position(column);
    return p < 0 ? 0 : statement_.getColumn(p).getDouble();
}

QString Row::text(const char* column) const {
    const int p = position(column);
    if (p < 0) return QString();
    const SQLite::Column c = statement_.getColumn(p);
    const char* data = c.getText(nullptr);
    return data ? QString::fromUtf8(data, c.getBytes()) : QString();
}

QByteArray Row::bytes(const char* column) const {
    const int p = position(column);
    if (p < 0) return QByteArray();
    const SQLite::Column c = statement_.getColumn(p);
    const void* data = c.getType() == SQLITE_BLOB ? c.getBlob() : c.getText(nullptr);
    return data ? QByteArray(static_cast<const char*>(data), c.getBytes()) : QByteArray();
}

std::optional<QDateTime> Row::timestamp(const char* column) const {
    switch (type(column)) {
        case Type::Integer:
            return QDateTime::fromMSecsSinceEpoch(int64(column) * 1000, QTimeZone::utc());
        case Type::Real:
            return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(real(column) * 1000)),
                                                  QTimeZone::utc());
        case Type::Text:
        case Type::Blob:
            return Timestamp::parse(text(column));
        case Type::Null:
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {
[[noreturn]] void fail(const char* column, const char* reason) {
    throw DecodingError(QString::fromLatin1(column), QString::fromLatin1(reason));
}
}  // namespace

qint64 FieldCodec<qint64>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    switch (row.type(c)) {
        case Row::Type::Integer:
            return row.int64(c);
        case Row::Type::Real:
            return qint64(row.real(c));
        default: {
            bool ok = false;
            const qint64 v = row.text(c).toLongLong(&ok);
            if (!ok) fail(c, "not an integer");
            return v;
        }
    }
}

double FieldCodec<double>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    switch (row.type(c)) {
        case Row::Type::Integer:
            return double(row.int64(c));
        case Row::Type::Real:
            return row.real(c);
        default: {
            bool ok = false;
            const double v = row.text(c).toDouble(&ok);
            if (!ok) fail(c, "not a number");
            return v;
        }
    }
}

bool FieldCodec<bool>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    switch (row.type(c)) {
        case Row::Type::Integer:
            return row.int64(c) != 0;
        case Row::Type::Real:
            return row.real(c) != 0;
        default: {
            bool ok = false;
            const qint64 v = row.text(c).toLongLong(&ok);
            if (!ok) fail(c, "not a boolean");
            return v != 0;
        }
    }
}

QString FieldCodec<QString>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    return row.text(c);
}

QByteArray FieldCodec<QByteArray>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    return row.bytes(c);
}

QDateTime FieldCodec<QDateTime>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    if (auto t = row.timestamp(c)) return *t;
    fail(c, "not a timestamp");
}

QStringList FieldCodec<QStringList>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    if (auto v = Json::parseStrings(row.bytes(c))) return *v;
    fail(c, "not a JSON list of texts");
}

QList<qint64> FieldCodec<QList<qint64>>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    if (auto v = Json::parseIds(row.bytes(c))) return *v;
    fail(c, "not a JSON list of integers");
}

QMap<QString, QString> FieldCodec<QMap<QString, QString>>::decode(const Row& row, const char* c) {
    row.requirePresent(c);
    if (auto v = Json::parseMap(row.bytes(c))) return *v;
    fail(c, "not a JSON object of texts");
}

QStringList LenientStringList::decode(const Row& row, const char* c) const {
    if (row.isNull(c)) return {};
    return Json::parseStrings(row.bytes(c)).value_or(QStringList());
}

QList<qint64> LenientIdList::decode(const Row& row, const char* c) const {
    if (row.isNull(c)) return {};
    return Json::parseIds(row.bytes(c)).value_or(QList<qint64>());
}

QStringList RequiredLenientStringList::decode(const Row& row, const char* c) const {
    row.requirePresent(c);
    return Json::parseStrings(row.bytes(c)).value_or(QStringList());
}

QList<qint64> RequiredLenientIdList::decode(const Row& row, const char* c) const {
    row.requirePresent(c);
    return Json::parseIds(row.bytes(c)).value_or(QList<qint64>());
}

bool textEquals(const QString& a, const QString& b) {
    if (a == b) return true;
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

}  // namespace quillory
