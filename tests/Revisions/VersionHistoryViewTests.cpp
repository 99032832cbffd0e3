/*
 * Exercises the version history sheet of one scene: the list of versions, the comparison with the
 * current text, snapshots, restoring and the keyboard. The fixture saves a scene and selects it in
 * the model, and open() shows a sheet on it. Versions are mostly written straight to the database,
 * so a test stores them before opening the sheet or reloads the history afterwards. Tests that
 * follow the keyboard wait for an active window, since focus cannot be checked without one.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

#include "ViewModels/SceneEditSession.h"
#include "Views/Components/DiffView.h"
#include "Views/Revisions/VersionHistoryView.h"
#include "Views/Style/FocusRing.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// The history sheet of an open scene, shown.
class HistorySheet : public Workspace {
  protected:
    HistorySheet() {
        book = manuscript("Book");
        ch = chapter(book, 1);
        s = scene(ch, 1);
        s.content = QStringLiteral("The ferry docked.\nNobody came.");
        // Saved before it is selected, so the model and the database start out with the same two
        // lines of text.
        s = db.saveScene(s);
        Internals::setSelectedManuscript(vm, book);
        Internals::setSelectedChapter(vm, ch);
        Internals::setSelectedScene(vm, s);
    }

    VersionHistoryView& open() {
        // Builds the new sheet and then destroys the one before, so pointers to children of an
        // earlier sheet must not be used after a second call.
        sheet = std::make_unique<VersionHistoryView>(vm, s);
        sheet->show();
        drainEvents();
        return *sheet;
    }
    // Writes past the model, so a sheet that is already open does not list the version until the
    // history is loaded again. The word count is 2 whatever the text, a labelled version counts as
    // a manual snapshot, and the age is taken back from the fixture's clock.
    SceneVersion stored(const QString& content, const std::optional<QString>& label, int minutesAgo) {
        SceneVersion v;
        v.sceneId = *s.id;
        v.content = content;
        v.wordCount = 2;
        v.label = label;
        v.isManualSnapshot = label.has_value();
        v.createdAt = clock.addSecs(-60 * minutesAgo);
        return db.saveSceneVersion(v);
    }
    template <class W = QWidget>
    W* child(const char* name) const {
        W* found = sheet->findChild<W*>(QString::fromLatin1(name));
        // Records a failure but does not stop the test, so callers that use the result directly
        // will dereference null if the name is wrong.
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Tells whether the child would show in an open sheet. It can therefore still be asked after a
    // restore has closed the sheet.
    bool shows(const char* name) const { return child(name)->isVisibleTo(sheet.get()); }
    QListView* list() const { return child<QListView>("versionList"); }
    // Row 0 is the newest version and the last row the oldest. Draining the events lets the sheet
    // take in the selection before a test reads it.
    void selectRow(int row) {
        list()->setCurrentIndex(list()->model()->index(row, 0));
        drainEvents();
    }
    QList<SideBySideRow> diffRows() const { return child<DiffView>("diffView")->rows(); }
    // The snapshot prompt opened over a stored version, the keyboard in its label.
    QLineEdit* openSnapshotLabel() {
        stored("Older", QStringLiteral("Draft"), 10);
        open();
        selectRow(0);
        QTest::mouseClick(child<QWidget>("saveSnapshotButton"), Qt::LeftButton);
        QDialog* prompt = sheet->snapshotPrompt();
        // Gives null when the prompt or its field is missing, so the caller has to assert the
        // result before typing into it.
        if (!prompt) return nullptr;
        drainEvents();
        // The focus belongs to the active window, so the prompt is made active before its field
        // takes the keyboard.
        QApplication::setActiveWindow(prompt);
        auto* field = prompt->findChild<QLineEdit*>("snapshotLabelField");
        if (field) field->setFocus(Qt::TabFocusReason);
        return field;
    }

    Manuscript book;
    Chapter ch;
    Scene s;
    std::unique_ptr<VersionHistoryView> sheet;
};

}  // namespace

TEST_F(HistorySheet, WithoutVersionsShowsThePromptAndTheFiveMinuteSentence) {
    open();
    EXPECT_GE(sheet->minimumWidth(), 820);
    EXPECT_GE(sheet->minimumHeight(), 560);
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_EQ(child<QStackedWidget>("diffPanel")->currentWidget(), child("diffPlaceholder"));
    EXPECT_EQ(child<QLabel>("selectVersionPrompt")->text(), "Select a version to compare");
    EXPECT_TRUE(shows("autoSaveNote"));
    EXPECT_EQ(child<QLabel>("autoSaveNote")->text(),
              "Versions are saved automatically every 5 minutes while you write.");
    EXPECT_FALSE(child<QPushButton>("restoreButton")->isEnabled());
    EXPECT_FALSE(shows("selectedVersionAge"));

    // Once a version exists the sentence goes; nothing is selected until a row is.
    stored("Older", QStringLiteral("Draft"), 10);
    // The version was stored behind the model's back, so the history is loaded again for the open
    // sheet to hear of it.
    vm.editor().loadVersionHistory(*s.id);
    drainEvents();
    EXPECT_EQ(list()->model()->rowCount(), 1);
    EXPECT_FALSE(shows("autoSaveNote"));
    EXPECT_FALSE(child<QPushButton>("restoreButton")->isEnabled());
}

TEST_F(HistorySheet, SelectingAVersionComparesItOnceWithTheCurrentText) {
    stored(QStringLiteral("The ferry docked.\nAnn waited."), QStringLiteral("Harbour"), 120);
    stored(QStringLiteral("RTF_BASE64:not base64!"), std::nullopt, 5);
    open();
    ASSERT_EQ(list()->model()->rowCount(), 2);
    auto* rows = child<QListView>("diffRows");
    // Counts the fillings of the comparison. The spy is set before the first selection, so the
    // count starts from zero.
    QSignalSpy resets(rows->model(), &QAbstractItemModel::modelReset);

    selectRow(1);  // oldest last
    EXPECT_EQ(sheet->selectedVersion()->label, "Harbour");
    EXPECT_EQ(child<QLabel>("selectedVersionAge")->text(), "2 hours ago");
    EXPECT_EQ(child<QLabel>("selectedVersionWords")->text(), "2 words");
    EXPECT_TRUE(child<QPushButton>("restoreButton")->isEnabled());
    using Kind = SideBySideRow::Kind;
    // The shared first line stays in one row. The changed line becomes two rows, the version's
    // text on the left before the scene's text on the right.
    EXPECT_EQ(diffRows(), (QList<SideBySideRow>{{"The ferry docked.", "The ferry docked.", Kind::unchanged},
                                                {"Ann waited.", "", Kind::removed},
                                                {"", "Nobody came.", Kind::added}}));
    // Painting and an autosave handing the same text again compare nothing anew.
    sheet->grab();
    // Hands the model a fresh copy of the scene with equal text. The sheet must see that nothing
    // has changed and leave the rows alone.
    Internals::setSelectedScene(vm, *db.fetchScene(*s.id));
    drainEvents();
    sheet->grab();
    EXPECT_EQ(resets.size(), 1);

    // An unreadable version compares as empty text.
    selectRow(0);
    // Empty text still counts as one blank line, which is reported as removed before the scene's
    // own lines are added.
    EXPECT_EQ(diffRows().first(), (SideBySideRow{"", "", Kind::removed}));
    EXPECT_EQ(resets.size(), 2);
}

// Return in the label field saves the snapshot with its label, as "Save" does.
TEST_F(HistorySheet, ReturnInTheSnapshotLabelSaves) {
    QLineEdit* field = openSnapshotLabel();
    ASSERT_TRUE(field);
    QTest::keyClicks(field, "Keep");
    QTest::keyClick(field, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(sheet->snapshotPrompt());
    // The history comes newest first, so the snapshot just saved is the first entry.
    EXPECT_EQ(db.fetchSceneVersions(*s.id).first().label, std::optional<QString>("Keep"));
}

// Tab from the label goes through both buttons and back to the label.
TEST_F(HistorySheet, TabInTheSnapshotPromptReachesBothButtons) {
    QLineEdit* field = openSnapshotLabel();
    ASSERT_TRUE(field);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QStringList visited;
    // Three presses must visit three different controls, the label among them, which shows that
    // the prompt keeps the Tab key within itself.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // Sorted by name, so the test does not depend on which of the two buttons comes first.
    visited.sort();
    EXPECT_EQ(visited, QStringList({"cancelSnapshot", "saveSnapshot", "snapshotLabelField"}));
}

TEST_F(HistorySheet, SnapshotsStoreTheLabelAsTypedAndKeepTheSelection) {
    stored("Older", QStringLiteral("Draft"), 10);
    open();
    selectRow(0);
    // An empty field stores no label at all, while two blanks are stored as they are, without
    // trimming.
    const struct {
        QString typed;
        std::optional<QString> label;
    } cases[] = {{"", std::nullopt},
                 {"  ", QStringLiteral("  ")},
                 {"Before the storm", QStringLiteral("Before the storm")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Gives each snapshot a later time than the one before, so that the newest is sure to come
        // first when the history is fetched.
        clock = clock.addSecs(1);
        QTest::mouseClick(child<QWidget>("saveSnapshotButton"), Qt::LeftButton);
        QDialog* prompt = sheet->snapshotPrompt();
        ASSERT_TRUE(prompt);
        auto* field = prompt->findChild<QLineEdit*>("snapshotLabelField");
        EXPECT_EQ(field->placeholderText(), "Label (optional)");
        EXPECT_TRUE(field->text().isEmpty());
        field->setText(c.typed);
        prompt->findChild<QPushButton*>("saveSnapshot")->click();
        drainEvents();
        EXPECT_FALSE(sheet->snapshotPrompt());
        const SceneVersion newest = db.fetchSceneVersions(*s.id).first();
        // A snapshot is marked as manual, carries revision number 0 and holds the scene's current
        // text, whichever version is selected for comparison.
        EXPECT_EQ(std::tuple(newest.label, newest.isManualSnapshot, newest.revisionNumber, newest.content),
                  std::tuple(c.label, true, qint64(0), s.content));
        EXPECT_EQ(list()->model()->rowCount(), vm.editor().sceneVersions().size());
        EXPECT_EQ(sheet->selectedVersion()->label, "Draft");
        // The selected version is the oldest and moves down as snapshots are added above it, to
        // row 3 after the third. The selection must follow the version and not stay on row 0.
        EXPECT_EQ(list()->currentIndex().row(), list()->model()->rowCount() - 1);
    }

    // Cancel stores nothing; a failed store is told inside the prompt, which stays.
    const qint64 before = count("scene_versions");
    QTest::mouseClick(child<QWidget>("saveSnapshotButton"), Qt::LeftButton);
    sheet->snapshotPrompt()->findChild<QLineEdit*>("snapshotLabelField")->setText("never");
    sheet->snapshotPrompt()->findChild<QPushButton*>("cancelSnapshot")->click();
    drainEvents();
    EXPECT_FALSE(sheet->snapshotPrompt());
    // From here the table refuses new versions, so saving must fail with the prompt still open and
    // the number of versions unchanged.
    refuseWrites("scene_versions");
    QTest::mouseClick(child<QWidget>("saveSnapshotButton"), Qt::LeftButton);
    sheet->snapshotPrompt()->findChild<QPushButton*>("saveSnapshot")->click();
    drainEvents();
    ASSERT_TRUE(sheet->snapshotPrompt());
    auto* error = sheet->snapshotPrompt()->findChild<QLabel*>("snapshotError");
    EXPECT_TRUE(error->isVisibleTo(sheet->snapshotPrompt()));
    EXPECT_EQ(error->text(), "refused");
    EXPECT_EQ(count("scene_versions"), before);
}

TEST_F(HistorySheet, RestoreKeepsThePendingTypingAndClosesOnlyWhenStored) {
    stored(QStringLiteral("Ann waited."), QStringLiteral("Harbour"), 120);
    // The open editor's session holds typing it has not stored yet.
    SceneEditSession editor(vm, s.id, s.content);
    QStringList shown;
    // Collects the texts handed back to the editor. One entry at the end shows that the failed
    // attempt did not reload it.
    QObject::connect(&editor, &SceneEditSession::reloaded, [&](const QString& text) { shown.append(text); });
    editor.edit(QStringLiteral("The ferry docked late."));

    // The refused case must come first, while the typing is still the scene's newest text. Only
    // version writes are refused, so the typing reaches the scene even though the restore fails.
    const struct {
        const char* name;
        bool refuseCopies;
        bool closed;
        QString text;
    } cases[] = {
        {"the safety copy cannot be stored", true, false, QStringLiteral("The ferry docked late.")},
        {"restored", false, true, QStringLiteral("Ann waited.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refuseCopies) refuseWrites("scene_versions");
        open();
        // A restore may file copies above it, but the stored version is the oldest and stays in
        // the last row.
        selectRow(list()->model()->rowCount() - 1);  // the oldest
        child<QPushButton>("restoreButton")->click();
        auto* confirm = qobject_cast<QMessageBox*>(sheet->restoreConfirm());
        ASSERT_TRUE(confirm);
        EXPECT_EQ(confirm->text(), "Restore this version?");
        EXPECT_EQ(confirm->informativeText(),
                  "Your current content will be saved as 'Before restore' first, so nothing is lost.");
        confirm->findChild<QPushButton*>("restore")->click();
        drainEvents();
        EXPECT_EQ(sheet->isVisible(), !c.closed);
        EXPECT_EQ(db.fetchScene(*s.id)->content, c.text);
        EXPECT_EQ(vm.selectedScene()->content, c.text);
        EXPECT_EQ(shows("historyError"), !c.closed);
        if (!c.closed) {
            EXPECT_EQ(child<QLabel>("historyError")->text(), "The version was not restored. refused");
        }
        // Lets the second case store its safety copy, which the restore needs before it can go
        // ahead.
        if (c.refuseCopies) allowWrites("scene_versions");
    }
    EXPECT_EQ(shown, QStringList{"Ann waited."});
    bool kept = false;
    for (const SceneVersion& v : db.fetchSceneVersions(*s.id))
        if (v.label == "Before restore") kept = v.content == "The ferry docked late.";
    EXPECT_TRUE(kept);
}

TEST_F(HistorySheet, KeysClose) {
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_Escape, Qt::CTRL | Qt::Key_Return}) {
        // Each key closes the sheet, so every turn needs a new one, made active before the key is
        // sent.
        open();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), 2000));
        QTest::keyClick(sheet.get(), keys.key(), keys.keyboardModifiers());
        drainEvents();
        EXPECT_FALSE(sheet->isVisible()) << QKeySequence(keys).toString().toStdString();
    }
}

// The comparison is a Tab stop after the versions: read only, its arrows and Page Down scroll it.
TEST_F(HistorySheet, TabReachesTheComparisonWhichTheKeysScroll) {
    QStringList lines;
    // Eighty lines are more than the pane can show at once; without that, Page Down would have
    // nothing to scroll.
    for (int i = 1; i <= 80; ++i) lines.append(QStringLiteral("Line %1 of the harbour.").arg(i));
    stored(lines.join(u'\n'), QStringLiteral("Long"), 10);
    open();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), 2000));
    list()->setFocus(Qt::TabFocusReason);
    selectRow(0);
    QTest::keyClick(list(), Qt::Key_Tab);
    auto* rows = child<QListView>("diffRows");
    ASSERT_EQ(QApplication::focusWidget(), rows);
    // Read before the key is pressed, so the check holds wherever the list happens to start.
    const int top = rows->verticalScrollBar()->value();
    QTest::keyClick(rows, Qt::Key_PageDown);
    drainEvents();
    EXPECT_GT(rows->verticalScrollBar()->value(), top);
    QTest::keyClick(rows, Qt::Key_Tab);
    // Tab must lead on from the comparison, or the keyboard could not get past it to the buttons.
    EXPECT_EQ(QApplication::focusWidget(), child("restoreButton"));
}

// A scene without versions has nothing in the list to read or choose: Tab passes it by until a
// version is listed.
TEST_F(HistorySheet, AnEmptyVersionListIsNoTabStop) {
    open();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), 2000));
    QWidget* close = child("closeButton");
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Tab);
    // The list lies between these two buttons, and with no versions the focus goes straight from
    // one to the other.
    EXPECT_EQ(QApplication::focusWidget(), child("doneButton"));

    stored("Older", QStringLiteral("Draft"), 10);
    vm.editor().loadVersionHistory(*s.id);
    drainEvents();
    // Starts again from the same button, so the only difference between the two Tab presses is the
    // version now listed.
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list());
}

// The ring around whichever of the two holds the keyboard is drawn over it: the comparison keeps its
// width, and the sheet keeps its two panes.
TEST_F(HistorySheet, TheKeyboardLeavesTheComparisonItsWidth) {
    // Made before the sheet opens and kept until the end of the test, so it is there for both
    // focus changes.
    FocusRing ring;
    stored(QStringLiteral("Older"), QStringLiteral("Draft"), 10);
    open();
    sheet->resize(900, 600);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get(), 2000));
    auto* split = child<QSplitter>("historySplitter");
    auto* comparison = child("diffView");
    selectRow(0);
    // Return in the list moves the keyboard into the comparison; the width is measured there first
    // and again with the focus back in the list.
    QTest::keyClick(list(), Qt::Key_Return);
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), child("diffRows"));
    const int width = comparison->width();
    EXPECT_GT(width, sheet->width() / 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    drainEvents();
    ASSERT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(comparison->width(), width);
    // A QSplitter takes a child widget added to it as another pane. A ring placed inside it would
    // raise this count and take width from the comparison.
    EXPECT_EQ(split->count(), 2);
}
