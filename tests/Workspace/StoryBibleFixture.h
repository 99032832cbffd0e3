#pragma once

#include <QStringList>
#include <utility>
#include <vector>

#include "WorkspaceFixture.h"

namespace quillory::test {

// A column and the value expected in its stored row, written as SQL's quote() writes it
// ('text', 5, 1.0, NULL); JSON kept as a blob reads like text.
using StoredCells = std::vector<std::pair<const char*, QString>>;

inline QString quoted(const QString& text) {
    return u'\'' + text + u'\'';
}

class StoryBible : public Workspace {
  protected:
    // "column=value" for each named column of the row, in the order asked.
    QStringList storedRow(const char* table, qint64 id, const StoredCells& expected) {
        QStringList cells;
        for (const auto& [column, value] : expected) {
            const QString sql = QStringLiteral(
                                    R"(SELECT CASE WHEN typeof("%2") = 'blob' THEN quote(CAST("%2" AS TEXT))
                                       ELSE quote("%2") END FROM "%1" WHERE "id" = ?)")
                                    .arg(QLatin1String(table), QLatin1String(column));
            const SqlValue cell = db.queue().read([&](Database& d) { return d.scalar(sql, {id}); });
            const auto* text = std::get_if<QString>(&cell);
            cells.append(QLatin1String(column) + u'=' + (text ? *text : QStringLiteral("<no row>")));
        }
        return cells;
    }
    // The expectation in the same form.
    static QStringList cells(const StoredCells& expected) {
        QStringList out;
        for (const auto& [column, value] : expected) out.append(QLatin1String(column) + u'=' + value);
        return out;
    }
    // One line for the row's comparison.
    void expectStored(const char* table, qint64 id, const StoredCells& expected) {
        EXPECT_EQ(storedRow(table, id, expected), cells(expected)) << table << " row " << id;
    }

    const QString clockText = quoted(QStringLiteral("2024-05-01 09:30:00.000"));
};

}  // namespace quillory::test
