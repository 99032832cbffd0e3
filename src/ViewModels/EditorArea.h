#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <optional>

#include "Models/Chapter.h"
#include "Models/Character.h"
#include "Models/ContentStatus.h"
#include "Models/Enumerations.h"
#include "Models/Location.h"
#include "Models/Manuscript.h"
#include "Models/Relationship.h"
#include "Models/Scene.h"
#include "Models/SceneComment.h"
#include "Models/SceneVersion.h"
#include "Models/WritingSession.h"
#include "Services/AI/AIReplyRecords.h"
#include "ViewModels/AreaFields.h"
#include "ViewModels/SceneDetailsEdit.h"
#include "ViewModels/SearchMatch.h"
#include "ViewModels/WritingTimer.h"

namespace quillory {

class ContentViewModel;

// The editor area's own fields (ViewModels/AreaFields.h): the writing counters, the Pomodoro, the open
// scene's comments, versions and rewrite.
#define QUILLORY_EDITOR_FIELDS(PUBLISHED, OWNED)                                                      \
    OWNED(qint64, sessionWordsWritten, setSessionWordsWritten, 0)                                     \
    OWNED(qint64, sessionWordsRevised, setSessionWordsRevised, 0)                                     \
    OWNED(qint64, todayWordsWritten, setTodayWordsWritten, 0)                                         \
    OWNED(qint64, todayWordsRevised, setTodayWordsRevised, 0)                                         \
    OWNED(qint64, writingStreak, setWritingStreak, 0)                                                 \
    OWNED(QList<WritingSession>, weeklyStats, setWeeklyStats, {})                                     \
    OWNED(PomodoroPhase, pomodoroPhase, setPomodoroPhase, PomodoroPhase::writing)                     \
    OWNED(qint64, pomodoroSecondsRemaining, setPomodoroSecondsRemaining, 1500)                        \
    OWNED(qint64, pomodorosCompleted, setPomodorosCompleted, 0)                                       \
    OWNED(bool, pomodoroRunning, setPomodoroRunning, false)                                           \
    PUBLISHED(std::optional<QString>, pomodoroAlertMessage, setPomodoroAlertMessage, {})              \
    OWNED(QList<SceneComment>, sceneComments, setSceneComments, {})                                   \
    PUBLISHED(std::optional<TextRange>, pendingCommentFocus, setPendingCommentFocus, {})              \
    OWNED(QList<SceneVersion>, sceneVersions, setSceneVersions, {})                                   \
    OWNED(std::optional<SceneVersion>, rewriteBaseline, setRewriteBaseline, {})                       \
    OWNED(std::optional<AIReplies::RewriteFeedbackResponse>, rewriteFeedback, setRewriteFeedback, {}) \
    OWNED(bool, isAnalyzingRewrite, setIsAnalyzingRewrite, false)                                     \
    OWNED(std::optional<QString>, rewriteFeedbackError, setRewriteFeedbackError, {})

// The view model's fields the editor's screens show, under the view model's names:
//   PUBLISHED(type, name, setter)   the screens assign it too
//   SHOWN(type, name, setter)       read only; the view model's operations assign it
//   PREFERENCE(type, name, setter)  a user default, read through on every access
// Types containing a comma go through an alias declared in the class.
#define QUILLORY_EDITOR_SHOWN(PUBLISHED, SHOWN, PREFERENCE)                              \
    SHOWN(std::optional<Manuscript>, selectedManuscript, setSelectedManuscript)          \
    SHOWN(std::optional<Chapter>, selectedChapter, setSelectedChapter)                   \
    SHOWN(std::optional<Scene>, selectedScene, setSelectedScene)                         \
    SHOWN(EditorArea::ScenesByChapter, scenesByChapter, setScenesByChapter)              \
    PUBLISHED(bool, showSceneInspector, setShowSceneInspector)                           \
    PUBLISHED(std::optional<TextRange>, pendingHighlightRange, setPendingHighlightRange) \
    PUBLISHED(bool, isFocusMode, setIsFocusMode)                                         \
    PREFERENCE(qint64, dailyWordGoal, setDailyWordGoal)                                  \
    PREFERENCE(QString, editorFontFamily, setEditorFontFamily)                           \
    PREFERENCE(bool, isCharacterHoverEnabled, setIsCharacterHoverEnabled)                \
    PREFERENCE(bool, isSpellCheckEnabled, setIsSpellCheckEnabled)                        \
    PREFERENCE(bool, isTypewriterModeEnabled, setIsTypewriterModeEnabled)                \
    PREFERENCE(double, editorLineHeight, setEditorLineHeight)                            \
    PREFERENCE(double, editorFirstLineIndent, setEditorFirstLineIndent)                  \
    PREFERENCE(double, editorMaxMeasure, setEditorMaxMeasure)                            \
    PREFERENCE(bool, smartQuotesEnabled, setSmartQuotesEnabled)                          \
    PREFERENCE(bool, smartDashesEnabled, setSmartDashesEnabled)                          \
    PREFERENCE(QString, timerModeRaw, setTimerModeRaw)                                   \
    PREFERENCE(qint64, pomodoroDuration, setPomodoroDuration)                            \
    PREFERENCE(qint64, pomodoroShortBreak, setPomodoroShortBreak)                        \
    PREFERENCE(qint64, pomodoroLongBreak, setPomodoroLongBreak)

// The cast area's fields the editor's screens show (the names the editor links and describes).
#define QUILLORY_EDITOR_FROM_CAST(CAST) \
    CAST(QList<Character>, characters)  \
    CAST(QList<Location>, locations) CAST(QList<Relationship>, relationships)

// The scene editor's side of the view model, reached as `ContentViewModel::editor()`: the writing
// statistics and the Pomodoro, the open scene's comments and notes, its versions and rewrite, the
// editor's AI requests and find and replace across the book. The open book, chapter and scene, their
// save road and the preferences stay the view model's; this area shows them. Its screens include this
// header only. GUI thread only.
class EditorArea : public QObject {
    Q_OBJECT

  public:
    using ScenesByChapter = QMap<qint64, QList<Scene>>;
    using PomodoroPhase = quillory::PomodoroPhase;
    using TimerMode = quillory::TimerMode;

    // The own fields first, then those shown, in the view model's order; a preference is announced
    // wherever it changed.
    enum class Field {
        QUILLORY_EDITOR_FIELDS(QUILLORY_AREA_ENUM, QUILLORY_AREA_ENUM)
            QUILLORY_EDITOR_FROM_CAST(QUILLORY_AREA_ENUM)
                QUILLORY_EDITOR_SHOWN(QUILLORY_AREA_ENUM, QUILLORY_AREA_ENUM, QUILLORY_AREA_ENUM)
    };
    static QString fieldName(Field field);
    static QList<Field> allFields();
    QUILLORY_EDITOR_FIELDS(QUILLORY_AREA_ACCESSORS, QUILLORY_AREA_GETTER)

#define QUILLORY_EDITOR_GETTER(type, name, ...) const type& name() const;
#define QUILLORY_EDITOR_ACCESSORS(type, name, setter) \
    QUILLORY_EDITOR_GETTER(type, name)                \
    void setter(type value);
#define QUILLORY_EDITOR_PREFERENCE(type, name, setter) \
    type name() const;                                 \
    void setter(const type& value);
    QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_GETTER)
    QUILLORY_EDITOR_SHOWN(QUILLORY_EDITOR_ACCESSORS, QUILLORY_EDITOR_GETTER, QUILLORY_EDITOR_PREFERENCE)
#undef QUILLORY_EDITOR_PREFERENCE
#undef QUILLORY_EDITOR_ACCESSORS
#undef QUILLORY_EDITOR_GETTER

    // The whole view model, for the shared parts these screens hand it to (the rich-text editor, the
    // formatting bar, the edit session).
    ContentViewModel& viewModel() const {
        return viewModel_;
    }
    QDateTime now() const;

    // The view model's chapter and scene reads and writing clock, for the editor's screens.
    QList<Chapter> chapters(const Manuscript& manuscript);
    // The stored scenes, each with the text an open or closed editor has not stored yet where it has one.
    QList<Scene> scenesWithText(qint64 chapterId);
    qint64 currentSessionSeconds() const;
    void startWritingTimer();
    void pauseWritingTimer();

    // --- Comments and notes ---

    // The scene's comments by rangeLocation; empty when the read fails.
    void loadSceneComments(qint64 sceneId);
    // Every comment operation shows its scene's comments afterwards; a failed write is logged and
    // leaves the list as it was.
    bool addSceneComment(qint64 sceneId, TextRange range, const QString& quoted, const QString& body);
    bool updateSceneComment(const SceneComment& comment, const QString& body);
    bool toggleSceneCommentResolved(const SceneComment& comment);
    // A comment without an id is ignored.
    bool deleteSceneComment(const SceneComment& comment);
    // The inspector's copies of a scene; only those given are written over the stored row.
    using SceneDetailsEdit = quillory::SceneDetailsEdit;
    // Each stores its columns over the stored scene; a missing scene is ignored.
    bool storeSceneDetails(qint64 sceneId, const SceneDetailsEdit& edit);
    bool storeSceneStatus(qint64 sceneId, ContentStatus status);
    bool storeScenePOV(qint64 sceneId, std::optional<qint64> characterId);
    // The selection follows after the current event; a missing record or a failure changes nothing.
    bool saveSceneNotes(qint64 sceneId, const QString& notes, const QStringList& tags,
                        std::optional<qint64> povCharacterId, ContentStatus status);
    bool saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags);

    // --- Versions and rewrites ---

    // The scene's versions, newest first; empty when the read fails.
    void loadVersionHistory(qint64 sceneId);
    // After the open editor stored its pending text, keeps the scene's stored text as a named (or
    // unlabeled) manual snapshot; the caller's copy of the text is not used.
    bool createManualSnapshot(const Scene& scene, const std::optional<QString>& label);
    // Makes the version's text the scene's, through the save road, after keeping the stored text as
    // "Before restore"; without that copy nothing is restored.
    bool restoreVersion(const SceneVersion& version, const Scene& scene);
    // The frozen original of the scene when it is being rewritten, else nothing.
    void loadRewriteBaseline(const std::optional<Scene>& scene);
    // Freezes the stored text as the original; refused while the scene is already being rewritten.
    bool beginRewrite(const Scene& scene);
    // Keeps the stored text as the rewrite, after the open editor stored its pending text.
    bool finishRewrite(const Scene& scene);
    // Puts the original back (keeping a changed rewrite, pending text included) and makes the editor
    // reload.
    bool abandonRewrite(const Scene& scene);
    // Asks the AI to judge the scene's text (the editor's draft) against the frozen original; returns
    // at once and publishes the verdict or the failure.
    void analyzeRewrite(const Scene& scene);

    // --- Writing statistics and Pomodoro ---

    // Today's counts, the last seven days and the streak of the selected manuscript, published
    // together after the current event.
    void loadWritingStats();
    // freeWrite unless "pomodoro" is stored.
    TimerMode timerMode() const;
    // A fresh writing phase of the full length, ticking every second.
    void startPomodoro();
    // Stops the ticking; there is no resume.
    void stopPomodoro();
    void skipPomodoroPhase();
    // The one-second step of the running cycle (the timer calls it; so may a test, without waiting).
    void tickPomodoro();

    // --- Editor AI requests ---

    // Each returns at once; its future settles as the AI area's requests do (ViewModels/AIArea.h).
    // The editor's rewrite of a passage by an instruction; an empty passage sends nothing.
    QFuture<QString> performAIEdit(const QString& text, const QString& instruction);
    // A passage written from the prompt.
    QFuture<QString> expandText(const QString& prompt);
    // An AI reply the open editor could not put into the text, for the message bar.
    void reportReplyNotApplied(const QString& reason);

    // --- Find and replace ---

    // The accepted occurrences of `term` in the stored text of every scene of the selected manuscript,
    // in reading order. The term is literal text; see TextMatcher for case and whole words.
    QList<SearchMatch> searchManuscript(const QString& term, bool caseSensitive, bool wholeWord);
    // Replaces every accepted occurrence in every scene of the selected manuscript, after the open
    // editor stored its pending text: all scenes in one write transaction, each changed scene through
    // the save road's bookkeeping. Returns how many replacements were stored; a failure stores none,
    // sets `error` and returns 0. The open editor is told to reload when its scene changed.
    qint64 replaceAllInManuscript(const QString& find, const QString& replace, bool caseSensitive,
                                  bool wholeWord);
    // Selects the hit's chapter and scene and publishes its range for the editor, cut to the scene's
    // current text (a hit goes stale when its scene is edited).
    void navigateToMatch(const SearchMatch& match);

  Q_SIGNALS:
    void changed(quillory::EditorArea::Field field);
    // ContentViewModel::pendingSaveFlushRequested, relayed at once: a panel holding typed text stores
    // it before returning (connect with Qt::DirectConnection).
    void pendingSaveFlushRequested();

  private:
    // Stores the comment and shows its scene's comments; a failure is logged with `failurePrefix`.
    bool storeSceneComment(const SceneComment& comment, const QString& failurePrefix);
    // Word totals re-summed (the rewrite steps leave them alone) and the chapter's scenes re-read.
    void refreshScenesAfterRewrite(qint64 chapterId);
    qint64 computeStreak(const QList<WritingSession>& sessions) const;
    void advancePomodoroPhase();
    // The preference's minutes for the phase, kept within the range the settings offer.
    qint64 pomodoroMinutes(PomodoroPhase phase) const;

    std::unique_ptr<QTimer> pomodoroTimerCancellable_;

    QUILLORY_AREA_PRIVATE(EditorArea, QUILLORY_EDITOR_FIELDS)
};

}  // namespace quillory
