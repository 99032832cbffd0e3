#include <QMetaObject>
#include <functional>

#include "ViewModels/SceneEditSession.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using State = SceneEditSession::State;

// A scene open in a session; every text the store is given for it is recorded, in order.
class EditSession : public Workspace {
  protected:
    EditSession() {
        const Manuscript book = manuscript(QStringLiteral("Book"));
        const Chapter one = chapter(book, 1);
        first = scene(one, 1);
        second = scene(one, 2);
        execute(QStringLiteral(R"(CREATE TABLE "written" ("scene_id" INTEGER, "content" TEXT))"));
        execute(QStringLiteral(
            R"(CREATE TRIGGER "record_writes" AFTER UPDATE OF "content" ON "scenes" BEGIN
                 INSERT INTO "written" VALUES (NEW."id", NEW."content"); END)"));
        vm.selectScene(first);
    }

    // The texts stored since the fixture was made, as "id:text".
    QStringList written() {
        const SqlValue rows = db.queue().read([](Database& d) {
            return d.scalar(QStringLiteral(
                R"(SELECT group_concat("scene_id" || ':' || "content", '|') FROM (SELECT * FROM "written" ORDER BY rowid))"));
        });
        const auto* text = std::get_if<QString>(&rows);
        return text ? text->split(u'|') : QStringList();
    }
    QString at(const Scene& s, const char* text) { return QStringLiteral("%1:%2").arg(*s.id).arg(text); }
    // The pause ends.
    static void elapse(SceneEditSession& session) {
        ASSERT_TRUE(session.timer().isActive());
        QMetaObject::invokeMethod(&session.timer(), "timeout");
    }

    Scene first, second;
};

TEST_F(EditSession, OnlyTheLastChangeBeforeAPauseIsWritten) {
    SceneEditSession session(vm, first.id, first.content);
    EXPECT_EQ(session.state(), State::idle);
    EXPECT_EQ(session.timer().interval(), 2000);
    for (const char* text : {"O", "On", "Onc", "Once"}) {
        session.edit(QString::fromLatin1(text));
        EXPECT_EQ(session.state(), State::pending);
        EXPECT_TRUE(session.timer().isActive());
    }
    EXPECT_TRUE(written().isEmpty());
    elapse(session);
    EXPECT_EQ(written(), QStringList{at(first, "Once")});
    EXPECT_EQ(session.state(), State::saved);
    EXPECT_EQ(session.savedAt(), clock);
}

TEST_F(EditSession, FlushWritesAWaitingChangeOnceAndNothingOtherwise) {
    SceneEditSession session(vm, first.id, first.content);
    session.flush();  // nothing typed
    EXPECT_EQ(session.state(), State::idle);
    session.edit(QStringLiteral("Typed"));
    EXPECT_TRUE(session.flush());
    EXPECT_FALSE(session.timer().isActive());
    session.flush();  // already stored
    drainEvents();
    EXPECT_EQ(written(), QStringList{at(first, "Typed")});
    EXPECT_EQ(session.state(), State::saved);
}

// The view model's operations that read the stored text ask first; the answer is in the store when
// the request returns.
TEST_F(EditSession, AFlushRequestStoresBeforeItReturns) {
    SceneEditSession session(vm, first.id, first.content);
    session.edit(QStringLiteral("Before the snapshot"));
    vm.flushPendingEditorSave();
    EXPECT_EQ(written(), QStringList{at(first, "Before the snapshot")});
}

TEST_F(EditSession, AReloadOfThisSceneDropsTheWaitingChangeAndWritesNothing) {
    SceneEditSession session(vm, first.id, first.content);
    QStringList reloads;
    QObject::connect(&session, &SceneEditSession::reloaded, [&](const QString& text) { reloads << text; });

    // Another scene's reload is not this one's. Choosing a scene reads stored text, so the waiting
    // change is stored first.
    session.edit(QStringLiteral("Typing"));
    vm.selectScene(second);
    Internals::setSceneContentReloadToken(vm, QUuid::createUuid());
    EXPECT_EQ(session.state(), State::saved);
    EXPECT_EQ(session.text(), QStringLiteral("Typing"));
    EXPECT_TRUE(reloads.isEmpty());

    // As a restore does: the stored row into the selection, then the token.
    execute(QStringLiteral(R"(UPDATE "scenes" SET "content" = 'Restored text' WHERE "id" = ?)"), {*first.id});
    execute(QStringLiteral(R"(DELETE FROM "written")"));
    vm.selectScene(first);
    Internals::setSceneContentReloadToken(vm, QUuid::createUuid());
    EXPECT_EQ(reloads, QStringList{QStringLiteral("Restored text")});
    EXPECT_EQ(session.state(), State::idle);
    EXPECT_EQ(session.text(), QStringLiteral("Restored text"));
    EXPECT_FALSE(session.timer().isActive());
    session.flush();
    drainEvents();
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(EditSession, AFailedSaveKeepsTheTextAndTheNextSaveRetries) {
    SceneEditSession session(vm, first.id, first.content);
    refuseWrites("scenes");
    session.edit(QStringLiteral("Precious"));
    elapse(session);
    EXPECT_EQ(session.state(), State::failed);
    EXPECT_EQ(session.text(), QStringLiteral("Precious"));
    EXPECT_TRUE(errorText(session.error()).contains(QStringLiteral("refused")));
    EXPECT_FALSE(session.savedAt());
    EXPECT_FALSE(session.flush());  // still refused: a flush tries again
    EXPECT_EQ(session.state(), State::failed);

    allowWrites("scenes");
    EXPECT_TRUE(session.flush());
    EXPECT_EQ(session.state(), State::saved);
    EXPECT_FALSE(session.error());
    EXPECT_EQ(written(), QStringList{at(first, "Precious")});

    // A change after a failure retries after the pause like any other.
    refuseWrites("scenes");
    session.edit(QStringLiteral("Precious words"));
    elapse(session);
    allowWrites("scenes");
    session.edit(QStringLiteral("Precious words!"));
    elapse(session);
    EXPECT_EQ(written().last(), at(first, "Precious words!"));
}

// A session that goes while its text is refused hands the text on: the next session of the scene
// opens with it, and it is stored as soon as the library takes writes again, whichever asks first.
TEST_F(EditSession, TextRefusedWhenTheSessionGoesIsKeptAndStoredLater) {
    const struct {
        const char* when;
        std::function<void()> writable;
    } cases[] = {
        {"a flush request", [&] { vm.flushPendingEditorSave(); }},
        {"another scene's save",
         [&] {
             SceneEditSession other(vm, second.id, second.content);
             other.edit(QStringLiteral("Other"));
             ASSERT_TRUE(other.flush());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        execute(QStringLiteral(R"(DELETE FROM "written")"));
        const QString typed = QStringLiteral("Kept through %1").arg(QLatin1String(c.when));
        // The writer has moved on to another scene.
        vm.selectScene(second);
        LogCapture log;
        refuseWrites("scenes");
        {
            SceneEditSession leaving(vm, first.id, first.content);
            leaving.edit(typed);
            EXPECT_FALSE(leaving.flush());
        }
        {
            // Still refused: the next session of the scene shows the typing as not saved.
            SceneEditSession back(vm, first.id, first.content);
            EXPECT_EQ(back.text(), typed);
            EXPECT_EQ(back.state(), State::failed);
            EXPECT_TRUE(errorText(back.error()).contains(QStringLiteral("refused")));
            SceneEditSession other(vm, second.id, second.content);
            EXPECT_EQ(other.text(), second.content);
            EXPECT_EQ(other.state(), State::idle);
        }
        EXPECT_TRUE(written().isEmpty());
        allowWrites("scenes");
        c.writable();
        drainEvents();
        EXPECT_TRUE(written().contains(at(first, typed.toUtf8().constData())))
            << written().join(' ').toStdString();
        // The refused text was never stored: the stored one is not mistaken for another window's.
        EXPECT_FALSE(log.contains(QStringLiteral("changed in another window")));
        SceneEditSession later(vm, first.id, typed);
        EXPECT_EQ(later.state(), State::idle);  // nothing waits any more
    }
}

// A kept text stored on the way to a scene's editor (as the editor before it went): the editor built
// from the row read before that store opens with the stored text, until the selection has the
// stored row.
TEST_F(EditSession, ASessionOpenedRightAfterAStoreOpensWithTheStoredText) {
    vm.selectScene(second);
    refuseWrites("scenes");
    {
        SceneEditSession leaving(vm, first.id, first.content);
        leaving.edit(QStringLiteral("Kept"));
        EXPECT_FALSE(leaving.flush());
    }
    allowWrites("scenes");
    const Scene olderRow = *db.fetchScene(*first.id);
    vm.flushPendingEditorSave();  // no event runs between the store and the editor below
    SceneEditSession opened(vm, first.id, olderRow.content);
    EXPECT_EQ(opened.text(), QStringLiteral("Kept"));
    EXPECT_EQ(opened.state(), State::idle);
    drainEvents();
    SceneEditSession afterwards(vm, first.id, QStringLiteral("Given"));
    EXPECT_EQ(afterwards.text(), QStringLiteral("Given"));
}

}  // namespace
