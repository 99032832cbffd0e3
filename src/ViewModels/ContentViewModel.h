#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/ContentStatus.h"
#include "Models/Creature.h"
#include "Models/Deity.h"
#include "Models/Enumerations.h"
#include "Models/Faction.h"
#include "Models/Foreshadowing.h"
#include "Models/Location.h"
#include "Models/MagicSystem.h"
#include "Models/Manuscript.h"
#include "Models/OutlineItem.h"
#include "Models/POVKnowledgeEntry.h"
#include "Models/Planet.h"
#include "Models/Relationship.h"
#include "Models/Scene.h"
#include "Models/SceneComment.h"
#include "Models/SceneVersion.h"
#include "Models/SceneWithChapter.h"
#include "Models/SnowflakeProject.h"
#include "Models/Starship.h"
#include "Models/Subplot.h"
#include "Models/Technology.h"
#include "Models/WorldItem.h"
#include "Models/WritingSession.h"
#include "Platform/QuilloryError.h"
#include "Services/AI/AIReplyRecords.h"
#include "Services/AI/AppContext.h"
#include "Services/AI/WritingAssistanceRequest.h"
#include "Services/ExportDocument.h"
#include "Services/ImportService.h"
#include "ViewModels/AreaFields.h"
#include "ViewModels/ErrorText.h"
#include "ViewModels/POVCharacterStats.h"
#include "ViewModels/SceneDetailsEdit.h"
#include "ViewModels/SearchMatch.h"
#include "ViewModels/SubplotAnalytics.h"
#include "ViewModels/WritingTimer.h"

namespace quillory {

class AIConfiguration;
class AIService;
class DatabaseManager;
class SnowflakePlanner;
class AIArea;
class CastArea;
class EditorArea;
class OutlineArea;
class ThreadsArea;
class WorldArea;

// Every field of ContentViewModel except the constants, in declaration order, each once:
//   PUBLISHED(type, name, setter, default)        a value announced by `changed` on every assignment
//   OWNED(type, name, setter, default)            published too, but assigned only by the view model's
//                                                 operations: the lists, the open book, chapter and scene,
//                                                 busy flags, tokens and `error`
//   PREFERENCE(type, name, setter, key, default)  a user default, read through on every access
//   PLAIN(type, name, default)                    private state that announces nothing
// Types containing a comma go through an alias declared in the class.
#define QUILLORY_CONTENT_FIELDS(PUBLISHED, OWNED, PREFERENCE, PLAIN)                                        \
    OWNED(QList<Manuscript>, manuscripts, setManuscripts, {})                                               \
    OWNED(std::optional<Manuscript>, selectedManuscript, setSelectedManuscript, {})                         \
    OWNED(std::optional<Chapter>, selectedChapter, setSelectedChapter, {})                                  \
    OWNED(std::optional<qint64>, selectedChapterId, setSelectedChapterId, {})                               \
    OWNED(std::optional<Scene>, selectedScene, setSelectedScene, {})                                        \
    OWNED(ScenesByChapter, scenesByChapter, setScenesByChapter, {})                                         \
    OWNED(QSet<qint64>, expandedChapterIds, setExpandedChapterIds, {})                                      \
    OWNED(QList<SnowflakeProject>, snowflakeProjects, setSnowflakeProjects, {})                             \
    PUBLISHED(std::optional<qint64>, selectedSnowflakeProjectId, setSelectedSnowflakeProjectId, {})         \
    PUBLISHED(bool, showWiki, setShowWiki, true)                                                            \
    PUBLISHED(bool, showManuscriptEdit, setShowManuscriptEdit, false)                                       \
    PUBLISHED(std::optional<Manuscript>, editingManuscript, setEditingManuscript, {})                       \
    PUBLISHED(bool, showAllBooks, setShowAllBooks, false)                                                   \
    PUBLISHED(MiddleSection, middleSection, setMiddleSection, MiddleSection::chapters)                      \
    PUBLISHED(bool, showAIPanel, setShowAIPanel, false)                                                     \
    PUBLISHED(AIPanelMode, aiPanelMode, setAiPanelMode, AIPanelMode::chat)                                  \
    PUBLISHED(bool, showSceneInspector, setShowSceneInspector, false)                                       \
    PUBLISHED(bool, showContinuousRead, setShowContinuousRead, false)                                       \
    PUBLISHED(bool, showImport, setShowImport, false)                                                       \
    PUBLISHED(bool, showGlobalSearchReplace, setShowGlobalSearchReplace, false)                             \
    PUBLISHED(bool, showExport, setShowExport, false)                                                       \
    OWNED(bool, isLoading, setIsLoading, false)                                                             \
    OWNED(std::exception_ptr, error, setError, {})                                                          \
    PUBLISHED(std::optional<TextRange>, pendingHighlightRange, setPendingHighlightRange, {})                \
    PUBLISHED(bool, isFocusMode, setIsFocusMode, false)                                                     \
    PLAIN(SceneWordCounts, lastSavedWordCounts, {})                                                         \
    PLAIN(SceneEpochs, sceneRowEpochs, {})                                                                  \
    PLAIN(UnadoptedTexts, unadoptedSceneTexts, {})                                                          \
    PREFERENCE(qint64, dailyWordGoal, setDailyWordGoal, "dailyWordGoal", 500)                               \
    PREFERENCE(QString, editorFontFamily, setEditorFontFamily, "editorFontFamily",                          \
               QStringLiteral("Georgia"))                                                                   \
    PREFERENCE(bool, isCharacterHoverEnabled, setIsCharacterHoverEnabled, "isCharacterHoverEnabled", true)  \
    PREFERENCE(bool, isSpellCheckEnabled, setIsSpellCheckEnabled, "isSpellCheckEnabled", true)              \
    PREFERENCE(bool, isTypewriterModeEnabled, setIsTypewriterModeEnabled, "isTypewriterModeEnabled", false) \
    PREFERENCE(double, editorLineHeight, setEditorLineHeight, "editorLineHeight", 1.5)                      \
    PREFERENCE(double, editorFirstLineIndent, setEditorFirstLineIndent, "editorFirstLineIndent", 24)        \
    PREFERENCE(double, editorParagraphSpacing, setEditorParagraphSpacing, "editorParagraphSpacing", 0)      \
    PREFERENCE(double, editorMaxMeasure, setEditorMaxMeasure, "editorMaxMeasure", 700)                      \
    PREFERENCE(bool, smartQuotesEnabled, setSmartQuotesEnabled, "smartQuotesEnabled", true)                 \
    PREFERENCE(bool, smartDashesEnabled, setSmartDashesEnabled, "smartDashesEnabled", true)                 \
    PLAIN(qint64, sessionActiveSeconds, 0)                                                                  \
    PLAIN(std::optional<QDateTime>, lastActivityAt, {})                                                     \
    PREFERENCE(QString, timerModeRaw, setTimerModeRaw, "timerMode", QStringLiteral("freeWrite"))            \
    PREFERENCE(qint64, pomodoroDuration, setPomodoroDuration, "pomodoroDuration", 25)                       \
    PREFERENCE(qint64, pomodoroShortBreak, setPomodoroShortBreak, "pomodoroShortBreak", 5)                  \
    PREFERENCE(qint64, pomodoroLongBreak, setPomodoroLongBreak, "pomodoroLongBreak", 15)                    \
    OWNED(QSet<qint64>, hiddenManuscriptIDs, setHiddenManuscriptIDs, {})                                    \
    OWNED(QString, alertTitle, setAlertTitle, {})                                                           \
    OWNED(QString, alertMessage, setAlertMessage, {})                                                       \
    PUBLISHED(bool, showingAlert, setShowingAlert, false)                                                   \
    OWNED(QUuid, sceneContentReloadToken, setSceneContentReloadToken, QUuid::createUuid())

// The one state object of the main window: what spans its areas (the library, the open book, chapter
// and scene with their save road, the panels and the preferences) and the areas themselves, each
// owning its fields and operations (cast(), outline(), threads(), assistant(), editor(), world()).
// GUI thread only. Screens connect to `changed` and refresh what they show of the named field; every
// assignment announces itself, equal values included.
//
// The operations live in ContentViewModel+<Topic>.cpp, declared below under their topic's marker.
class ContentViewModel : public QObject {
    Q_OBJECT

  public:
    // The sidebar section; the raw value is the case name.
    enum class MiddleSection {
        chapters,
        characters,
        locations,
        worldLore,
        relationships,
        outline,
        timeline,
        stats,
        snowflake,
        subplots,
        foreshadowing,
        povManager,
        magicSystems,
        deities,
        factions,
        creatures,
        technologies,
        starships,
        planets
    };
    // The tool the AI side panel shows; the raw value and id are the case name.
    enum class AIPanelMode { chat, assistant, analysis, dialogue, draft, feedback };

    using ScenesByChapter = QMap<qint64, QList<Scene>>;
    using SceneWordCounts = QMap<qint64, qint64>;
    using SceneEpochs = QMap<qint64, qint64>;
    // Per scene: the save's serial and the text it stored.
    using UnadoptedTexts = QHash<qint64, std::pair<qint64, QString>>;
    using Clock = std::function<QDateTime()>;

#define QUILLORY_FIELD_NONE(...)
    // The announced fields, in declaration order.
    enum class Field {
        QUILLORY_CONTENT_FIELDS(QUILLORY_AREA_ENUM, QUILLORY_AREA_ENUM, QUILLORY_AREA_ENUM,
                                QUILLORY_FIELD_NONE)
    };
    static QString fieldName(Field field);
    static QList<Field> allFields();

    // The user-defaults key of the hidden manuscript ids.
    static inline const QString hiddenKey = QStringLiteral("HiddenManuscriptIDs");
    // The longest pause still counted as writing, in seconds.
    static constexpr double writingIdleCutoff = 120;

    // Creating the object loads nothing. Without `db` it works on the shared library. `ai` is the
    // shared AI service, obtained on first use, when null; `clock` is the current time when empty.
    ContentViewModel();
    explicit ContentViewModel(DatabaseManager& db, AIService* ai = nullptr, Clock clock = {},
                              QObject* parent = nullptr);
    ~ContentViewModel() override;

    // The AI service's settings, for screens that show or follow them (whether a key is configured).
    AIConfiguration& aiConfiguration() const;
    QDateTime now() const {
        return clock_();
    }

#define QUILLORY_PREFERENCE_ACCESSORS(type, name, setter, key, fallback) \
    type name() const {                                                  \
        return readPreference(QStringLiteral(key), type(fallback));      \
    }                                                                    \
    void setter(const type& value) {                                     \
        writePreference(QStringLiteral(key), value);                     \
    }
    QUILLORY_CONTENT_FIELDS(QUILLORY_AREA_ACCESSORS, QUILLORY_AREA_GETTER, QUILLORY_PREFERENCE_ACCESSORS,
                            QUILLORY_FIELD_NONE)
#undef QUILLORY_PREFERENCE_ACCESSORS

    qint64 currentSessionSeconds() const {
        return sessionActiveSeconds_;
    }

    // Sets the title, then the message, then raises the flag; the main window shows the alert.
    void showAlert(const QString& title, const QString& message);

    // Failures met by a screen, not by an operation: each goes into `error` for the message bar.

    // --- Navigation and panels ---

    // Opens the AI panel on `mode`, or closes it when it already shows that mode.
    void openAIPanel(AIPanelMode mode);

    // --- Library load and manuscript selection ---

    // After a 100 ms pause reloads the whole library and selects the newest manuscript, its newest
    // chapter and that chapter's newest scene. Returns at once; the future finishes with the load.
    QFuture<void> loadInitialData();
    // The load without the pause.
    void loadInitialDataNow();
    // Starts loadInitialData() and returns at once.
    void loadData();
    // Selects the manuscript and reloads every list that belongs to one manuscript, so that no list
    // keeps another book's records. A list whose read fails becomes empty.
    void selectManuscript(const std::optional<Manuscript>& manuscript);
    // The writer chose a book: after the open editor stored its pending text, selects it and its most
    // recently edited chapter and scene as the start-up load does (none when it has no scene). The
    // selected book again changes nothing. Typing the library refuses stays kept with its scene.
    void openManuscript(const Manuscript& manuscript);

    // --- Manuscripts and hidden books ---

    void createNewManuscript();
    void editManuscript(const Manuscript& manuscript);
    // The stored book, now selected; nothing when the store failed.
    std::optional<Manuscript> createManuscript(const Manuscript& manuscript);
    // Stores only the fields the manuscript sheet edits (title, description, genre, target, structure,
    // status) over the stored row, so a sheet opened before typing writes no old word total back.
    bool updateManuscript(const Manuscript& manuscript);
    // Stores only the title.
    bool renameManuscript(const Manuscript& manuscript, const QString& newTitle);
    bool deleteManuscript(const Manuscript& manuscript);
    void hideManuscript(const Manuscript& manuscript);
    void unhideManuscript(const Manuscript& manuscript);
    void unhideAllManuscripts();

    // --- Snowflake projects ---

    std::optional<SnowflakeProject> createNewSnowflakeProject();
    std::optional<SnowflakeProject> updateSnowflakeProject(const SnowflakeProject& project);
    // The planner's stores and requests (ViewModels/SnowflakePlanner.h), made on first use.
    SnowflakePlanner& snowflakePlanner();

    // --- Chapters and scenes ---

    // The manuscript's stored chapters by chapterOrder (equal orders as read); read at every call.
    QList<Chapter> chapters(const Manuscript& manuscript);
    // The cached scenes of the chapter, by sceneOrder; empty when never read. They hold no text
    // (`content` only for untitled scenes, for their display title): select through selectScene.
    QList<Scene> scenes(qint64 chapterId) const;
    // The chapter's stored scenes with their text, by sceneOrder, read now; empty when unreadable.
    QList<Scene> scenesWithText(qint64 chapterId);
    void refreshScenes(qint64 chapterId);
    void refreshAllScenes(const Manuscript& manuscript);
    bool isChapterExpanded(qint64 chapterId) const;
    void toggleChapterExpansion(qint64 chapterId);
    // Adds "New Chapter n" with its first scene; both become selected after the current event.
    std::optional<Chapter> createNewChapter(const Manuscript& manuscript);
    // Adds an empty scene at the end of the chapter; it becomes selected after the current event.
    std::optional<Scene> createNewScene(const Chapter& chapter);
    void selectChapter(const Chapter& chapter);
    void selectScene(const Scene& scene);
    // A blank title is ignored; the title is stored as given.
    bool renameChapter(const Chapter& chapter, const QString& newTitle);
    // Stored trimmed; a blank title clears it.
    bool renameScene(const Scene& scene, const QString& newTitle);
    bool setSceneStatus(const Scene& scene, ContentStatus status);
    // Refused for the only scene of its chapter (as cached).
    bool deleteScene(const Scene& scene);
    // Moves the scenes at `source` (positions in the cached list) before the scene at `destination`,
    // or to the end when it equals the count; out-of-range positions change nothing. False when a
    // scene's new number could not be stored.
    bool moveScenes(qint64 chapterId, const QSet<qint64>& source, qint64 destination);

    // --- Scene saving and writing activity ---

    // Stores the scene's text and books the words it added or removed, the writing time and an
    // automatic version. Returns whether the text was stored. A store of the scene whose refusal
    // `error` holds clears it.
    bool saveSceneContent(qint64 sceneId, const QString& content);
    // The scene's typing that the library refused (`error`) has outlived its editor and is kept: the
    // message bar says so, until the scene's text is stored.
    void reportKeptSceneText(qint64 sceneId, const std::exception_ptr& error);
    // The scene's editor is open again with the kept text and reports it: the bar leaves it.
    void withdrawKeptSceneTextReport(qint64 sceneId);
    // The text the last save of the scene stored while its row is still on the way into the selection
    // and lists: an editor opened in between opens with it rather than with an older row.
    std::optional<QString> storedTextNotAdopted(qint64 sceneId) const;
    // Focus mode entered or shown: the writing clock starts from now.
    void startWritingTimer();
    // Focus mode left: counts the time up to now and stops the clock.
    void pauseWritingTimer();

    // --- Export ---

    // What the one-step PDF export asks of the screen; the main window provides it.
    struct ExportPrompts {
        // The save panel (PDF only, new folders allowed, confirm button "Export") offering the
        // suggested name; nothing when cancelled.
        std::function<std::optional<QString>(const QString& suggestedName)> chooseFile;
        // A modal warning alert with the single default button.
        std::function<void(const QString& message, const QString& detail)> warn;
        // Shows the written file in the file browser.
        std::function<void(const QString& path)> reveal;
    };
    void setExportPrompts(ExportPrompts prompts);
    // After the open editor stored its pending text, the selected manuscript with its chapters by
    // chapterOrder and each chapter's stored scenes by sceneOrder (equal orders as read); nothing when no
    // stored manuscript is selected. A chapter or scene read that fails only leaves those records out.
    std::optional<ExportDocument> gatherExportDocument(const QString& authorName);
    // After the open editor stored its pending text, gathers the selected manuscript now, then renders
    // it as `format` and writes it whole to `path` on a worker thread. Settles on this object's thread
    // with the path, or fails with ExportError (noContent when no stored manuscript is selected, or
    // the writer's or the file system's error), which also goes into `error`.
    QFuture<QString> exportSelectedManuscript(ExportFormat format, const QString& path,
                                              const QString& authorName);
    // "Export as PDF…": asks for a file, then after the current event gathers, renders and writes it
    // whole and shows it, or warns "Export Failed" with the failure's text.
    void exportManuscriptAsPDF();
    // The title's letters, marks, digits, spaces, "-" and "_", trimmed of spaces (or "Novel"), ".pdf".
    static QString suggestedPDFFileName(const QString& title);

    // --- Library import ---

    // What a picked library holds, ready to be merged.
    struct LibraryInspection {
        QString database;
        std::optional<QString> images;
        ImportService::Preview preview;
    };
    // Finds the database (and image folder) of the picked folder or file and reads its preview,
    // changing nothing. Throws ImportService::ImportError (no database there) or the database's error.
    static LibraryInspection inspectLibrary(const QString& picked);
    // Merges the library into this one on a worker thread. Settles on this object's thread with the
    // summary, after the whole workspace has started reloading (loadInitialData), or with the failure,
    // which also goes into `error`. The reload happens whether or not anyone still waits on the result.
    QFuture<ImportService::Summary> importLibrary(const QString& database,
                                                  const std::optional<QString>& images);

    // --- World building ---
    // The world bible and the fantasy and science-fiction records (ViewModels/WorldArea.h).
    WorldArea& world() const {
        return *world_;
    }
    // The other areas, each made on first use, as a child object, by its own file.
    // Characters, locations, relationships and the graph's filters (ViewModels/CastArea.h).
    CastArea& cast() const;
    // The outline, its templates and the timeline (ViewModels/OutlineArea.h).
    OutlineArea& outline() const;
    // Subplots, foreshadowing and point-of-view knowledge and screen time (ViewModels/ThreadsArea.h).
    ThreadsArea& threads() const;
    // The AI side panel's tools, their requests and replies (ViewModels/AIArea.h).
    AIArea& assistant() const;
    // The scene editor's statistics, Pomodoro, comments, versions, rewrite mode, AI requests and find
    // and replace (ViewModels/EditorArea.h).
    EditorArea& editor() const;

    // --- The open editor ---

    // Asks the open editor to store the text it has not saved yet, by pendingSaveFlushRequested; the
    // editor answers before this returns. Called before every operation that reads or replaces the
    // open scene's stored text (restore, snapshot, rewrite steps, append, replace-all, export).
    void flushPendingEditorSave();
    // flushPendingEditorSave(), and the selection holds the scene's stored row at once rather than
    // after the save's queued follow-ups: for an editor about to be built from the selection.
    void flushPendingEditorSaveIntoSelection();
    // What failed, while a recorded failure is being announced ("Failed to rename chapter"); else "".
    const QString& failureLead() const {
        return failureLead_;
    }

  Q_SIGNALS:
    void changed(quillory::ContentViewModel::Field field);
    // The contract with the open editor: connected with Qt::DirectConnection, the receiver stores its
    // pending text through saveSceneContent before returning (nothing when nothing is pending), because
    // the caller reads the store right after. Emitted on the GUI thread only.
    void pendingSaveFlushRequested();

  private:
    // Tests reach what only the view model may do through this one door (tests/Support).
    friend struct ContentViewModelTestAccess;
    friend class SnowflakePlanner;
    friend class WorldArea;
    friend class AIArea;
    friend class CastArea;
    friend class EditorArea;
    friend class OutlineArea;
    friend class ThreadsArea;

    DatabaseManager& db() const {
        return *db_;
    }
    AIService& ai() const;

    QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_AREA_SETTER, QUILLORY_FIELD_NONE,
                            QUILLORY_FIELD_NONE)

    // Inside a catch block: stores the exception being handled in `error` and logs `prefix`
    // followed by its text.
    void recordFailure(const QString& prefix);
    // The record of the failure just recorded: storing that record later clears `error`, which
    // would otherwise go on saying it was not stored.
    void noteFailedRecord(const char* table, std::optional<qint64> id);
    void noteStoredRecord(const char* table, std::optional<qint64> id);
    // Runs `work` on this object after the current event, in posting order.
    template <class F>
    void post(F&& work) {
        QMetaObject::invokeMethod(this, std::forward<F>(work), Qt::QueuedConnection);
    }

    static qint64 readPreference(const QString& key, qint64 fallback);
    static QString readPreference(const QString& key, const QString& fallback);
    static bool readPreference(const QString& key, bool fallback);
    static double readPreference(const QString& key, double fallback);
    static void writePreference(const QString& key, const QVariant& value);

    // Library load.
    bool loadReported(const std::function<void()>& read);
    void createSampleData();
    void selectNewestChapterAndScene(const Manuscript& manuscript);
    // A list whose read fails is reported (log line and `error`) and keeps its value, or empties.
    enum class ListReadFailure { reported, empties };
    void loadManuscriptLists(std::optional<qint64> manuscriptId, ListReadFailure outlineAndSubplots);
    void clearManuscriptLists();

    // Hidden books.
    QSet<qint64> loadHiddenIDs() const;
    void saveHiddenIDs();
    // Applies `edit` to the stored book, stores it and puts the stored one in place of its list
    // element and selection.
    bool storeEditedManuscript(qint64 id, const QString& failurePrefix,
                               const std::function<void(Manuscript&)>& edit);
    // After the selected book changed: the lists filled on demand emptied, the hint lists and subplot
    // balance of the new book, and (for another book) every selection inside a book cleared.
    void resetBookState(const std::optional<qint64>& previousId);
    // Whether the selected chapter (else the open scene's or the selected chapter id's) is the book's;
    // true when none is selected.
    bool openChapterBelongsTo(const std::optional<qint64>& manuscriptId);

    // Private helpers of the other areas, under the same markers as their operations above.

    // --- Chapters and scenes ---
    // Renumbers the chapter's cached scenes 1, 2, 3, … storing only those whose number changes.
    void resequenceScenes(qint64 chapterId);
    bool storeSceneOrder(qint64 chapterId, const QList<Scene>& ordered);
    // Re-reads the stored scene and stores it with `change` applied; updates the selection and cache.
    template <class Change>
    bool changeStoredScene(const Scene& scene, const QString& failurePrefix, Change&& change);
    // The scene as stored now; as given when it is not stored or cannot be read.
    Scene storedScene(const Scene& scene);
    // Selects the stored row of a scene from a list (lists hold no text); nothing when unreadable.
    void selectListedScene(const Scene& listed);
    // Puts the stored scene into its chapter's cache entry and into the selection when selected.
    void adoptStoredScene(const Scene& stored);
    // Saves already queued for the scene no longer put their row into the selection and cache.
    void supersedeQueuedAdoptions(qint64 sceneId);
    // supersedeQueuedAdoptions(), then the stored row into the selection and cache at once.
    void adoptRowNow(qint64 sceneId);
    // The chapter's and manuscript's word totals as stored now, into the selection and lists.
    void refreshTotals(qint64 chapterId);

    // --- Scene saving and writing activity ---
    // One scene's save as a step of the write transaction in progress, and what it books once that
    // transaction has committed. None when the scene is gone.
    struct SceneSaveStep {
        Scene stored;
        qint64 added = 0;
        qint64 cut = 0;
        bool textChanged = false;
        std::optional<Manuscript> manuscript;
        std::optional<Chapter> chapter;
    };
    std::optional<SceneSaveStep> storeSceneContentStep(qint64 sceneId, const QString& content);
    void settleSceneSave(const SceneSaveStep& step);
    // The writing clock as it was before a write that may roll back.
    struct WritingClock {
        std::optional<QDateTime> lastActivityAt;
        qint64 activeSeconds = 0;
    };
    WritingClock writingClock() const {
        return {lastActivityAt_, sessionActiveSeconds_};
    }
    // Nothing was stored: nothing is booked and the clock goes back.
    void rollBackWritingClock(const WritingClock& clock);
    void recordWritingActivity(qint64 wordsAdded, qint64 wordsCut);
    qint64 accrueWritingTime();
    // `afterTheirs`: a version of text written elsewhere was just kept; this text is kept beside it.
    void saveVersionIfNeeded(qint64 sceneId, const QString& content, qint64 wordCount, bool afterTheirs);
    // Keeps `stored` as a version when its text is not what this window stored or has open; true when
    // it kept one.
    bool keepTextWrittenElsewhere(const Scene& stored);

    // Applies `change` to the stored scene and stores it; a missing scene is ignored.
    bool updateSceneMetadata(qint64 sceneId, const std::function<void(Scene&)>& change);

    // --- AI requests and drafting ---
    // Runs `apply` with the reply and settles the returned future with its value (or what it throws),
    // or runs `fail` inside the catch block of the request's error (so recordFailure works there) and
    // settles with that error; neither runs once this object is gone or when the request ended
    // unanswered, and the future then settles as abandoned.
    template <class T, class Apply, class Fail>
    auto onReply(QFuture<T> reply, Apply apply, Fail fail);
    // Inside a catch block: the editor requests' error, log line and alert.
    void reportEditorFailure(const QString& logPrefix, const QString& title, const QString& messagePrefix);

    // --- Export ---
    ExportPrompts exportPrompts_;
    QString failureLead_;
    // "table:id" of the record whose refused store `failedRecordError_` is.
    QString failedRecord_;
    std::exception_ptr failedRecordError_;

    // --- Story-bible records ---
    // The roads of the cast's and the world's records (ContentViewModel+StoredLists.h). ListOf<R>
    // names R's published list; `save` and `remove` are DatabaseManager calls, invoked on db_.
    template <class R>
    struct ListOf;
    // The stored record, or nothing when the save failed (recorded under `failurePrefix`).
    template <class R, class Save>
    std::optional<R> trySave(const R& record, Save save, const QString& failurePrefix);
    // Saves the record and appends the stored one (with its id); nothing when the save fails.
    template <class R, class Save>
    std::optional<R> appendSaved(const R& record, Save save, const QString& failurePrefix);
    // Saves the record and puts the stored one in place of the first element with its id (a record
    // the list does not hold is not added); the stored record, nothing when the save failed.
    template <class R, class Save>
    std::optional<R> replaceSaved(const R& record, Save save, const QString& failurePrefix);
    // Deletes the record's row, then removes every element with its id. False, changing nothing,
    // when the record has no id or the delete fails.
    template <class R, class Remove>
    bool removeDeleted(const R& record, Remove remove, const QString& failurePrefix);

    // --- World building ---
    // The world area's lists and selections, kept by its own file (WorldArea.cpp) so that only it
    // needs the area's class.
    WorldArea* makeWorldArea();
    void loadWorldItems();
    // The book's genre records; a list whose read fails empties.
    void loadWorldLists(qint64 manuscriptId);
    void clearWorldLists();
    void clearWorldSelections();
    const QList<WorldItem>& worldBible() const;
    // Each genre record kind's database calls and log words (WorldArea.cpp).
    template <class R>
    struct GenreKind;
    // A new record named `name` whose second field, the one its create sheet asks for, is `value`
    // (and a third, when the sheet asks for one).
    template <class R>
    std::optional<R> createGenreRecord(const QString& name, QString R::*second, const QString& value,
                                       QString R::*third = nullptr, const QString& thirdValue = {});
    template <class R>
    std::optional<R> updateGenreRecord(const R& record);
    template <class R>
    bool deleteGenreRecord(const R& record);

    DatabaseManager* db_;
    mutable AIService* ai_;
    // Owned as a child object; made in the constructor.
    WorldArea* world_;
    SnowflakePlanner* snowflakePlanner_ = nullptr;
    // The other areas, made on first use (children of this object).
    mutable CastArea* cast_ = nullptr;
    mutable OutlineArea* outline_ = nullptr;
    mutable ThreadsArea* threads_ = nullptr;
    mutable AIArea* assistant_ = nullptr;
    mutable EditorArea* editor_ = nullptr;
    Clock clock_;
    // The day's written and revised totals booked by the save in progress, shown once it has committed.
    std::optional<std::pair<qint64, qint64>> pendingTodayCounts_;
    // Per scene, the hash of the text this window last stored: a stored text matching neither it nor the
    // open scene was written elsewhere (another window on the library) and is kept as a version first.
    QHash<qint64, size_t> storedTextHashes_;

#define QUILLORY_PLAIN_MEMBER(type, name, fallback) type name##_ = fallback;
    QUILLORY_CONTENT_FIELDS(QUILLORY_AREA_MEMBER, QUILLORY_AREA_MEMBER, QUILLORY_FIELD_NONE,
                            QUILLORY_PLAIN_MEMBER)
#undef QUILLORY_PLAIN_MEMBER
};

QUILLORY_RAW_ENUM(ContentViewModel::MiddleSection,
                  {ContentViewModel::MiddleSection::chapters, QStringLiteral("chapters")},
                  {ContentViewModel::MiddleSection::characters, QStringLiteral("characters")},
                  {ContentViewModel::MiddleSection::locations, QStringLiteral("locations")},
                  {ContentViewModel::MiddleSection::worldLore, QStringLiteral("worldLore")},
                  {ContentViewModel::MiddleSection::relationships, QStringLiteral("relationships")},
                  {ContentViewModel::MiddleSection::outline, QStringLiteral("outline")},
                  {ContentViewModel::MiddleSection::timeline, QStringLiteral("timeline")},
                  {ContentViewModel::MiddleSection::stats, QStringLiteral("stats")},
                  {ContentViewModel::MiddleSection::snowflake, QStringLiteral("snowflake")},
                  {ContentViewModel::MiddleSection::subplots, QStringLiteral("subplots")},
                  {ContentViewModel::MiddleSection::foreshadowing, QStringLiteral("foreshadowing")},
                  {ContentViewModel::MiddleSection::povManager, QStringLiteral("povManager")},
                  {ContentViewModel::MiddleSection::magicSystems, QStringLiteral("magicSystems")},
                  {ContentViewModel::MiddleSection::deities, QStringLiteral("deities")},
                  {ContentViewModel::MiddleSection::factions, QStringLiteral("factions")},
                  {ContentViewModel::MiddleSection::creatures, QStringLiteral("creatures")},
                  {ContentViewModel::MiddleSection::technologies, QStringLiteral("technologies")},
                  {ContentViewModel::MiddleSection::starships, QStringLiteral("starships")},
                  {ContentViewModel::MiddleSection::planets, QStringLiteral("planets")});

QUILLORY_RAW_ENUM(ContentViewModel::AIPanelMode,
                  {ContentViewModel::AIPanelMode::chat, QStringLiteral("chat")},
                  {ContentViewModel::AIPanelMode::assistant, QStringLiteral("assistant")},
                  {ContentViewModel::AIPanelMode::analysis, QStringLiteral("analysis")},
                  {ContentViewModel::AIPanelMode::dialogue, QStringLiteral("dialogue")},
                  {ContentViewModel::AIPanelMode::draft, QStringLiteral("draft")},
                  {ContentViewModel::AIPanelMode::feedback, QStringLiteral("feedback")});

// The panel's header and mode bar texts and system symbol names.
QString title(ContentViewModel::AIPanelMode mode);
QString icon(ContentViewModel::AIPanelMode mode);

}  // namespace quillory
