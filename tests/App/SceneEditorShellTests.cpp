#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "Platform/SceneText.h"
#include "ShellFixture.h"
#include "ViewModels/SceneEditSession.h"
#include "Views/Components/MessageBar.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneEditorView.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using ShellSceneEditor = ShellTest;

void refuseSceneWrites(DatabaseManager& db, bool refuse) {
    db.queue().write([refuse](Database& d) {
        d.execute(refuse ? QStringLiteral(R"(CREATE TRIGGER "refuse" BEFORE UPDATE ON "scenes" BEGIN
                                              SELECT RAISE(ABORT, 'disk I/O error'); END)")
                         : QStringLiteral(R"(DROP TRIGGER "refuse")"));
    });
}

// Typing that cannot be stored is neither lost silently nor reported twice: the header says so, the
// window asks before closing, and a close after the store works again keeps the text.
TEST_F(ShellSceneEditor, TypingThatCannotBeStoredHoldsTheWindowOpenUntilTheWriterDecides) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().loadInitialDataNow();
    drainEvents();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    QStringList asked;
    window().setUnsavedQuestion([&](const QString& text) {
        asked.append(text);
        return false;
    });

    refuseSceneWrites(db, true);
    QTest::keyClicks(editor->editor()->textView(), QStringLiteral("Kept "));
    editor->flushSave();
    drainEvents();
    EXPECT_EQ(editor->session().state(), SceneEditSession::State::failed);
    EXPECT_FALSE(window().messageBar().isVisible());  // the header reports it

    EXPECT_FALSE(window().close());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.value(0).contains(QStringLiteral("disk I/O error")));
    // Said in the writer's terms: what failed, why, and that nothing is lost.
    const QString said = QStringLiteral(
        "The library file could not be written: disk I/O error. Your text is kept in the editor and will be "
        "stored when the library can be written again; Ctrl+S tries now.");
    EXPECT_EQ(asked.value(0), said);
    EXPECT_EQ(editor->findChild<QToolButton*>(QStringLiteral("saveButton"))->toolTip(), said);

    refuseSceneWrites(db, false);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(SceneText::plainText(db.fetchScene(*scenes.first().id)->content),
              QStringLiteral("Kept Stored words."));
}

// Ctrl+Alt+C on a passage of a long scene: the new note opens for writing below the scene's fields,
// and the inspector shows all of it with its Save and Cancel, at the smallest and the default size.
TEST_F(ShellSceneEditor, ANewCommentShowsItsWholeNoteWithItsButtons) {
    const QList<Scene> scenes = addBook(QStringLiteral("Salt Road"));
    showLoaded();
    vm().selectScene(scenes.first());
    drainEvents();
    auto* editor = window().findChild<SceneEditorView*>();
    ASSERT_TRUE(editor);
    for (const QSize& size : {QSize(1000, 700), QSize(1280, 820)}) {
        SCOPED_TRACE(size.height());
        window().resize(size);
        vm().setShowSceneInspector(false);
        drainEvents();
        QTextCursor passage(editor->editor()->textView()->document());
        passage.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        editor->editor()->textView()->setTextCursor(passage);
        press(editor->editor()->textView(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
        auto* scroll = window().findChild<QScrollArea*>(QStringLiteral("inspectorScroll"));
        auto* note = window().findChild<QPlainTextEdit*>(QStringLiteral("commentNoteEditor"));
        ASSERT_TRUE(scroll && note);
        EXPECT_EQ(QApplication::focusWidget(), note);
        for (QWidget* part : {static_cast<QWidget*>(note), window().findChild<QWidget*>("saveNoteButton"),
                              window().findChild<QWidget*>("cancelNoteButton")}) {
            const QRect place(part->mapTo(scroll->viewport(), QPoint()), part->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(place)) << part->objectName().toStdString();
        }
    }
}

}  // namespace
