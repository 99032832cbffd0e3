#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

#include "Models/Enumerations.h"
#include "Models/Json.h"
#include "Models/Timestamp.h"
#include "Platform/QuilloryError.h"

namespace SQLite {
class Statement;
}

namespace quillory {

// One SQLite value as written to a column.
using SqlValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

struct ColumnValue {
    const char* name;
    SqlValue value;
};
using RowValues = std::vector<ColumnValue>;

// A row that could not be turned into a record: names the column and why.
class DecodingError : public QuilloryError {
  public:
    DecodingError(const QString& column, const QString& reason)
        : QuilloryError(QStringLiteral("could not decode column \"%1\": %2").arg(column, reason)) {}
};

// Column positions of a result set by name; built once per statement.
class ColumnIndex {
  public:
    explicit ColumnIndex(SQLite::Statement& statement);
    int find(const char* name) const;  // -1 when missing

  private:
    QHash<QByteArray, int> positions_;
};

// The columns of stored rows that were read as their field's default (NULL or unreadable), by table
// and row id, each with the value that default would write. An update leaves such a column as stored
// while the record still holds that default: only what the writer changed is written back.
class DefaultedColumns {
  public:
    void note(const char* table, qint64 id, const char* column, SqlValue written);
    // Drops from `values` the columns of the row still read as their default; forgets those changed.
    void keepStored(const char* table, qint64 id, RowValues& values);
    void forget(const char* table, qint64 id);

  private:
    QHash<QString, QHash<QByteArray, SqlValue>> rows_;  // by "table:id"
};

// Read access to the current row of a statement, by column name.
class Row {
  public:
    enum class Type { Integer = 1, Real = 2, Text = 3, Blob = 4, Null = 5 };

    // `table` (absent for a query's own columns) names the row in log lines; `defaulted` keeps what
    // was read as a default.
    Row(SQLite::Statement& statement, const ColumnIndex& index, const char* table = nullptr,
        DefaultedColumns* defaulted = nullptr)
        : statement_(statement), index_(index), table_(table), defaulted_(defaulted) {}

    bool has(const char* column) const { return index_.find(column) >= 0; }
    // Missing columns read as NULL.
    Type type(const char* column) const;
    bool isNull(const char* column) const { return type(column) == Type::Null; }

    qint64 int64(const char* column) const;
    double real(const char* column) const;
    QString text(const char* column) const;
    QByteArray bytes(const char* column) const;  // text or blob as bytes
    std::optional<QDateTime> timestamp(const char* column) const;

    // Required-column helpers that throw DecodingError.
    void requirePresent(const char* column) const;

    // Logs that `column` was read as its field's default, `why`, and remembers the value that
    // default writes.
    void readAsDefault(const char* column, const QString& why, SqlValue written) const;
    // The row in log lines: "row 7 of relationships".
    QString name() const;

  private:
    int position(const char* column) const { return index_.find(column); }
    SQLite::Statement& statement_;
    const ColumnIndex& index_;
    const char* table_;
    DefaultedColumns* defaulted_;
};

// How one field type goes to and from a column. Specialise, or pass a codec object to `column()`.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<qint64> {
    static SqlValue encode(qint64 v) { return v; }
    static qint64 decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<int> {
    static SqlValue encode(int v) { return qint64(v); }
    static int decode(const Row& row, const char* c) { return int(FieldCodec<qint64>::decode(row, c)); }
};
template <>
struct FieldCodec<double> {
    static SqlValue encode(double v) { return v; }
    static double decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<bool> {
    static SqlValue encode(bool v) { return qint64(v ? 1 : 0); }
    static bool decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<QString> {
    static SqlValue encode(const QString& v) { return v; }
    static QString decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<QByteArray> {
    static SqlValue encode(const QByteArray& v) { return v; }
    static QByteArray decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<QDateTime> {
    static SqlValue encode(const QDateTime& v) { return Timestamp::format(v); }
    static QDateTime decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<QStringList> {
    static SqlValue encode(const QStringList& v) { return Json::encodeText(Json::fromStrings(v)); }
    static QStringList decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<QList<qint64>> {
    static SqlValue encode(const QList<qint64>& v) { return Json::encodeText(Json::fromIds(v)); }
    static QList<qint64> decode(const Row& row, const char* c);
};
template <>
struct FieldCodec<QMap<QString, QString>> {
    static SqlValue encode(const QMap<QString, QString>& v) { return Json::encodeText(Json::fromMap(v)); }
    static QMap<QString, QString> decode(const Row& row, const char* c);
};
template <RawEnum E>
struct FieldCodec<E> {
    static SqlValue encode(E v) { return toRaw(v); }
    static E decode(const Row& row, const char* c) {
        const QString raw = FieldCodec<QString>::decode(row, c);
        if (auto v = fromRaw<E>(raw)) return *v;
        throw DecodingError(QString::fromLatin1(c), QStringLiteral("unknown value \"%1\"").arg(raw));
    }
};
// NULL or a missing column is absent.
template <class T>
struct FieldCodec<std::optional<T>> {
    static SqlValue encode(const std::optional<T>& v) { return v ? FieldCodec<T>::encode(*v) : SqlValue{}; }
    static std::optional<T> decode(const Row& row, const char* c) {
        if (row.isNull(c)) return std::nullopt;
        return FieldCodec<T>::decode(row, c);
    }
};

// Why a lenient codec read a column as its fallback: "unknown value "x" in column "c"".
QString unknownValue(const Row& row, const char* column);

// Lenient codecs shared by records that read damaged values as a fallback (noted as defaults).
template <RawEnum E>
struct EnumWithFallback {
    E fallback;
    SqlValue encode(E v) const { return toRaw(v); }
    E decode(const Row& row, const char* c) const {
        const auto v = row.isNull(c) ? std::nullopt : fromRaw<E>(row.text(c));
        if (!v) row.readAsDefault(c, unknownValue(row, c), encode(fallback));
        return v.value_or(fallback);
    }
};
// Unknown raw text reads as absent.
template <RawEnum E>
struct OptionalEnumLenient {
    SqlValue encode(const std::optional<E>& v) const { return v ? SqlValue(toRaw(*v)) : SqlValue{}; }
    std::optional<E> decode(const Row& row, const char* c) const {
        if (row.isNull(c)) return std::nullopt;
        const auto v = fromRaw<E>(row.text(c));
        if (!v) row.readAsDefault(c, unknownValue(row, c), SqlValue{});
        return v;
    }
};
// Record-written list: NULL, missing or unparsable text reads as [].
struct LenientStringList {
    SqlValue encode(const QStringList& v) const { return FieldCodec<QStringList>::encode(v); }
    QStringList decode(const Row& row, const char* c) const;
};
struct LenientIdList {
    SqlValue encode(const QList<qint64>& v) const { return FieldCodec<QList<qint64>>::encode(v); }
    QList<qint64> decode(const Row& row, const char* c) const;
};
// Required column: NULL or unparsable text reads as [] as well.
struct RequiredLenientStringList {
    SqlValue encode(const QStringList& v) const { return FieldCodec<QStringList>::encode(v); }
    QStringList decode(const Row& row, const char* c) const;
};
struct RequiredLenientIdList {
    SqlValue encode(const QList<qint64>& v) const { return FieldCodec<QList<qint64>>::encode(v); }
    QList<qint64> decode(const Row& row, const char* c) const;
};

// One field of a record: its column name, its member and its codec.
template <class R, class T, class Codec>
struct Column {
    const char* name;
    T R::*member;
    Codec codec;
};

template <class R, class T>
constexpr auto column(const char* name, T R::*member) {
    return Column<R, T, FieldCodec<T>>{name, member, {}};
}
template <class R, class T, class Codec>
constexpr auto column(const char* name, T R::*member, Codec codec) {
    return Column<R, T, Codec>{name, member, codec};
}

// Field equality: texts compare as Unicode (canonically equivalent spellings are equal).
bool textEquals(const QString& a, const QString& b);
template <class T>
bool fieldEquals(const T& a, const T& b) {
    return a == b;
}
template <>
inline bool fieldEquals<QString>(const QString& a, const QString& b) {
    return textEquals(a, b);
}
template <>
inline bool fieldEquals<QDateTime>(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    // The same instant, as toMSecsSinceEpoch() compares; but two local times are compared without asking
    // the C library for the time zone, which reads the zone file again on every call.
    return a == b;
}
template <class T>
bool fieldEquals(const QList<T>& a, const QList<T>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!fieldEquals(a[i], b[i])) return false;
    return true;
}

template <class K, class V>
bool fieldEquals(const QMap<K, V>& a, const QMap<K, V>& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (!fieldEquals(ia.key(), ib.key()) || !fieldEquals(ia.value(), ib.value())) return false;
    return true;
}

// Declared after the list and map overloads so that an optional list or map compares its texts
// as Unicode too.
template <class T>
bool fieldEquals(const std::optional<T>& a, const std::optional<T>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || fieldEquals(*a, *b);
}

// Generic row coding and equality over a record's column table (`R::columns()`).
template <class R>
RowValues encodeRow(const R& record) {
    RowValues out;
    std::apply(
        [&](const auto&... col) {
            (out.push_back(ColumnValue{col.name, col.codec.encode(record.*(col.member))}), ...);
        },
        R::columns());
    return out;
}

// The columns without which a row is no record: its id and the records it belongs to.
bool isKeyColumn(const char* name);

template <class T>
struct IsOptionalField : std::false_type {};
template <class T>
struct IsOptionalField<std::optional<T>> : std::true_type {};

template <class R>
constexpr const char* tableOf() {
    if constexpr (requires { R::tableName; })
        return R::tableName;
    else
        return nullptr;
}

// A NULL or unreadable value reads as the field's default, noted in the log; only a key column that
// cannot be read makes the whole row unreadable (DecodingError).
template <class R, class Col>
void decodeColumn(const Row& row, R& record, const Col& col) {
    using T = std::remove_reference_t<decltype(record.*(col.member))>;
    try {
        record.*(col.member) = col.codec.decode(row, col.name);
    } catch (const DecodingError& e) {
        if (isKeyColumn(col.name) && !IsOptionalField<T>::value) throw;
        // The member still holds the default the record was made with.
        row.readAsDefault(col.name, e.message(), col.codec.encode(record.*(col.member)));
    }
}

template <class R>
R decodeRow(const Row& row) {
    R record;
    std::apply([&](const auto&... col) { (decodeColumn(row, record, col), ...); }, R::columns());
    return record;
}

template <class R>
bool recordEquals(const R& a, const R& b) {
    return std::apply(
        [&](const auto&... col) { return (fieldEquals(a.*(col.member), b.*(col.member)) && ...); },
        R::columns());
}

}  // namespace quillory

// Members every record declares: table name, row coding and equality over `columns()`.
#define QUILLORY_RECORD(Type, table)                   \
    static constexpr const char* tableName = table;    \
    ::quillory::RowValues toRow() const {              \
        return ::quillory::encodeRow(*this);           \
    }                                                  \
    static Type fromRow(const ::quillory::Row& row) {  \
        return ::quillory::decodeRow<Type>(row);       \
    }                                                  \
    bool operator==(const Type& other) const {         \
        return ::quillory::recordEquals(*this, other); \
    }
