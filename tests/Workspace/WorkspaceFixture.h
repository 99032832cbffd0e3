/*
 * Builds the surroundings that view-model tests run in: a temporary database, an AI service and a
 * ContentViewModel on top of both, with helpers that seed rows, read them back and make a table
 * refuse writes. A test seeds through the database, acts on vm, then compares stored rows with
 * what the view model published or announced. Change signals can be checked by type through a
 * QSignalSpy and announced(), or as names from several areas in one sequence through FieldLog.
 */
#pragma once

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>

#include "Platform/KeychainStore.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/AIService.h"
#include "Support/ContentViewModelTestAccess.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/OutlineArea.h"
#include "ViewModels/ThreadsArea.h"
#include "ViewModels/WorldArea.h"

namespace quillory::test {

// Default updated_at of seeded rows. It lies decades before the fixture's clock, so a test can
// tell a row stamped since from one left alone.
inline const QString kOldStamp = QStringLiteral("2001-01-01 00:00:00.000");

// Every provider pointed at one local server.
inline AIEndpoints endpointsAt(const QUrl& url) {
    AIEndpoints endpoints;
    endpoints.gemini = endpoints.anthropic = endpoints.openAI = endpoints.deepSeek = url;
    endpoints.webTimeout = endpoints.geminiTimeout = std::chrono::seconds(10);
    return endpoints;
}

// The names of the fields the view model and its world area announce from now on, in order.
class FieldLog {
  public:
    explicit FieldLog(ContentViewModel& vm) {
        QObject::connect(&vm, &ContentViewModel::changed, &context_, [this](ContentViewModel::Field f) {
            names_.append(ContentViewModel::fieldName(f));
        });
        QObject::connect(&vm.world(), &WorldArea::changed, &context_,
                         [this](WorldArea::Field f) { names_.append(WorldArea::fieldName(f)); });
// Turns one entry of a field list into a string literal with a trailing comma, so a whole list
// expands into the initialiser of a QSet. The list macros take two macro arguments; both get this
// one, so whichever an entry uses, its name lands in the set.
#define QUILLORY_TEST_NAME(type, name, ...) QStringLiteral(#name),
        followOwn(vm.assistant(), {QUILLORY_AI_FIELDS(QUILLORY_TEST_NAME, QUILLORY_TEST_NAME)});
        followOwn(vm.threads(), {QUILLORY_THREADS_FIELDS(QUILLORY_TEST_NAME, QUILLORY_TEST_NAME)});
        followOwn(vm.outline(), {QUILLORY_OUTLINE_FIELDS(QUILLORY_TEST_NAME, QUILLORY_TEST_NAME)});
        followOwn(vm.cast(), {QUILLORY_CAST_FIELDS(QUILLORY_TEST_NAME, QUILLORY_TEST_NAME)});
        followOwn(vm.editor(), {QUILLORY_EDITOR_FIELDS(QUILLORY_TEST_NAME, QUILLORY_TEST_NAME)});
#undef QUILLORY_TEST_NAME
    }
    const QStringList& names() const {
        return names_;
    }

  private:
    // An area's own fields; those it relays are logged as the view model announces them.
    template <class Area>
    void followOwn(Area& area, const QSet<QString>& own) {
        // own is captured by value because the set passed in is a temporary that is gone once the
        // constructor has run.
        QObject::connect(&area, &Area::changed, &context_, [this, own](typename Area::Field f) {
            if (own.contains(Area::fieldName(f))) names_.append(Area::fieldName(f));
        });
    }

    // Receiver of the connections: its destruction disconnects them, so a log may go out of scope
    // before the view model without leaving lambdas that point at it.
    QObject context_;
    QStringList names_;
};

// A view model over a fresh temporary library, an AI service with an in-memory keyring and a
// clock the test sets.
class Workspace : public ::testing::Test {
  protected:
    using Field = ContentViewModel::Field;

    // Removes the provider keys from the process environment, so keys set on the machine cannot
    // reach a test body. The removal lasts for the rest of the process.
    Workspace() {
        for (const char* name : {"GEMINI_API_KEY", "ANTHROPIC_API_KEY", "OPENAI_API_KEY", "DEEPSEEK_API_KEY"})
            qunsetenv(name);
    }

    // The fields announced since the spy was made, in order; of an area with `announced<Area>`.
    template <class Source = ContentViewModel>
    static QList<typename Source::Field> announced(const QSignalSpy& spy) {
        QList<typename Source::Field> fields;
        for (const QList<QVariant>& call : spy) fields.append(call.at(0).value<typename Source::Field>());
        return fields;
    }

    // The save stamps its own time, so the row is backdated by SQL and read again; the returned
    // record then carries the old stamp too. chapter() and scene() work the same way and need a
    // saved parent, since they dereference its id.
    Manuscript manuscript(const QString& title, const QString& updatedAt = kOldStamp) {
        Manuscript m;
        m.title = title;
        m = db.saveManuscript(m);
        stamp("manuscripts", *m.id, updatedAt);
        return *db.fetchManuscript(*m.id);
    }
    Chapter chapter(const Manuscript& m, qint64 order, const QString& updatedAt = kOldStamp) {
        Chapter c;
        c.manuscriptId = *m.id;
        c.chapterOrder = order;
        c.title = QStringLiteral("Chapter %1").arg(order);
        c = db.saveChapter(c);
        stamp("chapters", *c.id, updatedAt);
        return *db.fetchChapter(*c.id);
    }
    Scene scene(const Chapter& c, qint64 order, const QString& updatedAt = kOldStamp) {
        Scene s;
        s.chapterId = *c.id;
        s.sceneOrder = order;
        s.title = QStringLiteral("Scene %1.%2").arg(c.chapterOrder).arg(order);
        s = db.saveScene(s);
        stamp("scenes", *s.id, updatedAt);
        return *db.fetchScene(*s.id);
    }

    // Sets a row's updated_at (saves stamp the current time).
    void stamp(const char* table, qint64 id, const QString& updatedAt) {
        execute(
            QStringLiteral(R"(UPDATE "%1" SET "updated_at" = ? WHERE "id" = ?)").arg(QLatin1String(table)),
            {updatedAt, id});
    }
    void execute(const QString& sql, const std::vector<SqlValue>& arguments = {}) {
        db.queue().write([&](Database& d) { d.execute(sql, arguments); });
    }
    qint64 count(const char* table) {
        return db.queue().read([&](Database& d) {
            return std::get<qint64>(
                d.scalar(QStringLiteral(R"(SELECT COUNT(*) FROM "%1")").arg(QLatin1String(table))));
        });
    }
    // The row's columns as text: numbers in decimal, NULL as "NULL".
    QStringList rowTexts(const char* table, qint64 id, std::initializer_list<const char*> columns) {
        return db.queue().read([&](Database& d) {
            QStringList out;
            for (const char* column : columns) {
                const SqlValue v = d.scalar(QStringLiteral(R"(SELECT "%1" FROM "%2" WHERE "id" = ?)")
                                                .arg(QLatin1String(column), QLatin1String(table)),
                                            {id});
                if (std::holds_alternative<qint64>(v))
                    out.append(QString::number(std::get<qint64>(v)));
                else if (std::holds_alternative<QString>(v))
                    out.append(std::get<QString>(v));
                else
                    out.append(QStringLiteral("NULL"));
            }
            return out;
        });
    }
    // Every write of the table fails from now on; reads still work.
    void refuseWrites(const char* table) {
        // A SQLite trigger names a single event, hence three per table, such as
        // refuse_deities_INSERT. They fire per row, so an UPDATE or DELETE that matches no row
        // still succeeds. A second call for the same table fails because the names exist.
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            execute(
                QStringLiteral(
                    R"(CREATE TRIGGER "refuse_%1_%2" BEFORE %2 ON "%1" BEGIN SELECT RAISE(ABORT, 'refused'); END)")
                    .arg(QLatin1String(table), QLatin1String(event)));
    }
    // Undoes refuseWrites(table).
    void allowWrites(const char* table) {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            execute(QStringLiteral(R"(DROP TRIGGER "refuse_%1_%2")")
                        .arg(QLatin1String(table), QLatin1String(event)));
    }

    TempLibrary library;
    // Members are built from those above them and destroyed in reverse, so vm goes before the
    // service and the database it was given; keep this order.
    DatabaseManager& db = library.db();
    QTemporaryDir aiFolder;
    AIConfiguration aiConfig{std::make_shared<InMemoryKeychainStore>()};
    AICustomizerManager customizer{aiFolder.path()};
    AIService ai{aiConfig, customizer};
    QDateTime clock = QDateTime(QDate(2024, 5, 1), QTime(9, 30), QTimeZone::utc());
    // The lambda reads clock at each call, so assigning clock in a test moves the time for later
    // calls.
    ContentViewModel vm{db, &ai, [this] { return clock; }};
};

// "w0 w1 …": n words, each its own.
inline QString numberedWords(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i) list.append(QStringLiteral("w%1").arg(i));
    return list.join(u' ');
}

}  // namespace quillory::test
