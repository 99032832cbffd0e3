/*
 * Builds small books for the storage tests through the real DatabaseManager, so that the totals
 * and stamps under test are ones the manager wrote itself. The builders feed each other: a saved
 * manuscript gives a chapter its id, and a saved chapter gives a scene its id, so they run in that
 * order. The SQL helpers go round the record calls by way of the manager's queue, to damage rows
 * or to read a column just as it is stored.
 */
#pragma once

#include <gtest/gtest.h>

#include "Database/DatabaseManager.h"
#include "Support/TestSupport.h"

namespace quillory::test {

// "word word …": n words.
inline QString words(int n) {
    QStringList list;
    for (int i = 0; i < n; ++i) list.append(QStringLiteral("word"));
    return list.join(u' ');
}

// Bound and compared as text, so a test can tell whether a stamp was rewritten without parsing a
// date.
inline const QString kOldStamp = QStringLiteral("2001-01-01 00:00:00.000");

// A fresh library with helpers that build manuscripts, chapters and scenes through the manager.
class BookStorage : public ::testing::Test {
  protected:
    Manuscript manuscript(const QString& title) {
        Manuscript m;
        m.title = title;
        return db.saveManuscript(m);
    }
    // The manuscript must be one that a save returned: an unsaved one has no id to dereference.
    Chapter chapter(const Manuscript& m, qint64 order, const QString& title = QString()) {
        Chapter c;
        c.manuscriptId = *m.id;
        c.chapterOrder = order;
        c.title = title;
        return db.saveChapter(c);
    }
    Scene scene(const Chapter& c, qint64 order, const QString& content, const QString& title = QString()) {
        Scene s;
        s.chapterId = *c.id;
        s.sceneOrder = order;
        s.content = content;
        s.title = title;
        return db.saveScene(s);
    }
    // A scene in a chapter of its own manuscript.
    Scene loneScene(const QString& content) { return scene(chapter(manuscript("Book"), 0), 0, content); }

    void execute(const QString& sql, const std::vector<SqlValue>& arguments = {}) {
        db.queue().write([&](Database& d) { d.execute(sql, arguments); });
    }
    // std::get throws when the column is NULL or not text, so a wrong storage type fails the test.
    QString textOf(const QString& sql, const std::vector<SqlValue>& arguments = {}) {
        return db.queue().read([&](Database& d) { return std::get<QString>(d.scalar(sql, arguments)); });
    }
    qint64 numberOf(const QString& sql, const std::vector<SqlValue>& arguments = {}) {
        return db.queue().read([&](Database& d) { return std::get<qint64>(d.scalar(sql, arguments)); });
    }
    // Puts every chapter and manuscript stamp far in the past, to see which ones an operation moves.
    void ageStamps() {
        execute(QStringLiteral(R"(UPDATE "chapters" SET "updated_at" = ?)"), {kOldStamp});
        execute(QStringLiteral(R"(UPDATE "manuscripts" SET "updated_at" = ?)"), {kOldStamp});
    }
    // A table name cannot be a bound argument, so it is put into the SQL text; the id is bound.
    QString stampOf(const char* table, qint64 id) {
        return textOf(
            QStringLiteral(R"(SELECT "updated_at" FROM "%1" WHERE "id" = ?)").arg(QLatin1String(table)),
            {id});
    }
    // Reads the stored total and does not sum the scenes, so a stale total shows. The row must
    // exist.
    qint64 chapterTotal(const Chapter& c) { return db.fetchChapter(*c.id)->wordCount; }
    qint64 manuscriptTotal(const Manuscript& m) { return db.fetchManuscript(*m.id)->currentWordCount; }

    TempLibrary lib;
    // Refers into lib, so it has to be declared after it.
    DatabaseManager& db = lib.db();
};

}  // namespace quillory::test
