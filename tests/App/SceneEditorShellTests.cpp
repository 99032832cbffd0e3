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

}  // namespace
