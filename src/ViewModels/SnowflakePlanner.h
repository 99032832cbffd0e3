#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <exception>
#include <functional>
#include <optional>

#include "Models/Manuscript.h"
#include "Models/SnowflakeCharacter.h"
#include "Models/SnowflakeProject.h"
#include "Models/SnowflakeScene.h"
#include "ViewModels/ErrorText.h"
#include "ViewModels/SnowflakePrompts.h"

namespace quillory {

class ContentViewModel;

// The Snowflake planner's stores and requests, owned by the view model. Every change is applied to
// the stored row by id, so an edit of one field never writes back stale values of another. A failed
// store sets the view model's `error` (the bar) and reports nothing else; AI failures only fail the
// returned future.
class SnowflakePlanner : public QObject {
    Q_OBJECT

  public:
    template <class R>
    using Change = std::function<void(R&)>;

    // The view model's fields the planner's pages show, in its declaration order.
    enum class Field { snowflakeProjects, selectedSnowflakeProjectId };

    explicit SnowflakePlanner(ContentViewModel& viewModel);

    // --- The view model's, for the planner's pages ---
    const QList<SnowflakeProject>& snowflakeProjects() const;
    const std::optional<qint64>& selectedSnowflakeProjectId() const;
    void setSelectedSnowflakeProjectId(std::optional<qint64> id);
    std::optional<SnowflakeProject> createNewSnowflakeProject();
    // The view model's last failure.
    std::exception_ptr error() const;
    // Turns the sidebar to the chapters, where a converted plan is read.
    void showChapters();

    // --- Project ---
    // The stored project with `change` applied, stored and put in place in `snowflakeProjects`.
    std::optional<SnowflakeProject> updateProject(qint64 id, const Change<SnowflakeProject>& change);
    // The plan as a new book: manuscript, characters, chapters of three scenes and scenes in one
    // transaction, all or nothing; then the library reloaded and the new book selected.
    std::optional<Manuscript> convertProject(qint64 id);

    // --- Characters ---
    std::optional<QList<SnowflakeCharacter>> characters(qint64 projectId);
    std::optional<SnowflakeCharacter> addCharacter(qint64 projectId);
    std::optional<SnowflakeCharacter> updateCharacter(qint64 id, const Change<SnowflakeCharacter>& change);
    bool deleteCharacter(qint64 id);

    // --- Scenes ---
    std::optional<QList<SnowflakeScene>> scenes(qint64 projectId);
    // A blank row after the highest number.
    std::optional<SnowflakeScene> addScene(qint64 projectId);
    std::optional<SnowflakeScene> updateScene(qint64 id, const Change<SnowflakeScene>& change);
    // The project's rows afterwards, numbered 1..n; only rows whose number changed are written.
    std::optional<QList<SnowflakeScene>> deleteScene(qint64 id);
    // Moves the row at `from` before the row at `to` (the list's length: to the end).
    std::optional<QList<SnowflakeScene>> moveScenes(qint64 projectId, int from, int to);

    // --- AI ---
    // The reply for a text step (merged by the step into its own draft); a step 1 draft that is
    // empty sends nothing.
    QFuture<QString> requestTextStep(SnowflakePrompts::TextStep step, const SnowflakeProject& project,
                                     const QString& draft);
    // Asks with the project and character as stored now, then appends the reply after its marker to
    // the character's field as stored when it arrives; settles with the stored character.
    QFuture<SnowflakeCharacter> requestCharacterText(SnowflakePrompts::CharacterStep step,
                                                     qint64 characterId);
    // The same for a scene's description.
    QFuture<SnowflakeScene> requestSceneOutline(qint64 sceneId);

  Q_SIGNALS:
    void changed(quillory::SnowflakePlanner::Field field);
    // ContentViewModel::pendingSaveFlushRequested, relayed at once: a page holding typed text stores it
    // before returning (connect with Qt::DirectConnection).
    void pendingSaveFlushRequested();
    // Emitted before a reply is stored: open editors store their pending typing first
    // (Qt::DirectConnection).
    void flushRequested();
    void characterStored(const quillory::SnowflakeCharacter& character);
    void sceneStored(const quillory::SnowflakeScene& scene);

  private:
    template <class R, class Apply>
    QFuture<R> applyReply(QFuture<QString> reply, Apply apply);
    // Inside a catch block: the failure into `error`, logged after `logPrefix` when there is one.
    void fail(const QString& logPrefix = {});

    ContentViewModel& vm_;
};

}  // namespace quillory
