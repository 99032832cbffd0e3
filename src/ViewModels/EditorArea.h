#pragma once

#include <QDateTime>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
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
#include "ViewModels/SceneDetailsEdit.h"
#include "ViewModels/WritingTimer.h"

namespace quillory {

class ContentViewModel;

// The view model's fields the editor's screens show, under the view model's names:
//   PUBLISHED(type, name, setter)   the screens assign it too
//   OWNED(type, name, setter)       read only; the operations assign it
//   PREFERENCE(type, name, setter)  a user default, read through on every access
//   MIRRORED(type, name, setter)    read only, as this class's copy of the view model's enumeration
// Types containing a comma go through an alias declared in the class.
#define QUILLORY_EDITOR_FIELDS(PUBLISHED, OWNED, PREFERENCE, MIRRORED)                   \
    OWNED(std::optional<Manuscript>, selectedManuscript, setSelectedManuscript)          \
    OWNED(std::optional<Chapter>, selectedChapter, setSelectedChapter)                   \
    OWNED(std::optional<Scene>, selectedScene, setSelectedScene)                         \
    OWNED(EditorArea::ScenesByChapter, scenesByChapter, setScenesByChapter)              \
    PUBLISHED(bool, showSceneInspector, setShowSceneInspector)                           \
    PUBLISHED(std::optional<TextRange>, pendingHighlightRange, setPendingHighlightRange) \
    PUBLISHED(bool, isFocusMode, setIsFocusMode)                                         \
    OWNED(qint64, sessionWordsWritten, setSessionWordsWritten)                           \
    OWNED(qint64, sessionWordsRevised, setSessionWordsRevised)                           \
    OWNED(qint64, todayWordsWritten, setTodayWordsWritten)                               \
    OWNED(qint64, writingStreak, setWritingStreak)                                       \
    OWNED(QList<WritingSession>, weeklyStats, setWeeklyStats)                            \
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
    MIRRORED(PomodoroPhase, pomodoroPhase, setPomodoroPhase)                             \
    OWNED(qint64, pomodoroSecondsRemaining, setPomodoroSecondsRemaining)                 \
    OWNED(bool, pomodoroRunning, setPomodoroRunning)                                     \
    PUBLISHED(std::optional<QString>, pomodoroAlertMessage, setPomodoroAlertMessage)     \
    PREFERENCE(QString, timerModeRaw, setTimerModeRaw)                                   \
    PREFERENCE(qint64, pomodoroDuration, setPomodoroDuration)                            \
    PREFERENCE(qint64, pomodoroShortBreak, setPomodoroShortBreak)                        \
    PREFERENCE(qint64, pomodoroLongBreak, setPomodoroLongBreak)                          \
    OWNED(QList<SceneComment>, sceneComments, setSceneComments)                          \
    PUBLISHED(std::optional<TextRange>, pendingCommentFocus, setPendingCommentFocus)     \
    OWNED(std::optional<SceneVersion>, rewriteBaseline, setRewriteBaseline)              \
    OWNED(bool, isAnalyzingRewrite, setIsAnalyzingRewrite)

// The cast area's fields the editor's screens show (the names the editor links and describes).
#define QUILLORY_EDITOR_FROM_CAST(CAST) \
    CAST(QList<Character>, characters)  \
    CAST(QList<Location>, locations) CAST(QList<Relationship>, relationships)

// The scene editor's side of the view model (the open scene, its comments and rewrite, the editor
// preferences, the writing statistics and the Pomodoro), reached as `ContentViewModel::editor()`. It
// keeps nothing of its own: its screens include this header only, so a change of the view model does
// not rebuild them. GUI thread only.
class EditorArea : public QObject {
    Q_OBJECT

  public:
    using ScenesByChapter = QMap<qint64, QList<Scene>>;
    using PomodoroPhase = quillory::PomodoroPhase;
    using TimerMode = quillory::TimerMode;

#define QUILLORY_EDITOR_ENUM(type, name, ...) name,
    // The announced fields, in the view model's order; a preference is announced wherever it changed.
    enum class Field {
        QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_ENUM) QUILLORY_EDITOR_FIELDS(
            QUILLORY_EDITOR_ENUM, QUILLORY_EDITOR_ENUM, QUILLORY_EDITOR_ENUM, QUILLORY_EDITOR_ENUM)
    };
#undef QUILLORY_EDITOR_ENUM
    static QString fieldName(Field field);
    static QList<Field> allFields();

#define QUILLORY_EDITOR_GETTER(type, name, ...) const type& name() const;
#define QUILLORY_EDITOR_SETTER(type, name, setter) void setter(type value);
#define QUILLORY_EDITOR_ACCESSORS(...) QUILLORY_EDITOR_GETTER(__VA_ARGS__) QUILLORY_EDITOR_SETTER(__VA_ARGS__)
#define QUILLORY_EDITOR_PREFERENCE(type, name, setter) \
    type name() const;                                 \
    void setter(const type& value);
#define QUILLORY_EDITOR_MIRRORED(type, name, ...) type name() const;
    QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_GETTER)
    QUILLORY_EDITOR_FIELDS(QUILLORY_EDITOR_ACCESSORS, QUILLORY_EDITOR_GETTER, QUILLORY_EDITOR_PREFERENCE,
                           QUILLORY_EDITOR_MIRRORED)
#undef QUILLORY_EDITOR_MIRRORED
#undef QUILLORY_EDITOR_PREFERENCE
#undef QUILLORY_EDITOR_ACCESSORS
#undef QUILLORY_EDITOR_SETTER
#undef QUILLORY_EDITOR_GETTER

    // The whole view model, for the shared parts these screens hand it to (the rich-text editor, the
    // formatting bar, the edit session).
    ContentViewModel& viewModel() const {
        return viewModel_;
    }
    QDateTime now() const;

    // --- Chapters and scenes ---

    // The manuscript's stored chapters by chapterOrder (equal orders as read); read at every call.
    QList<Chapter> chapters(const Manuscript& manuscript);
    // The chapter's stored scenes with their text, read now.
    QList<Scene> scenesWithText(qint64 chapterId);

    // --- Scene saving and writing activity ---

    qint64 currentSessionSeconds() const;
    // Focus mode entered or shown: the writing clock starts from now.
    void startWritingTimer();
    // Focus mode left: counts the time up to now and stops the clock.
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
    // Each stores its columns over the stored scene; a missing scene is ignored.
    bool storeSceneDetails(qint64 sceneId, const SceneDetailsEdit& edit);
    bool storeSceneStatus(qint64 sceneId, ContentStatus status);
    bool storeScenePOV(qint64 sceneId, std::optional<qint64> characterId);
    bool saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags);

    // --- Versions and rewrites ---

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

    // --- AI requests ---

    // As ContentViewModel's requests: each returns at once; hand the future to whenSettled().
    // The editor's rewrite of a passage by an instruction; an empty passage sends nothing.
    QFuture<QString> performAIEdit(const QString& text, const QString& instruction);
    // A passage written from the prompt.
    QFuture<QString> expandText(const QString& prompt);
    // An AI reply the open editor could not put into the text, for the message bar.
    void reportReplyNotApplied(const QString& reason);

  Q_SIGNALS:
    void changed(quillory::EditorArea::Field field);
    // ContentViewModel::pendingSaveFlushRequested, relayed at once: a panel holding typed text stores
    // it before returning (connect with Qt::DirectConnection).
    void pendingSaveFlushRequested();

  private:
    friend class ContentViewModel;

    explicit EditorArea(ContentViewModel& viewModel);

    ContentViewModel& viewModel_;
};

}  // namespace quillory
