/*
 * Checks the line comparison in computeDiff and the DiffView that shows its rows. The shorthand
 * helper turns rows into short strings, so the table test can state a whole result as a list. The
 * later tests cover the limit on compared lines, the note that tells of it, and row heights for
 * wrapped text.
 */
#include <gtest/gtest.h>

#include "Support/QtPrinters.h"
#include "Views/Components/DiffView.h"

using namespace quillory;

namespace {

using Kind = SideBySideRow::Kind;

// Rows written as "= a", "- b", "+ c"; a cell that should be empty and is not shows as "!".
QStringList shorthand(const QList<SideBySideRow>& rows) {
    QStringList out;
    for (const SideBySideRow& r : rows) {
        switch (r.kind) {
            case Kind::unchanged:
                // QString compares code units, so this also demands that both cells of an
                // unchanged row carry the same spelling of an accented letter.
                out.append(QStringLiteral("= ") + r.leftText + (r.rightText == r.leftText ? "" : "!"));
                break;
            case Kind::removed:
                out.append(QStringLiteral("- ") + r.leftText + (r.rightText.isEmpty() ? "" : "!"));
                break;
            case Kind::added:
                out.append(QStringLiteral("+ ") + r.rightText + (r.leftText.isEmpty() ? "" : "!"));
                break;
        }
    }
    return out;
}

QString lines(int count, const QString& last) {
    QStringList list;
    for (int i = 1; i < count; ++i) list.append(QStringLiteral("line %1").arg(i));
    list.append(last);
    return list.join(u'\n');
}

}  // namespace

TEST(LineDiff, RowsByTable) {
    const QString composed = QStringLiteral("caf\u00e9"), decomposed = QStringLiteral("cafe\u0301");
    const struct {
        const char* name;
        QString oldText, newText;
        QStringList rows;
    } cases[] = {
        {"identical", "a\nb", "a\nb", {"= a", "= b"}},
        {"both empty", "", "", {"= "}},
        {"empty against one line", "", "x", {"- ", "+ x"}},
        {"one line changed", "a\nb\nc", "a\nx\nc", {"= a", "- b", "+ x", "= c"}},
        {"removed before added", "a\nb", "c\nd", {"- a", "- b", "+ c", "+ d"}},
        {"trailing line feed", "a\n", "a", {"= a", "- "}},
        {"case and trailing spaces count", "Ann\nend ", "ann\nend", {"- Ann", "- end ", "+ ann", "+ end"}},
        {"only line feeds end lines", "a\u2028b\rc", "a\u2028b\rc", {"= a\u2028b\rc"}},
        {"composed equals decomposed", composed, decomposed, {"= " + composed}},
    };
    for (const auto& c : cases) EXPECT_EQ(shorthand(computeDiff(c.oldText, c.newText)), c.rows) << c.name;
    // An empty text still makes one blank row above, so input of no lines at all is given to
    // lcsBacktrack directly.
    EXPECT_TRUE(lcsBacktrack({}, {}).isEmpty());
}

TEST(LineDiff, OnlyTheFirstFiveHundredLinesAreComparedAndTheCapIsTold) {
    const QString oldText = lines(501, "old ending"), newText = lines(501, "new ending");
    const QList<SideBySideRow> rows = computeDiff(oldText, newText);
    ASSERT_EQ(rows.size(), 500);
    EXPECT_TRUE(std::all_of(rows.begin(), rows.end(),
                            [](const SideBySideRow& r) { return r.kind == Kind::unchanged; }));
    EXPECT_TRUE(diffIsCapped(oldText, newText));
    EXPECT_TRUE(diffIsCapped("short", newText));
    EXPECT_FALSE(diffIsCapped(lines(500, "x"), lines(500, "y")));

    DiffView view;
    view.setTexts(lines(500, "x"), lines(500, "y"));
    // The limit counts lines, not rows: 499 shared lines, one removed and one added make 501 rows.
    EXPECT_EQ(view.rows().size(), 501);
    EXPECT_TRUE(view.findChild<QWidget*>("diffCapNote")->isHidden());
    view.setTexts(oldText, newText);
    EXPECT_FALSE(view.findChild<QWidget*>("diffCapNote")->isHidden());
}

TEST(LineDiff, RowsWrapLongLinesInTheirCell) {
    const SideBySideRow shortRow{"a", "a", Kind::unchanged};
    // With no space in 400 letters, the cell must break inside the word.
    const SideBySideRow longRow{QString(400, u'x'), "", Kind::removed};
    EXPECT_GT(DiffView::rowHeight(longRow, 300), 3 * DiffView::rowHeight(shortRow, 300));
    // An added line's empty left cell does not make the row shorter than one line.
    EXPECT_EQ(DiffView::rowHeight({"", "b", Kind::added}, 300), DiffView::rowHeight(shortRow, 300));
}
