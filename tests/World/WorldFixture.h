/*
 * Gives the world-building tests a selected book, helpers that store records for it and helpers
 * that read back rows, cards and widgets. The stored... helpers write to the database only; load()
 * then copies the lists into the view model, so records stored after it stay unknown to the views
 * until it runs again. Views are driven with real mouse events, and settle() lets the queued
 * results arrive before a test checks them.
 */
#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QTest>

#include "Database/DatabaseManager.h"
#include "Views/Components/CardGrid.h"
#include "Views/Components/RecordFilterProxy.h"
#include "Workspace/WorkspaceFixture.h"

namespace quillory::test {

// A selected book whose world-building records the view model holds as loaded.
class World : public Workspace {
  protected:
    // The book must have its id before any helper runs, because they read it without a check.
    World() {
        book = manuscript("Book");
        Internals::setSelectedManuscript(vm, book);
    }

    // Handles the events pending now and returns; it does not wait for later ones.
    static void settle() { QCoreApplication::processEvents(); }

    // Returns the record as the save hands it back, so tests use this copy for its id.
    MagicSystem storedSystem(const QString& name, const QString& source = {},
                             const QString& description = {}) {
        MagicSystem s;
        s.manuscriptId = *book.id;
        s.name = name;
        s.source = source;
        s.description = description;
        return db.saveMagicSystem(s);
    }
    Deity storedDeity(const QString& name, const QString& title = {}, const QString& domain = {}) {
        Deity d;
        d.manuscriptId = *book.id;
        d.name = name;
        d.title = title;
        d.domain = domain;
        return db.saveDeity(d);
    }
    Faction storedFaction(const QString& name, const QString& type = {}) {
        Faction f;
        f.manuscriptId = *book.id;
        f.name = name;
        f.factionType = type;
        return db.saveFaction(f);
    }
    Creature storedCreature(const QString& name, const QString& species = {}, qint64 threat = 5,
                            const QString& intelligence = QStringLiteral("Animal")) {
        Creature c;
        c.manuscriptId = *book.id;
        c.name = name;
        c.species = species;
        c.threatLevel = threat;
        c.intelligenceLevel = intelligence;
        return db.saveCreature(c);
    }
    // Takes no manuscript id, unlike the other helpers, and load() accordingly fetches world items
    // without one.
    WorldItem storedItem(const QString& name, WorldCategory category, const QString& definition,
                         const QString& content = {}) {
        WorldItem item;
        item.name = name;
        item.category = category;
        item.definition = definition;
        item.content = content;
        return db.saveWorldItem(item);
    }
    // The lists as the start-up load leaves them, each in the order the store gives.
    void load() {
        Internals::setMagicSystems(vm, db.fetchMagicSystems(*book.id));
        Internals::setDeities(vm, db.fetchDeities(*book.id));
        Internals::setWorldItems(vm, db.getAllWorldItems());
        Internals::setFactions(vm, db.fetchFactions(*book.id));
        Internals::setCreatures(vm, db.fetchCreatures(*book.id));
    }

    // One stored column as text ("NULL" for none).
    QString column(const char* table, const char* name, qint64 id) {
        // Table and column names cannot be bound as SQL parameters, so they are put into the text
        // as quoted identifiers; only the id is bound.
        return db.queue().read([&](Database& d) {
            const SqlValue v = d.scalar(QStringLiteral(R"(SELECT "%1" FROM "%2" WHERE "id" = ?)")
                                            .arg(QLatin1String(name), QLatin1String(table)),
                                        {id});
            // Text comes back unchanged and an integer as decimal digits; a value of another type
            // falls through to "NULL".
            if (std::holds_alternative<QString>(v)) return std::get<QString>(v);
            if (std::holds_alternative<qint64>(v)) return QString::number(std::get<qint64>(v));
            return QStringLiteral("NULL");
        });
    }
    // Every stored column of a row, to see that nothing was written.
    QString row(const char* table, qint64 id) {
        // Joins id, name and updated_at, so row 1 named Fire starts with "1|Fire|". The row must
        // exist: std::get throws when the result is not text.
        return db.queue().read([&](Database& d) {
            return std::get<QString>(d.scalar(
                QStringLiteral(
                    R"(SELECT quote("id") || '|' || "name" || '|' || "updated_at" FROM "%1" WHERE "id" = ?)")
                    .arg(QLatin1String(table)),
                {id}));
        });
    }

    // The names the grid lists, in order.
    static QStringList shownNames(const RecordFilterProxy* filter) {
        // Rows are taken from the proxy, so records hidden by the search are left out.
        QStringList names;
        for (int row = 0; row < filter->rowCount(); ++row)
            names.append(filter->index(row, 0).data(Qt::DisplayRole).toString());
        return names;
    }
    static void clickCard(CardGrid* grid, int row) {
        QAbstractItemView* view = grid->view();
        const QRect card = view->visualRect(view->model()->index(row, 0));
        // A failed ASSERT leaves only this helper, and the calling test goes on without the click.
        ASSERT_TRUE(card.isValid());
        // visualRect is in viewport coordinates, so the click has to go to the viewport and not to
        // the view.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, card.center());
    }
    template <class T>
    static T* child(QObject* parent, const char* name) {
        // Searches all descendants. A missing one fails the test by name, but null is still
        // returned.
        T* found = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    Manuscript book;
};

}  // namespace quillory::test
