/*
 * Checks two pieces that keep screens up to date. FieldWatch folds a burst of change signals into
 * one callback per event-loop turn, and RecordListModel turns a new list of records into row
 * changes that keep indexes alive. The watch tests emit the signals by hand, let the queued
 * refresh run through settle(), and then read what the callback captured by reference. The model
 * tests fill a model, attach spies, set a second list and compare signals and contents.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "ViewModels/FieldWatch.h"
#include "ViewModels/RecordListModel.h"
#include "WorkspaceFixture.h"

namespace quillory::test {
namespace {

using FieldWatchTest = Workspace;

// A refresh is queued rather than run inside the emit, so a count read before this call still
// shows the old value. It delivers what is already posted and does not wait for later work.
void settle() {
    QCoreApplication::processEvents();
}

TEST_F(FieldWatchTest, RefreshesOncePerTurnForItsFieldsOnly) {
    QObject owner;
    int refreshes = 0;
    new FieldWatch(
        vm, {Field::manuscripts, Field::hiddenManuscriptIDs}, [&] { ++refreshes; }, &owner);

    Q_EMIT vm.changed(Field::manuscripts);
    Q_EMIT vm.changed(Field::hiddenManuscriptIDs);
    Q_EMIT vm.changed(Field::manuscripts);
    EXPECT_EQ(refreshes, 0) << "a refresh waits for the turn to end";
    settle();
    EXPECT_EQ(refreshes, 1);

    // showWiki is not in the watched set, so the count stays at 1 even after a full turn.
    Q_EMIT vm.changed(Field::showWiki);
    settle();
    EXPECT_EQ(refreshes, 1);

    // A watch must arm itself again after each refresh: this signal in a later turn takes the
    // count from 1 to 2.
    Q_EMIT vm.changed(Field::hiddenManuscriptIDs);
    settle();
    EXPECT_EQ(refreshes, 2);
}

TEST_F(FieldWatchTest, OneWatchOverTheViewModelAndItsWorldAreaRefreshesOncePerTurn) {
    QObject owner;
    int refreshes = 0;
    (new FieldWatch(
         vm, {Field::middleSection}, [&] { ++refreshes; }, &owner))
        ->watch(vm.world(), {WorldArea::Field::selectedDeity});

    // The signals come from two different objects, yet both feed the same pending refresh, so one
    // turn gives 1 and not 2.
    Q_EMIT vm.changed(Field::middleSection);
    Q_EMIT vm.world().changed(WorldArea::Field::selectedDeity);
    settle();
    EXPECT_EQ(refreshes, 1);

    Q_EMIT vm.world().changed(WorldArea::Field::deities);
    settle();
    EXPECT_EQ(refreshes, 1) << "a field of the area it does not watch";

    Q_EMIT vm.world().changed(WorldArea::Field::selectedDeity);
    settle();
    EXPECT_EQ(refreshes, 2);

    // The area announces the book when the view model's selected manuscript is assigned.
    QSignalSpy book(&vm.world(), &WorldArea::changed);
    // There is no settle() before the count is read, so the area has to announce the book during
    // the assignment itself.
    Internals::setSelectedManuscript(vm, std::nullopt);
    ASSERT_EQ(book.count(), 1);
    EXPECT_EQ(book.at(0).at(0).value<WorldArea::Field>(), WorldArea::Field::book);
}

TEST_F(FieldWatchTest, StopsWithItsOwnerEvenWithARefreshQueued) {
    int refreshes = 0;
    {
        // The inner scope destroys the owner after the emit but before the events run, which
        // leaves a refresh pending at that moment. The counter is declared outside, so a late
        // callback would still have a live variable to increment.
        QObject owner;
        new FieldWatch(
            vm, {Field::manuscripts}, [&] { ++refreshes; }, &owner);
        Q_EMIT vm.changed(Field::manuscripts);
    }
    settle();
    // The first settle() covers the refresh that was already queued; this emit checks that a new
    // signal no longer reaches the callback either.
    Q_EMIT vm.changed(Field::manuscripts);
    settle();
    EXPECT_EQ(refreshes, 0);
}

TEST_F(FieldWatchTest, IdWatchIgnoresReassignmentsOfTheSameRecord) {
    QObject owner;
    std::optional<qint64> selected = 1;
    QList<std::optional<qint64>> seen;
    // The id read at creation is the baseline, here 1. The emits then read 1, 2, nullopt and
    // nullopt, and only a value that differs from the previous one is reported, which leaves 2 and
    // nullopt in `seen`. Losing the selection therefore counts as a change, but only once.
    FieldWatch::onIdChange(
        vm, Field::selectedScene, [&] { return selected; }, [&] { seen.append(selected); }, &owner);

    Q_EMIT vm.changed(Field::selectedScene);  // an autosave re-assigning scene 1
    settle();
    selected = 2;
    Q_EMIT vm.changed(Field::selectedScene);
    settle();
    selected = std::nullopt;
    Q_EMIT vm.changed(Field::selectedScene);
    settle();
    Q_EMIT vm.changed(Field::selectedScene);
    settle();
    EXPECT_EQ(seen, (QList<std::optional<qint64>>{2, std::nullopt}));
}

// The id is the key that ties a row to its record, and it may be absent. Equality also compares
// the text, so two rows with the same id and different text are an edit of one record.
struct Row {
    std::optional<qint64> id;
    QString text;
    bool operator==(const Row&) const = default;
};

// The text is derived from the id, so rows({1, 2}) gives "t1" and "t2". Lists built here differ
// only in membership and order until a test changes a text.
QList<Row> rows(std::initializer_list<qint64> ids, const QString& text = QStringLiteral("t")) {
    QList<Row> list;
    for (qint64 id : ids) list.append({id, text + QString::number(id)});
    return list;
}

TEST(RecordListModelTest, AppliesEveryChangeWithoutAReset) {
    struct Case {
        const char* name;
        QList<Row> before, after;
    };
    QList<Row> edited = rows({1, 2, 3});
    edited[1].text = QStringLiteral("edited");
    const Case cases[] = {
        {"first fill", {}, rows({1, 2, 3})},
        {"unchanged", rows({1, 2, 3}), rows({1, 2, 3})},
        {"edit in place", rows({1, 2, 3}), edited},
        {"append", rows({1, 2}), rows({1, 2, 3, 4})},
        {"insert in the middle", rows({1, 4}), rows({1, 2, 3, 4})},
        {"remove runs", rows({1, 2, 3, 4, 5, 6}), rows({1, 4, 6})},
        {"clear", rows({1, 2}), {}},
        {"reverse", rows({1, 2, 3, 4}), rows({4, 3, 2, 1})},
        {"mixed", rows({1, 2, 3, 4, 5}), rows({6, 5, 3, 7, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordListModel<Row> model(
            [](const Row& r, int role) { return role == Qt::DisplayRole ? r.text : QVariant(); });
        // Filling the model before the spies exist keeps the first list out of the counts.
        model.setRecords(c.before);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setRecords(c.after);
        EXPECT_EQ(model.records(), c.after);
        EXPECT_EQ(resets.count(), 0);
        // Only the "unchanged" case gets here; it must not announce data changes for equal rows.
        if (c.before == c.after) {
            EXPECT_EQ(changes.count(), 0);
        }
    }
}

TEST(RecordListModelTest, KeepsAnIndexOnItsRecordThroughAReorderAndAnEdit) {
    RecordListModel<Row> model([](const Row& r, int) { return r.text; });
    model.setRecords(rows({1, 2, 3}));
    // Row 1 holds record 2. In the next list that record sits at row 2 with a new text, so the
    // index must move with it, and only that record causes a dataChanged because "t3" and "t1"
    // stay the same.
    QPersistentModelIndex kept = model.index(1);
    QList<Row> next = rows({3, 1, 2});
    next[2].text = QStringLiteral("renamed");
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    model.setRecords(next);
    ASSERT_TRUE(kept.isValid());
    EXPECT_EQ(kept.row(), 2);
    EXPECT_EQ(kept.data().toString(), QStringLiteral("renamed"));
    EXPECT_EQ(changes.count(), 1);
    // rowOf takes a record id, not a row: record 1 is now at row 1, and an unknown id gives -1.
    EXPECT_EQ(model.rowOf(1), 1);
    EXPECT_EQ(model.rowOf(9), -1);
}

TEST(RecordListModelTest, ResetsWhenKeysAreMissingOrRepeated) {
    RecordListModel<Row> model([](const Row& r, int) { return r.text; });
    model.setRecords(rows({1, 2}));
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // Two rows share key 1 here and the next list has a row without a key. Neither can be matched
    // by id, so each call costs one reset, and the new contents still have to arrive.
    model.setRecords({{1, "a"}, {1, "b"}});
    model.setRecords({{std::nullopt, "unsaved"}});
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.records(), (QList<Row>{{std::nullopt, "unsaved"}}));
}

}  // namespace
}  // namespace quillory::test
