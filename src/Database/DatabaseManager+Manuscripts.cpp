/*
 * Reads and saves manuscripts, chapters and scenes, and keeps their word counts in step. Counts
 * flow upward: saving a scene counts its words, a chapter sums its scenes, and a manuscript sums
 * its chapters, so chapters must be re-summed before manuscripts. Saving or deleting a scene
 * re-sums just the chapters and manuscripts it touches, within the same write closure, while
 * updateWordCounts re-sums them all. Edits of notes and tags start from the stored record, not
 * from a copy the caller holds.
 */
#include <QHash>

#include "Database/DatabaseManager.h"
#include "Database/SaveClock.h"
#include "Models/WordCount.h"

namespace quillory {

namespace {

// Totals are set by one UPDATE each, summing over the parent-link index; appended: an optional
// stamp, then the row filter.
const QString kChapterTotals = QStringLiteral(
    R"(UPDATE "chapters" SET "word_count" = (SELECT COALESCE(SUM("scenes"."word_count"), 0) FROM "scenes" )"
    R"(WHERE "scenes"."chapter_id" = "chapters"."id"))");
// Adds up the chapters' stored counts, not the scenes, so it is right only after kChapterTotals
// has run. COALESCE gives 0 for a manuscript without chapters, where SUM alone gives NULL.
const QString kManuscriptTotals = QStringLiteral(
    R"(UPDATE "manuscripts" SET "current_word_count" = (SELECT COALESCE(SUM("chapters"."word_count"), 0) )"
    R"(FROM "chapters" WHERE "chapters"."manuscript_id" = "manuscripts"."id"))");

// Without an `id` the update covers every row of the table.
void resum(Database& db, const QString& update, std::optional<qint64> id,
           const std::optional<QDateTime>& stamp) {
    QString sql = update;
    std::vector<SqlValue> arguments;
    // The stamp continues the SET list, so it must be appended before the WHERE, and the arguments
    // must be pushed in the same order as their placeholders.
    if (stamp) {
        sql += QStringLiteral(R"(, "updated_at" = ?)");
        arguments.push_back(Timestamp::format(*stamp));
    }
    if (id) {
        sql += QStringLiteral(R"( WHERE "id" = ?)");
        arguments.push_back(*id);
    }
    db.execute(sql, arguments);
}

// A NULL, which scalar also gives when there is no row, comes back as absent.
std::optional<qint64> integerOf(const SqlValue& value) {
    if (auto i = std::get_if<qint64>(&value)) return *i;
    return std::nullopt;
}

// Re-sums one chapter and then its manuscript; a missing chapter or manuscript is skipped.
void rollUp(Database& db, qint64 chapterId, const std::optional<QDateTime>& stamp) {
    const auto manuscriptId = integerOf(
        db.scalar(QStringLiteral(R"(SELECT "manuscript_id" FROM "chapters" WHERE "id" = ?)"), {chapterId}));
    if (!manuscriptId) return;
    // The chapter goes first because the manuscript's sum reads the count written here.
    resum(db, kChapterTotals, chapterId, stamp);
    resum(db, kManuscriptTotals, *manuscriptId, stamp);
}

// Reads the record with `id`, lets `change` edit it, stamps and updates it; absent when missing.
template <class R, class F>
std::optional<R> editRecord(Database& db, qint64 id, F&& change) {
    auto record = fetchOne<R>(db, id);
    if (!record) return std::nullopt;
    // Works on the row as it is stored now, so fields that `change` leaves alone keep their
    // present values instead of going back to an older copy's.
    change(*record);
    record->updatedAt = Timestamp::now();
    update(db, *record);
    return record;
}

}  // namespace

QList<Manuscript> DatabaseManager::fetchManuscripts() {
    return queue().read([](Database& db) { return fetchAll<Manuscript>(db); });
}

std::optional<Manuscript> DatabaseManager::fetchManuscript(qint64 id) {
    return queue().read([&](Database& db) { return fetchOne<Manuscript>(db, id); });
}

Manuscript DatabaseManager::saveManuscript(const Manuscript& manuscript) {
    Manuscript copy = manuscript;
    copy.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return saveAndReturn(db, copy); });
}

void DatabaseManager::deleteManuscript(qint64 id) {
    queue().write([&](Database& db) { deleteById<Manuscript>(db, id); });
}

QList<Chapter> DatabaseManager::fetchChapters(qint64 manuscriptId) {
    return queue().read([&](Database& db) {
        return fetchAll<Chapter>(db, QStringLiteral(R"(WHERE "manuscript_id" = ? ORDER BY "chapter_order")"),
                                 {manuscriptId});
    });
}

std::optional<Chapter> DatabaseManager::fetchChapter(qint64 id) {
    return queue().read([&](Database& db) { return fetchOne<Chapter>(db, id); });
}

Chapter DatabaseManager::saveChapter(const Chapter& chapter) {
    Chapter copy = chapter;
    copy.updatedAt = Timestamp::now();
    return queue().write([&](Database& db) { return insertOrUpdate(db, copy); });
}

std::optional<Chapter> DatabaseManager::saveChapterNotes(qint64 chapterId, const QString& notes,
                                                         const QStringList& tags) {
    return queue().write([&](Database& db) {
        return editRecord<Chapter>(db, chapterId, [&](Chapter& c) {
            c.notes = notes;
            c.tags = tags;
        });
    });
}

QList<Scene> DatabaseManager::fetchScenes(qint64 chapterId) {
    return queue().read([&](Database& db) {
        return fetchAll<Scene>(db, QStringLiteral(R"(WHERE "chapter_id" = ? ORDER BY "scene_order")"),
                               {chapterId});
    });
}

std::optional<Scene> DatabaseManager::fetchScene(qint64 id) {
    return queue().read([&](Database& db) { return fetchOne<Scene>(db, id); });
}

Scene DatabaseManager::saveScene(const Scene& scene) {
    Scene copy = scene;
    copy.updatedAt = SaveClock::now();
    // Counted from the text on each save, so a count set by the caller is ignored.
    copy.wordCount = wordCount(plainText(copy.content));
    return queue().write([&](Database& db) {
        // Has to be read before the save, which overwrites the scene's chapter_id. A new scene has
        // no earlier chapter.
        std::optional<qint64> previousChapter;
        if (copy.id)
            previousChapter = integerOf(
                db.scalar(QStringLiteral(R"(SELECT "chapter_id" FROM "scenes" WHERE "id" = ?)"), {*copy.id}));
        Scene saved = insertOrUpdate(db, copy);
        // A scene moved to another chapter no longer counts in the one it left.
        if (previousChapter && *previousChapter != saved.chapterId)
            rollUp(db, *previousChapter, std::nullopt);
        // Moving a 400-word scene from a chapter of 1000 to one of 600 in the same manuscript
        // first sets the old chapter to 600 and the manuscript to 1200; this call then sets the
        // new chapter to 1000 and the manuscript to 1600. The chapter that was left gets no stamp.
        rollUp(db, saved.chapterId, Timestamp::now());
        return saved;
    });
}

std::optional<Scene> DatabaseManager::saveSceneNotes(qint64 sceneId, const QString& notes,
                                                     const QStringList& tags,
                                                     std::optional<qint64> povCharacterId,
                                                     ContentStatus status) {
    // The text is not touched, so no totals need re-summing.
    return queue().write([&](Database& db) {
        return editRecord<Scene>(db, sceneId, [&](Scene& s) {
            s.notes = notes;
            s.tags = tags;
            s.povCharacterId = povCharacterId;
            s.status = status;
        });
    });
}

void DatabaseManager::updateSceneStoryDate(qint64 sceneId, const std::optional<QString>& label,
                                           std::optional<qint64> sortKey) {
    queue().write([&](Database& db) {
        // Writes two columns directly, without reading the scene and without changing updated_at.
        // An id that matches no scene changes nothing and raises no error.
        db.execute(QStringLiteral(
                       R"(UPDATE "scenes" SET "story_date_label" = ?, "story_sort_key" = ? WHERE "id" = ?)"),
                   {FieldCodec<std::optional<QString>>::encode(label),
                    FieldCodec<std::optional<qint64>>::encode(sortKey), sceneId});
    });
}

void DatabaseManager::deleteScene(qint64 id) {
    queue().write([&](Database& db) {
        // Looked up first because the link to the chapter goes with the row. For a scene that does
        // not exist it is absent, and no totals are re-summed.
        const auto chapterId =
            integerOf(db.scalar(QStringLiteral(R"(SELECT "chapter_id" FROM "scenes" WHERE "id" = ?)"), {id}));
        deleteById<Scene>(db, id);
        if (chapterId) rollUp(db, *chapterId, std::nullopt);
    });
}

namespace {

// Every scene column; the text only of untitled scenes, whose display title is made from it.
QString sceneColumnsWithoutText() {
    // Builds the select list from the columns that Scene declares, so a new column is picked up by
    // itself. The CASE keeps the name "content", so the row still reads as a Scene: a title of
    // only spaces, tabs or line breaks brings the text along, while "Arrival" brings an empty
    // string.
    QStringList names;
    std::apply(
        [&](const auto&... columns) {
            ((names << (qstrcmp(columns.name, "content") == 0
                            ? QStringLiteral(R"(CASE WHEN trim("scenes"."title", char(32, 9, 10, 13)) = '' )"
                                             R"(THEN "scenes"."content" ELSE '' END AS "content")")
                            : QStringLiteral("\"scenes\".") +
                                  Database::quoted(QString::fromLatin1(columns.name)))),
             ...);
        },
        Scene::columns());
    return names.join(QStringLiteral(", "));
}

}  // namespace

QList<DatabaseManager::SceneWithChapter> DatabaseManager::fetchAllScenesWithChapters(qint64 manuscriptId,
                                                                                     SceneContent text) {
    // Built once, since the columns are fixed at compile time. Scenes read this way must not be
    // passed to saveScene, which stores and counts whatever content it is given.
    static const QString withoutText = sceneColumnsWithoutText();
    const QString selected = text == SceneContent::included ? QStringLiteral("\"scenes\".*") : withoutText;
    return queue().read([&](Database& db) {
        const QList<Chapter> chapters = fetchAll<Chapter>(
            db, QStringLiteral(R"(WHERE "manuscript_id" = ? ORDER BY "chapter_order")"), {manuscriptId});
        const QList<Scene> scenes = Persistence::fetchRows<Scene>(
            db,
            QStringLiteral("SELECT ") + selected +
                QStringLiteral(R"( FROM "scenes" JOIN "chapters" ON "chapters"."id" = "scenes"."chapter_id" )"
                               R"(WHERE "chapters"."manuscript_id" = ? ORDER BY "scenes"."scene_order")"),
            {manuscriptId});
        // Holds positions in `scenes`, appended in scene_order, so each chapter's list keeps that
        // order. If the query gives scenes of chapters 4, 7, 4 and chapter 7 comes first in the
        // book, the result takes positions 1, 0, 2. A chapter without scenes adds nothing.
        QHash<qint64, QList<qsizetype>> byChapter;
        for (qsizetype i = 0; i < scenes.size(); ++i) byChapter[scenes[i].chapterId].append(i);
        QList<SceneWithChapter> out;
        out.reserve(scenes.size());
        for (const Chapter& chapter : chapters)
            for (qsizetype i : byChapter.value(chapter.id.value_or(0))) out.append({scenes[i], chapter});
        return out;
    });
}

void DatabaseManager::updateWordCounts() {
    queue().write([](Database& db) {
        // Starts from the scenes' stored counts and does not count their text again. No stamp is
        // passed, so re-summing does not mark chapters or manuscripts as edited.
        resum(db, kChapterTotals, std::nullopt, std::nullopt);
        resum(db, kManuscriptTotals, std::nullopt, std::nullopt);
    });
}

}  // namespace quillory
