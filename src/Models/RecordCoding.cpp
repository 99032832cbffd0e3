/*
 * Turns SQLite result rows into typed field values and decides what happens to damaged ones. A
 * codec asks Row for a column by name, Row finds its position through ColumnIndex, and the strict
 * codecs throw DecodingError where the lenient ones fall back to a default. Each fallback passes
 * through Row::readAsDefault(), which logs it and, where the row can be identified, notes it in
 * DefaultedColumns. keepStored() later uses those notes to leave untouched columns out of an
 * update.
 */
#include "Models/RecordCoding.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <QTimeZone>
#include <cmath>
#include <cstring>

#include "Platform/Log.h"

namespace quillory {

ColumnIndex::ColumnIndex(SQLite::Statement& statement) {
    const int n = statement.getColumnCount();
    positions_.reserve(n);
    // The names are copied, so the index doesn't depend on the statement's own strings. If two
    // result columns share a name, the later one wins.
    for (int i = 0; i < n; ++i) positions_.insert(QByteArray(statement.getColumnName(i)), i);
}

int ColumnIndex::find(const char* name) const {
    // The name is wrapped without a copy, which is enough for a lookup that ends with this call.
    return positions_.value(QByteArray::fromRawData(name, qstrlen(name)), -1);
}

Row::Type Row::type(const char* column) const {
    const int p = position(column);
    if (p < 0) return Type::Null;
    // The cast works because Row::Type uses the same numbers as SQLite's own type codes.
    return Type(statement_.getColumn(p).getType());
}

void Row::requirePresent(const char* column) const {
    // Checked before NULL, since isNull() is also true for a missing column and would hide which
    // of the two happened.
    if (position(column) < 0)
        throw DecodingError(QString::fromLatin1(column), QStringLiteral("column not found"));
    if (isNull(column))
        throw DecodingError(QString::fromLatin1(column), QStringLiteral("NULL in a required column"));
}

// A missing column gives 0, the same as a stored 0; callers that must tell them apart call
// requirePresent() first.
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
    // The text is fetched before its length, because fetching may convert the value and change its
    // byte count.
    const char* data = c.getText(nullptr);
    return data ? QString::fromUtf8(data, c.getBytes()) : QString();
}

QByteArray Row::bytes(const char* column) const {
    const int p = position(column);
    if (p < 0) return QByteArray();
    const SQLite::Column c = statement_.getColumn(p);
    // A blob is taken as it is; any other type goes through its text form, so the integer 12 gives
    // the two bytes "12".
    const void* data = c.getType() == SQLITE_BLOB ? c.getBlob() : c.getText(nullptr);
    return data ? QByteArray(static_cast<const char*>(data), c.getBytes()) : QByteArray();
}

// Numbers count seconds since the epoch: 12.3456 becomes 12346 ms after rounding. Text and blobs
// go to the parser, whose failure comes back as an empty optional.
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
QString rowKey(const char* table, qint64 id) {
    return QString::fromLatin1(table) + u':' + QString::number(id);
}
}  // namespace

void DefaultedColumns::note(const char* table, qint64 id, const char* column, SqlValue written) {
    rows_[rowKey(table, id)].insert(QByteArray(column), std::move(written));
}

// Suppose `gravity` was NULL and read as 1.0. An update that still holds 1.0 loses that column, so
// the NULL stays stored. An update with 2.0 keeps it and erases the note, so a later 1.0 is
// written like any other value.
void DefaultedColumns::keepStored(const char* table, qint64 id, RowValues& values) {
    if (rows_.isEmpty()) return;
    const auto row = rows_.find(rowKey(table, id));
    if (row == rows_.end()) return;
    std::erase_if(values, [&](const ColumnValue& v) {
        const auto read = row->find(QByteArray::fromRawData(v.name, qstrlen(v.name)));
        if (read == row->end()) return false;
        if (*read == v.value) return true;
        row->erase(read);
        return false;
    });
    // Dropping rows without notes lets the isEmpty() shortcuts take effect again.
    if (row->isEmpty()) rows_.erase(row);
}

// Without this, a new row that got the same id would inherit the old notes.
void DefaultedColumns::forget(const char* table, qint64 id) {
    if (!rows_.isEmpty()) rows_.remove(rowKey(table, id));
}

bool isKeyColumn(const char* name) {
    const size_t n = std::strlen(name);
    // The length test keeps a bare "_id" from counting; "manuscript_id" does count.
    return std::strcmp(name, "id") == 0 || (n > 3 && std::strcmp(name + n - 3, "_id") == 0);
}

QString Row::name() const {
    const QString id = position("id") < 0 || isNull("id") ? QStringLiteral("?") : text("id");
    return QStringLiteral("row %1 of %2")
        .arg(id, table_ ? QString::fromLatin1(table_) : QStringLiteral("a query"));
}

void Row::readAsDefault(const char* column, const QString& why, SqlValue written) const {
    Log::line(QStringLiteral("⚠️ Read \"%1\" of %2 as its default: %3")
                  .arg(QString::fromLatin1(column), name(), why));
    // Notes are filed by table and id, so a query without a table, or a row without an integer id,
    // is only logged.
    if (!defaulted_ || !table_ || position("id") < 0 || type("id") != Type::Integer) return;
    defaulted_->note(table_, int64("id"), column, std::move(written));
}

QString unknownValue(const Row& row, const char* column) {
    if (row.isNull(column)) return QStringLiteral("NULL");
    return QStringLiteral("unknown value \"%1\"").arg(row.text(column));
}

namespace {
// Being noreturn lets the decoders below end in a call to it without a return.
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
            // The fraction is cut off: 3.9 reads as 3. Text must be a whole number, so "42" is
            // accepted and "4.2" throws.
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
            // Text such as "true" ends here; "2" reads as true.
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

// Falls back here instead of throwing, because decodeColumn() would otherwise keep the member's
// initial value, often the current time.
QDateTime FieldCodec<QDateTime>::decode(const Row& row, const char* c) {
    if (!row.isNull(c))
        if (auto t = row.timestamp(c)) return *t;
    // A time that cannot be read ranks oldest: a damaged row is never taken for the latest work.
    const QDateTime oldest = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    row.readAsDefault(c, row.isNull(c) ? QStringLiteral("NULL") : QStringLiteral("not a timestamp"),
                      encode(oldest));
    return oldest;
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

namespace {
// A list column's value, or [] noted as read by default.
template <class T, class Parse>
QList<T> lenientList(const Row& row, const char* c, Parse parse, const char* kind) {
    if (row.isNull(c)) {
        // The note holds an encoded empty list, so an update leaves the column alone while the
        // list is still empty.
        row.readAsDefault(c, QStringLiteral("NULL"), FieldCodec<QList<T>>::encode({}));
        return {};
    }
    if (auto v = parse(row.bytes(c))) return *v;
    row.readAsDefault(c, QString::fromLatin1(kind), FieldCodec<QList<T>>::encode({}));
    return {};
}
}  // namespace

QStringList LenientStringList::decode(const Row& row, const char* c) const {
    return lenientList<QString>(row, c, &Json::parseStrings, "not a JSON list of texts");
}

QList<qint64> LenientIdList::decode(const Row& row, const char* c) const {
    return lenientList<qint64>(row, c, &Json::parseIds, "not a JSON list of integers");
}

QStringList RequiredLenientStringList::decode(const Row& row, const char* c) const {
    return lenientList<QString>(row, c, &Json::parseStrings, "not a JSON list of texts");
}

QList<qint64> RequiredLenientIdList::decode(const Row& row, const char* c) const {
    return lenientList<qint64>(row, c, &Json::parseIds, "not a JSON list of integers");
}

bool textEquals(const QString& a, const QString& b) {
    if (a == b) return true;
    // Composed and decomposed spellings become equal, such as "é" as one code point or as "e" plus
    // an accent.
    return a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

}  // namespace quillory
