/*
 * Edits snowflake plans with their characters and scenes, turns a plan into a manuscript, and
 * fetches AI texts for the steps. A record update reads, changes and writes the row in one
 * transaction, then tells the view model or the listeners; a failure is caught, recorded on the
 * view model and returned as an empty optional. The project list and the selection live in the
 * view model, whose signals the planner passes on. Texts given to KeptPlanTexts::keep wait in a
 * child object of the planner, which tries to store them at each flush signal. Character and scene
 * requests emit such a signal before they read and before a reply is applied.
 */
#include "ViewModels/SnowflakePlanner.h"

#include <QMap>
#include <algorithm>
#include <variant>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Services/AI/AIService.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/KeptPlanTexts.h"
#include "ViewModels/RecordLists.h"
#include "ViewModels/SettleOnce.h"

namespace quillory {

namespace {

// The kept step texts, per planner (a child of it).
class KeptStepTexts : public QObject {
  public:
    using Field = std::variant<KeptPlanTexts::Text, KeptPlanTexts::CharacterText, KeptPlanTexts::SceneText>;
    // One waiting text, identified by recordId and field together. The field's variant type tells
    // the tables apart, so a character and a scene that both have id 7 do not clash. projectId
    // serves to check whether the plan and the record still exist.
    struct Kept {
        qint64 projectId;
        qint64 recordId;  // the plan's own for its texts
        Field field;
        QString text;
    };

    // The class has no Q_OBJECT of its own, so it is found by object name as a plain QObject and
    // then cast. The cast holds only while no other direct child of the planner uses this name.
    static KeptStepTexts* find(SnowflakePlanner& planner) {
        return static_cast<KeptStepTexts*>(planner.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    // Creates the holder at the first keep. The planner owns it as a QObject child, so nobody
    // deletes it by hand.
    static KeptStepTexts& of(SnowflakePlanner& planner) {
        if (KeptStepTexts* kept = find(planner)) return *kept;
        return *new KeptStepTexts(planner);
    }

    // An earlier text for the same record and field is removed first, so at most one waits for
    // each pair and the newest wins.
    void keep(qint64 projectId, qint64 recordId, Field field, const QString& text) {
        take(recordId, field);
        kept_.append({projectId, recordId, field, text});
    }
    // Hands the text over: it leaves the list and is no longer stored at a flush, so the caller
    // has to store it or keep it again. Empty when nothing waits for this field.
    std::optional<QString> take(qint64 recordId, const Field& field) {
        for (qsizetype i = 0; i < kept_.size(); ++i)
            if (kept_[i].recordId == recordId && kept_[i].field == field) return kept_.takeAt(i).text;
        return std::nullopt;
    }

  private:
    explicit KeptStepTexts(SnowflakePlanner& planner) : QObject(&planner), planner_(planner) {
        setObjectName(name());
        // Direct: whoever asks reads the store right after the signal returns.
        connect(
            &planner, &SnowflakePlanner::pendingSaveFlushRequested, this, [this] { store(); },
            Qt::DirectConnection);
        // The planner emits this one itself around its character and scene requests; the signal
        // above comes from the view model.
        connect(
            &planner, &SnowflakePlanner::flushRequested, this, [this] { store(); }, Qt::DirectConnection);
    }
    static QString name() { return QStringLiteral("keptPlanTexts"); }

    // The list is emptied before the loop because storing emits signals whose handlers may call
    // keep() or take(), and because refused texts are appended again on the way. The loop runs
    // over its own copy: with three texts of which the second is refused, all three are tried once
    // and kept_ ends with the second alone.
    void store() {
        const QList<Kept> kept = std::exchange(kept_, {});
        for (const Kept& each : kept) {
            // A plan deleted meanwhile takes its texts with it.
            if (std::none_of(planner_.snowflakeProjects().cbegin(), planner_.snowflakeProjects().cend(),
                             [&each](const SnowflakeProject& p) { return p.id == each.projectId; }))
                continue;
            // An update returns nothing both for a failed write and for a missing row, so only
            // after a failure are the rows read to tell the two apart: a missing row drops the
            // text, anything else puts it back.
            if (!stored(each) && !recordGone(each))
                keep(each.projectId, each.recordId, each.field, each.text);
        }
    }
    // The variant's alternative chooses the table, and the member pointer inside it chooses the
    // column. Going through the planner's update methods means that screens hear of the stored
    // text as they do of any other edit.
    bool stored(const Kept& each) {
        const QString& text = each.text;
        if (const auto* field = std::get_if<KeptPlanTexts::Text>(&each.field))
            return bool(
                planner_.updateProject(each.recordId, [&](SnowflakeProject& p) { p.*(*field) = text; }));
        if (const auto* field = std::get_if<KeptPlanTexts::CharacterText>(&each.field))
            return bool(
                planner_.updateCharacter(each.recordId, [&](SnowflakeCharacter& c) { c.*(*field) = text; }));
        // The two other alternatives were ruled out above, so this get cannot throw.
        const auto field = std::get<KeptPlanTexts::SceneText>(each.field);
        return bool(planner_.updateScene(each.recordId, [&](SnowflakeScene& s) { s.*field = text; }));
    }
    // A character or scene deleted meanwhile takes its texts with it; one that cannot be read is kept.
    bool recordGone(const Kept& each) {
        // True when the rows were read and the record is not among them. An empty optional means
        // that the read failed, which proves nothing about the record, so the answer is false and
        // the text stays.
        const auto listed = [&each](const auto& rows) {
            return rows && std::none_of(rows->cbegin(), rows->cend(),
                                        [&each](const auto& row) { return row.id == each.recordId; });
        };
        if (std::holds_alternative<KeptPlanTexts::CharacterText>(each.field))
            return listed(planner_.characters(each.projectId));
        if (std::holds_alternative<KeptPlanTexts::SceneText>(each.field))
            return listed(planner_.scenes(each.projectId));
        // A plan's own text: store() has already skipped plans that are no longer in the list, so
        // the record counts as present.
        return false;
    }

    SnowflakePlanner& planner_;
    QList<Kept> kept_;
};

using SnowflakePrompts::CharacterStep;
using SnowflakePrompts::TextStep;

// Turns a missing row into an exception, so that code inside a transaction leaves it at once and
// ends in the catch block of the planner method that started it.
template <class R>
R storedOrThrow(const std::optional<R>& record, const QString& what, qint64 id) {
    if (!record) throw DatabaseError::recordNotFound(what + u' ' + QString::number(id));
    return *record;
}

// The role whose raw text the free text names, trimmed and in any case; a supporting character
// otherwise.
CharacterRole roleNamed(const QString& text) {
    const QString wanted = text.trimmed();
    for (CharacterRole role : allCases<CharacterRole>())
        if (toRaw(role).compare(wanted, Qt::CaseInsensitive) == 0) return role;
    return CharacterRole::supportingCharacter;
}

// The stored row with `change` applied, stored in one write; a row that is gone fails.
template <class R>
R changedRow(DatabaseManager& db, qint64 id, const SnowflakePlanner::Change<R>& change,
             std::optional<R> (DatabaseManager::*fetch)(qint64), R (DatabaseManager::*save)(R),
             const QString& what) {
    // Reading and writing share one transaction, so the change is applied to the row as stored now
    // and not to a copy a screen has held for a while. Fields that the callback leaves alone keep
    // their stored values.
    return db.writeTransaction([&](Database&) {
        R row = storedOrThrow((db.*fetch)(id), what, id);
        change(row);
        // The callback gets the whole row and could replace its id; setting it again makes sure
        // the save goes to the row that was read.
        row.id = id;
        return (db.*save)(row);
    });
}

// Numbers the rows 1..n in list order, writing only the rows whose number changes.
QList<SnowflakeScene> renumbered(DatabaseManager& db, QList<SnowflakeScene> rows) {
    // After the second of four scenes is deleted, the rows carry 1, 3, 4: the first is skipped,
    // and the others are written as 2 and 3. The caller passes the rows in the order they should
    // have and runs this inside its transaction.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].orderIndex == i + 1) continue;
        rows[i].orderIndex = i + 1;
        rows[i] = db.saveSnowflakeScene(rows[i]);
    }
    return rows;
}

}  // namespace

SnowflakePlanner::SnowflakePlanner(ContentViewModel& viewModel) : QObject(&viewModel), vm_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
        if (field == ContentViewModel::Field::snowflakeProjects) Q_EMIT changed(Field::snowflakeProjects);
        if (field == ContentViewModel::Field::selectedSnowflakeProjectId)
            Q_EMIT changed(Field::selectedSnowflakeProjectId);
    });
    // Passed on directly, so slots connected directly to the planner's signal have run before the
    // view model's emit returns.
    connect(&viewModel, &ContentViewModel::pendingSaveFlushRequested, this,
            &SnowflakePlanner::pendingSaveFlushRequested, Qt::DirectConnection);
}

const QList<SnowflakeProject>& SnowflakePlanner::snowflakeProjects() const {
    return vm_.snowflakeProjects();
}

const std::optional<qint64>& SnowflakePlanner::selectedSnowflakeProjectId() const {
    return vm_.selectedSnowflakeProjectId();
}

void SnowflakePlanner::setSelectedSnowflakeProjectId(std::optional<qint64> id) {
    vm_.setSelectedSnowflakeProjectId(id);
}

std::optional<SnowflakeProject> SnowflakePlanner::createNewSnowflakeProject() {
    return vm_.createNewSnowflakeProject();
}

std::exception_ptr SnowflakePlanner::error() const {
    return vm_.error();
}

void SnowflakePlanner::showChapters() {
    vm_.setMiddleSection(ContentViewModel::MiddleSection::chapters);
}

// Call it only from a catch block: std::current_exception() is null anywhere else. Without a
// prefix the error is only set on the view model; with one, recordFailure takes over.
void SnowflakePlanner::fail(const QString& logPrefix) {
    if (logPrefix.isEmpty())
        vm_.setError(std::current_exception());
    else
        vm_.recordFailure(logPrefix);
}

// --- Project ---

void KeptPlanTexts::keep(SnowflakePlanner& planner, qint64 projectId, Text field, const QString& text) {
    // A plan's own text belongs to no separate record, so the project id is passed as the record
    // id too, and take() looks it up by that id.
    KeptStepTexts::of(planner).keep(projectId, projectId, field, text);
}

void KeptPlanTexts::keep(SnowflakePlanner& planner, qint64 projectId, qint64 characterId, CharacterText field,
                         const QString& text) {
    KeptStepTexts::of(planner).keep(projectId, characterId, field, text);
}

void KeptPlanTexts::keep(SnowflakePlanner& planner, qint64 projectId, qint64 sceneId, SceneText field,
                         const QString& text) {
    KeptStepTexts::of(planner).keep(projectId, sceneId, field, text);
}

std::optional<QString> KeptPlanTexts::take(SnowflakePlanner& planner, qint64 projectId, Text field) {
    // Uses find() and not of(), so that asking for a text does not create a holder when nothing
    // was ever kept.
    KeptStepTexts* kept = KeptStepTexts::find(planner);
    return kept ? kept->take(projectId, field) : std::nullopt;
}

std::optional<QString> KeptPlanTexts::take(SnowflakePlanner& planner, qint64 characterId,
                                           CharacterText field) {
    KeptStepTexts* kept = KeptStepTexts::find(planner);
    return kept ? kept->take(characterId, field) : std::nullopt;
}

std::optional<QString> KeptPlanTexts::take(SnowflakePlanner& planner, qint64 sceneId, SceneText field) {
    KeptStepTexts* kept = KeptStepTexts::find(planner);
    return kept ? kept->take(sceneId, field) : std::nullopt;
}

std::optional<SnowflakeProject> SnowflakePlanner::updateProject(qint64 id,
                                                                const Change<SnowflakeProject>& change) {
    DatabaseManager& db = vm_.db();
    try {
        const SnowflakeProject stored =
            changedRow(db, id, change, &DatabaseManager::fetchSnowflakeProject,
                       &DatabaseManager::saveSnowflakeProject, QStringLiteral("Snowflake project"));
        QList<SnowflakeProject> list = vm_.snowflakeProjects();
        // The view model owns the list, so a copy is changed and set as a whole. A plan that was
        // stored but is not listed yet is appended.
        if (!RecordLists::replaceFirst(list, stored)) list.append(stored);
        vm_.setSnowflakeProjects(std::move(list));
        vm_.noteStoredRecord(SnowflakeProject::tableName, stored.id);
        return stored;
    } catch (...) {
        fail(QStringLiteral("❌ Failed to update snowflake project: "));
        vm_.noteFailedRecord(SnowflakeProject::tableName, id);
        return std::nullopt;
    }
}

std::optional<Manuscript> SnowflakePlanner::convertProject(qint64 id) {
    DatabaseManager& db = vm_.db();
    try {
        // One transaction for the whole book, and its order matters: chapters need the
        // manuscript's id, scenes need their chapter's id, and the characters must exist before a
        // scene can name its point of view.
        const Manuscript book = db.writeTransaction([&](Database&) {
            const SnowflakeProject project =
                storedOrThrow(db.fetchSnowflakeProject(id), QStringLiteral("Snowflake project"), id);
            // Taken once, so that all records of the new book carry the same time.
            const QDateTime now = vm_.now();
            Manuscript manuscript;
            manuscript.title = project.title;
            manuscript.description = project.step6Synopsis;
            manuscript.genre = QStringLiteral("Unspecified");
            manuscript.targetWordCount = 80000;
            manuscript.currentWordCount = 0;
            manuscript.structureTemplate = StructureTemplate::threeAct;
            manuscript.status = ManuscriptStatus::planning;
            manuscript.createdAt = manuscript.updatedAt = now;
            manuscript = db.saveManuscript(manuscript);
            // The id is dereferenced for each chapter below, so a manuscript saved without one
            // ends the conversion here.
            if (!manuscript.id) throw QuilloryError(QStringLiteral("Failed to create manuscript"));

            // From a planned character's id to the id of the library character made from it;
            // planned scenes know only the former.
            QMap<qint64, qint64> characterIds;
            for (const SnowflakeCharacter& planned : db.fetchSnowflakeCharacters(id)) {
                Character character;
                character.name = planned.name;
                character.description = planned.motivation + QStringLiteral(" | ") + planned.goal;
                character.notes = QStringLiteral("Imported from Snowflake Incubator.\n\nConflict: ") +
                                  planned.conflict + QStringLiteral("\n\nEpiphany: ") + planned.epiphany +
                                  QStringLiteral("\n\n") + planned.onePageSynopsis;
                character.background = planned.fullBackground;
                character.characterRole = roleNamed(planned.role);
                // The plan's title as the group keeps the characters that came from one plan
                // together.
                character.group = project.title;
                character.createdAt = character.updatedAt = now;
                const Character stored = db.saveCharacter(character);
                if (planned.id && stored.id) characterIds.insert(*planned.id, *stored.id);
            }

            const QList<SnowflakeScene> planned = db.fetchSnowflakeScenes(id);
            Chapter chapter;
            for (qsizetype i = 0; i < planned.size(); ++i) {
                // Three scenes fill a chapter: seven planned scenes open chapters at i = 0, 3 and
                // 6, numbered 1, 2 and 3, and the last holds one scene. A plan without scenes
                // gives a manuscript without chapters.
                if (i % 3 == 0) {
                    chapter = Chapter();
                    chapter.manuscriptId = *manuscript.id;
                    chapter.chapterOrder = i / 3 + 1;
                    chapter.title = QStringLiteral("Chapter %1").arg(chapter.chapterOrder);
                    chapter.createdAt = chapter.updatedAt = now;
                    // The saved copy replaces the local one because it carries the id that the
                    // next scenes refer to.
                    chapter = db.saveChapter(chapter);
                }
                const SnowflakeScene& row = planned.at(i);
                Scene scene;
                scene.chapterId = *chapter.id;
                scene.title =
                    row.whatHappens.isEmpty() ? QStringLiteral("Scene %1").arg(i + 1) : row.whatHappens;
                scene.content = row.multiParagraphDescription;
                // A point of view that points to no converted character is left unset, since the
                // planned id means nothing among the library's characters.
                if (row.povCharacterId && characterIds.contains(*row.povCharacterId))
                    scene.povCharacterId = characterIds.value(*row.povCharacterId);
                // Counts through the whole book and does not restart per chapter: the first scene
                // of Chapter 2 gets 4.
                scene.sceneOrder = i + 1;
                scene.notes = QStringLiteral("Estimated pages: ") + QString::number(row.estimatedPages);
                scene.revisionNumber = 1;
                scene.createdAt = scene.updatedAt = now;
                db.saveScene(scene);
            }
            return manuscript;
        });
        // The lists are loaded again first, because the book is opened through its entry in the
        // view model's list and was stored behind that list's back.
        vm_.loadInitialDataNow();
        for (const Manuscript& listed : vm_.manuscripts())
            if (listed.id == book.id) vm_.openManuscript(listed);
        return book;
    } catch (...) {
        fail(QStringLiteral("❌ Export error: "));
        return std::nullopt;
    }
}

// --- Characters ---

std::optional<QList<SnowflakeCharacter>> SnowflakePlanner::characters(qint64 projectId) {
    // An empty list means that the plan has no characters; an empty optional means that the read
    // failed. The kept texts rely on this difference before they drop anything.
    try {
        return vm_.db().fetchSnowflakeCharacters(projectId);
    } catch (...) {
        fail(QStringLiteral("Failed to load characters: "));
        return std::nullopt;
    }
}

std::optional<SnowflakeCharacter> SnowflakePlanner::addCharacter(qint64 projectId) {
    try {
        SnowflakeCharacter character;
        character.projectId = projectId;
        character.name = QStringLiteral("New Character");
        character.createdAt = character.updatedAt = vm_.now();
        const SnowflakeCharacter stored = vm_.db().saveSnowflakeCharacter(character);
        // Emitted with the saved copy, so listeners get the record with what the store filled in.
        Q_EMIT characterStored(stored);
        return stored;
    } catch (...) {
        fail(QStringLiteral("Failed to add character: "));
        return std::nullopt;
    }
}

std::optional<SnowflakeCharacter> SnowflakePlanner::updateCharacter(
    qint64 id, const Change<SnowflakeCharacter>& change) {
    DatabaseManager& db = vm_.db();
    try {
        const SnowflakeCharacter stored =
            changedRow(db, id, change, &DatabaseManager::fetchSnowflakeCharacter,
                       &DatabaseManager::saveSnowflakeCharacter, QStringLiteral("Snowflake character"));
        vm_.noteStoredRecord(SnowflakeCharacter::tableName, stored.id);
        // Also reached when a kept text is stored at a flush or an AI reply is appended, so a
        // listener must expect changes it did not start.
        Q_EMIT characterStored(stored);
        return stored;
    } catch (...) {
        fail(QStringLiteral("Failed to save: "));
        vm_.noteFailedRecord(SnowflakeCharacter::tableName, id);
        return std::nullopt;
    }
}

bool SnowflakePlanner::deleteCharacter(qint64 id) {
    try {
        // Kept texts of this character are not removed here; the next flush fails to store them,
        // finds the row missing and drops them.
        vm_.db().deleteSnowflakeCharacter(id);
        return true;
    } catch (...) {
        fail(QStringLiteral("Failed to delete character: "));
        return false;
    }
}

// --- Scenes ---

std::optional<QList<SnowflakeScene>> SnowflakePlanner::scenes(qint64 projectId) {
    try {
        return vm_.db().fetchSnowflakeScenes(projectId);
    } catch (...) {
        fail();
        return std::nullopt;
    }
}

std::optional<SnowflakeScene> SnowflakePlanner::addScene(qint64 projectId) {
    DatabaseManager& db = vm_.db();
    try {
        const SnowflakeScene stored = db.writeTransaction([&](Database&) {
            // One above the highest number and not the count of rows, so gaps do no harm: rows 1,
            // 2, 5 give 6, and an empty plan gives 1. Reading and saving in one transaction keeps
            // the number from being taken in between.
            qint64 highest = 0;
            for (const SnowflakeScene& row : db.fetchSnowflakeScenes(projectId))
                highest = std::max(highest, row.orderIndex);
            SnowflakeScene scene;
            scene.projectId = projectId;
            scene.orderIndex = highest + 1;
            scene.estimatedPages = 3;
            scene.createdAt = scene.updatedAt = vm_.now();
            return db.saveSnowflakeScene(scene);
        });
        Q_EMIT sceneStored(stored);
        return stored;
    } catch (...) {
        fail();
        return std::nullopt;
    }
}

std::optional<SnowflakeScene> SnowflakePlanner::updateScene(qint64 id, const Change<SnowflakeScene>& change) {
    DatabaseManager& db = vm_.db();
    try {
        const SnowflakeScene stored =
            changedRow(db, id, change, &DatabaseManager::fetchSnowflakeScene,
                       &DatabaseManager::saveSnowflakeScene, QStringLiteral("Snowflake scene"));
        vm_.noteStoredRecord(SnowflakeScene::tableName, stored.id);
        Q_EMIT sceneStored(stored);
        return stored;
    } catch (...) {
        fail();
        vm_.noteFailedRecord(SnowflakeScene::tableName, id);
        return std::nullopt;
    }
}

std::optional<QList<SnowflakeScene>> SnowflakePlanner::deleteScene(qint64 id) {
    DatabaseManager& db = vm_.db();
    try {
        return db.writeTransaction([&](Database&) {
            // Read before the delete, because only the row itself tells which plan has to be
            // renumbered.
            const SnowflakeScene scene =
                storedOrThrow(db.fetchSnowflakeScene(id), QStringLiteral("Snowflake scene"), id);
            db.deleteSnowflakeScene(id);
            // The caller gets the remaining scenes in their new numbering as the result;
            // sceneStored is not emitted for them.
            return renumbered(db, db.fetchSnowflakeScenes(scene.projectId));
        });
    } catch (...) {
        fail();
        return std::nullopt;
    }
}

std::optional<QList<SnowflakeScene>> SnowflakePlanner::moveScenes(qint64 projectId, int from, int to) {
    DatabaseManager& db = vm_.db();
    try {
        return db.writeTransaction([&](Database&) {
            QList<SnowflakeScene> rows = db.fetchSnowflakeScenes(projectId);
            // `to` is a gap between rows, counted before the move, so it may equal the row count.
            // Once the row is taken out, later gaps shift down by one: with A B C D, from 0 to 3
            // becomes move(0, 2) and gives B C A D, while from 3 to 1 gives A D B C. The gaps on
            // either side of the row itself change nothing.
            if (from >= 0 && from < rows.size() && to >= 0 && to <= rows.size() && to != from &&
                to != from + 1)
                rows.move(from, to > from ? to - 1 : to);
            // Runs even when nothing was moved, so an out-of-range request still returns the
            // plan's current list, with gaps in the numbers closed.
            return renumbered(db, std::move(rows));
        });
    } catch (...) {
        fail();
        return std::nullopt;
    }
}

// --- AI ---

template <class R, class Apply>
QFuture<R> SnowflakePlanner::applyReply(QFuture<QString> reply, Apply apply) {
    // The handler below holds the only lasting reference to the outcome. Each path that returns
    // without settling it, and a handler dropped because the planner has gone, therefore ends in
    // RequestAbandonedError through the destructor.
    auto outcome = std::make_shared<SettleOnce<R>>();
    QFuture<R> settledOutcome = outcome->future();
    whenSettled(this, std::move(reply), [this, outcome, apply = std::move(apply)](QFuture<QString> settled) {
        QString text;
        try {
            settled.waitForFinished();  // rethrows the request's error
            // A cancelled request finishes without a value and without an exception; asking for
            // its result would be invalid.
            if (settled.resultCount() == 0) return;
            text = settled.result();
        } catch (...) {
            outcome->fail(std::current_exception());
            return;
        }
        // Typing still waiting to be stored goes first, so the reply lands after it.
        Q_EMIT flushRequested();
        // Nothing stored (the record is gone, or the store failed and is in `error`): abandoned.
        if (std::optional<R> stored = apply(text)) outcome->succeed(*stored);
    });
    return settledOutcome;
}

QFuture<QString> SnowflakePlanner::requestTextStep(TextStep step, const SnowflakeProject& project,
                                                   const QString& draft) {
    // Only the logline step is refused for an empty draft; the other steps go on to build their
    // prompt.
    if (step == TextStep::logline && draft.isEmpty())
        return notSent<QString>(QStringLiteral("There is no idea to work from."));
    QList<SnowflakeCharacter> characters;
    // A project without an id is not stored yet, so there are no character rows to read for it.
    if ((step == TextStep::onePageSynopsis || step == TextStep::fourPageSynopsis) && project.id) {
        // The synopsis steps promise the characters' texts; they are read as stored.
        try {
            characters = vm_.db().fetchSnowflakeCharacters(*project.id);
        } catch (...) {
            fail();
            // fail() has just put the caught error on the view model, so the future carries the
            // same reason that is shown there.
            return notSent<QString>(errorText(vm_.error()));
        }
    }
    const SnowflakePrompts::Request request = SnowflakePrompts::textStep(step, project, draft, characters);
    // The reply goes to the caller as plain text. Unlike the character and scene requests, nothing
    // is stored here and no flush is asked for, as the project and the draft come from the caller.
    return vm_.ai().refineText(request.text, request.instruction);
}

QFuture<SnowflakeCharacter> SnowflakePlanner::requestCharacterText(CharacterStep step, qint64 characterId) {
    // Waiting typing has to be stored before the fetch, or the prompt would be built from older
    // text.
    Q_EMIT flushRequested();
    std::optional<SnowflakeCharacter> character;
    std::optional<SnowflakeProject> project;
    try {
        character = vm_.db().fetchSnowflakeCharacter(characterId);
        if (character) project = vm_.db().fetchSnowflakeProject(character->projectId);
    } catch (...) {
        fail();
        return notSent<SnowflakeCharacter>(errorText(vm_.error()));
    }
    if (!character || !project) return notSent<SnowflakeCharacter>(QStringLiteral("The character is gone."));
    const SnowflakePrompts::Request request = SnowflakePrompts::characterStep(step, *project, *character);
    // The handler keeps the id and not the record read above, since the row may change or vanish
    // while the request runs.
    return applyReply<SnowflakeCharacter>(
        vm_.ai().refineText(request.text, request.instruction),
        [this, step, characterId](const QString& reply) -> std::optional<SnowflakeCharacter> {
            // Checked before the update, because updateCharacter would record a missing row as an
            // error; here the request just ends as abandoned.
            try {
                // A character deleted meanwhile takes its reply with it.
                if (!vm_.db().fetchSnowflakeCharacter(characterId)) return std::nullopt;
            } catch (...) {
                fail(QStringLiteral("Failed to save: "));
                return std::nullopt;
            }
            QString SnowflakeCharacter::*field = SnowflakePrompts::field(step);
            // Appends to the text as stored at that moment, so what the writer added during the
            // wait stays: the old text, then the step's marker, then the reply.
            return updateCharacter(characterId, [&](SnowflakeCharacter& c) {
                c.*field += SnowflakePrompts::marker(step) + reply;
            });
        });
}

QFuture<SnowflakeScene> SnowflakePlanner::requestSceneOutline(qint64 sceneId) {
    Q_EMIT flushRequested();
    std::optional<SnowflakeScene> scene;
    try {
        scene = vm_.db().fetchSnowflakeScene(sceneId);
    } catch (...) {
        fail();
        return notSent<SnowflakeScene>(errorText(vm_.error()));
    }
    if (!scene) return notSent<SnowflakeScene>(QStringLiteral("The scene is gone."));
    const SnowflakePrompts::Request request = SnowflakePrompts::sceneOutline(*scene);
    return applyReply<SnowflakeScene>(vm_.ai().refineText(request.text, request.instruction),
                                      [this, sceneId](const QString& reply) -> std::optional<SnowflakeScene> {
                                          try {
                                              // Returning nothing makes applyReply leave the
                                              // outcome unsettled, so a scene deleted during the
                                              // wait does not put an error on the view model.
                                              if (!vm_.db().fetchSnowflakeScene(sceneId)) return std::nullopt;
                                          } catch (...) {
                                              fail();
                                              return std::nullopt;
                                          }
                                          // The outline is added to the field that convertProject
                                          // later uses as the content of the manuscript's scene,
                                          // marker included.
                                          return updateScene(sceneId, [&](SnowflakeScene& s) {
                                              s.multiParagraphDescription +=
                                                  SnowflakePrompts::sceneMarker() + reply;
                                          });
                                      });
}

}  // namespace quillory

#include "moc_SnowflakePlanner.cpp"
