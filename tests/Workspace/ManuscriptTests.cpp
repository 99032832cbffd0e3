/*
 * Checks the commands that create, edit, rename, delete and hide books. A command writes to the
 * database or the settings and brings the view model's list, selection and hidden set into line,
 * so tests compare both sides afterwards. Internals puts the view model directly into the state a
 * test needs, without going through a command. Change signals are recorded by a spy set up after
 * that preparation, so it sees only the command itself.
 */
#include <QSignalSpy>

#include "Platform/UserDefaults.h"
#include "ViewModels/OutlineArea.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Manuscripts : public Workspace {
  protected:
    // Reads the settings instead of the view model, so that the two can be compared. An empty
    // result does not show that the key exists, which is why tests also ask contains.
    QSet<qint64> storedHiddenIDs() {
        QSet<qint64> ids;
        for (const QVariant& v : UserDefaults::standard().object(ContentViewModel::hiddenKey).toList())
            ids.insert(v.toLongLong());
        return ids;
    }
};

}  // namespace

TEST_F(Manuscripts, SheetOpensForANewOrAnExistingBook) {
    const Manuscript m = manuscript("Open");
    vm.editManuscript(m);
    EXPECT_EQ(vm.editingManuscript(), m);
    // Closed again before the spy is made, so that createNewManuscript has to reopen the sheet. It
    // clears the edited book first and raises the flag second, so a sheet reacting to the flag
    // does not see the former book.
    vm.setShowManuscriptEdit(false);
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    vm.createNewManuscript();
    EXPECT_FALSE(vm.editingManuscript());
    EXPECT_TRUE(vm.showManuscriptEdit());
    EXPECT_EQ(announced(spy), QList<Field>({Field::editingManuscript, Field::showManuscriptEdit}));
}

TEST_F(Manuscripts, CreateAppendsTheStoredBookAndSelectsIt) {
    Internals::setManuscripts(vm, {manuscript("First")});
    // A chapter id that belongs to no chapter of this test stands for what an earlier book left
    // selected.
    Internals::setSelectedChapterId(vm, 7);
    Manuscript draft;
    draft.title = "Second";
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    vm.createManuscript(draft);

    ASSERT_EQ(vm.manuscripts().size(), 2);
    const Manuscript& stored = vm.manuscripts().last();
    ASSERT_TRUE(stored.id);
    EXPECT_EQ(db.fetchManuscript(*stored.id)->title, "Second");
    EXPECT_EQ(vm.selectedManuscript(), stored);
    // Selecting the new book goes through the change of book: its (empty) lists, and no chapter of
    // another book left selected.
    EXPECT_FALSE(vm.selectedChapterId());
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
    EXPECT_EQ(announced(spy).mid(0, 2), QList<Field>({Field::manuscripts, Field::selectedManuscript}));
    EXPECT_EQ(announced(spy).last(), Field::selectedChapterId);
}

TEST_F(Manuscripts, UpdateAndRenameReplaceTheListElementAndTheSelection) {
    const Manuscript a = manuscript("A");
    const Manuscript b = manuscript("B");
    Internals::setManuscripts(vm, {a, b});
    Internals::setSelectedManuscript(vm, b);

    Manuscript edited = b;
    edited.genre = "Noir";
    vm.updateManuscript(edited);
    EXPECT_EQ(vm.manuscripts()[1].genre, "Noir");
    EXPECT_GT(vm.manuscripts()[1].updatedAt, b.updatedAt);
    EXPECT_EQ(vm.selectedManuscript(), vm.manuscripts()[1]);
    EXPECT_EQ(db.fetchManuscript(*b.id)->genre, "Noir");

    struct Rename {
        QString input;
        QString stored;
    };
    // The title is trimmed before it is used. Two blanks and a tab trim to nothing, so the title
    // stays B and nothing is announced; the last input becomes New Title. That case has to come
    // last, as the others expect B to be stored still.
    for (const Rename& r : {Rename{"  \t", "B"}, Rename{"\n", "B"}, Rename{"  New Title\n", "New Title"}}) {
        QSignalSpy spy(&vm, &ContentViewModel::changed);
        vm.renameManuscript(vm.manuscripts()[1], r.input);
        EXPECT_EQ(db.fetchManuscript(*b.id)->title, r.stored) << r.input.toStdString();
        EXPECT_EQ(vm.manuscripts()[1].title, r.stored);
        EXPECT_EQ(vm.selectedManuscript()->title, r.stored);
        EXPECT_EQ(spy.isEmpty(), r.stored == "B");
    }

    // A selected book missing from the list: the selection follows, the list stays.
    Internals::setManuscripts(vm, {a});
    edited = *vm.selectedManuscript();
    edited.genre = "Gothic";
    vm.updateManuscript(edited);
    EXPECT_EQ(vm.manuscripts(), QList<Manuscript>{a});
    EXPECT_EQ(vm.selectedManuscript()->genre, "Gothic");

    // Without an id nothing happens.
    Manuscript loose;
    loose.title = "Loose";
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    vm.updateManuscript(loose);
    vm.renameManuscript(loose, "Other");
    vm.deleteManuscript(loose);
    vm.hideManuscript(loose);
    vm.unhideManuscript(loose);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_EQ(count("manuscripts"), 2);
}

TEST_F(Manuscripts, FailedWritesSetErrorLogAndChangeNothing) {
    const Manuscript m = manuscript("Guarded");
    Internals::setManuscripts(vm, {m});
    Internals::setSelectedManuscript(vm, m);
    refuseWrites("manuscripts");

    struct Case {
        const char* prefix;
        std::function<void()> run;
    };
    Manuscript fresh;
    fresh.title = "Fresh";
    Manuscript edited = m;
    edited.genre = "Changed";
    const Case cases[] = {
        {"❌ Failed to create manuscript: ", [&] { vm.createManuscript(fresh); }},
        {"❌ Failed to update manuscript: ", [&] { vm.updateManuscript(edited); }},
        {"❌ Failed to rename manuscript: ", [&] { vm.renameManuscript(m, "Renamed"); }},
        {"❌ Failed to delete manuscript: ", [&] { vm.deleteManuscript(m); }},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Clearing the error before the spy exists makes the error seen afterwards belong to this
        // command, and leaves a single announcement to expect: no list or selection may be touched
        // when the write is refused.
        Internals::setError(vm, {});
        QSignalSpy spy(&vm, &ContentViewModel::changed);
        c.run();
        ASSERT_TRUE(vm.error()) << c.prefix;
        EXPECT_TRUE(errorText(vm.error()).contains("refused"));
        EXPECT_EQ(log.lines, QStringList{c.prefix + errorText(vm.error())});
        EXPECT_EQ(announced(spy), QList<Field>{Field::error});
        EXPECT_EQ(vm.manuscripts(), QList<Manuscript>{m});
        EXPECT_EQ(vm.selectedManuscript(), m);
    }
    EXPECT_EQ(*db.fetchManuscript(*m.id), m);
}

TEST_F(Manuscripts, DeletingTheSelectedBookClearsEverythingThatBelongedToIt) {
    UserDefaults::standard().set("QuilloryCreateSampleData", true);
    vm.loadInitialDataNow();
    const Manuscript sample = *vm.selectedManuscript();
    const Manuscript other = manuscript("Other");
    // The load ran before this book was stored, so it is added to the list by hand.
    Internals::setManuscripts(vm, vm.manuscripts() + QList<Manuscript>{other});
    // With hidden books shown, hiding the sample keeps it selected, which the rest of the test
    // relies on.
    vm.setShowAllBooks(true);
    vm.hideManuscript(sample);
    // One record in each of these lists gives the deletion something to clear.
    Internals::setOutlineItems(vm, {OutlineItem{}});
    Internals::setPlanets(vm, {Planet{}});

    vm.deleteManuscript(other);  // not selected: the selection stays
    EXPECT_EQ(vm.selectedManuscript(), sample);
    ASSERT_TRUE(vm.selectedScene());

    vm.deleteManuscript(sample);
    EXPECT_TRUE(vm.manuscripts().isEmpty());
    EXPECT_EQ(count("manuscripts") + count("chapters") + count("scenes"), 0);
    EXPECT_FALSE(vm.selectedManuscript());
    EXPECT_FALSE(vm.selectedChapter());
    EXPECT_FALSE(vm.selectedChapterId());
    EXPECT_FALSE(vm.selectedScene());
    EXPECT_TRUE(vm.outline().outlineItems().isEmpty());
    EXPECT_TRUE(vm.world().planets().isEmpty());
    EXPECT_TRUE(vm.hiddenManuscriptIDs().isEmpty());
    // The key stays with an empty list; deletion takes the id out rather than removing the
    // setting.
    EXPECT_TRUE(UserDefaults::standard().contains(ContentViewModel::hiddenKey));
    EXPECT_TRUE(storedHiddenIDs().isEmpty());
}

TEST_F(Manuscripts, HidingStoresTheIdsAndDeselectsOnlyWhileHiddenBooksAreNotShown) {
    const Manuscript a = manuscript("A");
    const Manuscript b = manuscript("B");
    // The second round starts from an empty hidden set because the first ends by unhiding all.
    // Hiding the selected book A clears the selection in the first round and keeps it in the
    // second, so has_value() equals showAll.
    for (const bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        vm.setShowAllBooks(showAll);
        Internals::setSelectedManuscript(vm, a);
        vm.hideManuscript(a);
        vm.hideManuscript(b);
        EXPECT_EQ(vm.hiddenManuscriptIDs(), QSet<qint64>({*a.id, *b.id}));
        EXPECT_EQ(storedHiddenIDs(), QSet<qint64>({*a.id, *b.id}));
        EXPECT_EQ(vm.selectedManuscript().has_value(), showAll);

        Internals::setSelectedManuscript(vm, b);
        vm.unhideManuscript(b);
        EXPECT_EQ(storedHiddenIDs(), QSet<qint64>{*a.id});
        EXPECT_EQ(vm.selectedManuscript(), b);

        vm.unhideAllManuscripts();
        EXPECT_TRUE(vm.hiddenManuscriptIDs().isEmpty());
        EXPECT_TRUE(UserDefaults::standard().contains(ContentViewModel::hiddenKey));
        EXPECT_EQ(UserDefaults::standard().object(ContentViewModel::hiddenKey).toList(), QVariantList{});
    }
    EXPECT_EQ(count("manuscripts"), 2);
}

TEST_F(Manuscripts, StoredHiddenIdsAreReadAsAnArrayOfNumbersOrNotAtAll) {
    struct Case {
        const char* name;
        QVariant stored;
        QSet<qint64> hidden;
    };
    // -9000000000 does not fit in 32 bits, so ids must stay 64 bits wide from the settings to the
    // set. One entry that is not a number discards the whole array: 5 with abc gives an empty set,
    // not 5 alone.
    const Case cases[] = {
        {"numbers", QVariantList{5, qint64(-9000000000)}, {5, -9000000000}},
        {"numbers as the settings file gives them back", QStringList{"5", "7"}, {5, 7}},
        {"repeats collapse", QVariantList{5, 5}, {5}},
        {"a text among numbers hides nothing", QVariantList{5, "abc"}, {}},
        {"not an array", QString("5"), {}},
        {"absent", QVariant(), {}},
    };
    for (const Case& c : cases) {
        // An invalid QVariant means that the key is to be missing. It must be removed, or the
        // value of the case before would still be read.
        if (c.stored.isValid())
            UserDefaults::standard().set(ContentViewModel::hiddenKey, c.stored);
        else
            UserDefaults::standard().remove(ContentViewModel::hiddenKey);
        vm.loadInitialDataNow();
        EXPECT_EQ(vm.hiddenManuscriptIDs(), c.hidden) << c.name;
    }
}
