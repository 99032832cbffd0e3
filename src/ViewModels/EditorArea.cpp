#include "ViewModels/EditorArea.h"

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory {

EditorArea& ContentViewModel::editor() const {
    if (!editor_) editor_ = new EditorArea(const_cast<ContentViewModel&>(*this));
    return *editor_;
}

namespace {

// The door's field of a view model field, nothing for one its screens do not show.
std::optional<EditorArea::Field> editorField(ContentViewModel::Field field) {
#define QUILLORY_EDITOR_CASE(type, name, ...) \
    case ContentViewModel::Field::name:       \
        return EditorArea::Field::name;
    switch (field) {
        QUILLORY_EDITOR_FIELDS(QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE,
                               QUILLORY_EDITOR_CASE)
        default:
            return std::nullopt;
    }
#undef QUILLORY_EDITOR_CASE
}

}  // namespace

EditorArea::EditorArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
        if (const std::optional<Field> own = editorField(field)) Q_EMIT changed(*own);
    });
    connect(&viewModel.cast(), &CastArea::changed, this, [this](CastArea::Field field) {
#define QUILLORY_EDITOR_CAST_RELAY(type, name) \
    if (field == CastArea::Field::name) Q_EMIT changed(Field::name);
        QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_CAST_RELAY)
#undef QUILLORY_EDITOR_CAST_RELAY
    });
    connect(&viewModel, &ContentViewModel::pendingSaveFlushRequested, this,
            &EditorArea::pendingSaveFlushRequested, Qt::DirectConnection);
}

QString EditorArea::fieldName(Field field) {
#define QUILLORY_EDITOR_CASE(type, name, ...) \
    case Field::name:                         \
        return QStringLiteral(#name);
    switch (field) {
        QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_CASE)
        QUILLORY_EDITOR_FIELDS(QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE,
                               QUILLORY_EDITOR_CASE)
    }
#undef QUILLORY_EDITOR_CASE
    return {};
}

QList<EditorArea::Field> EditorArea::allFields() {
#define QUILLORY_EDITOR_ITEM(type, name, ...) Field::name,
    return {QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_ITEM) QUILLORY_EDITOR_FIELDS(
        QUILLORY_EDITOR_ITEM, QUILLORY_EDITOR_ITEM, QUILLORY_EDITOR_ITEM, QUILLORY_EDITOR_ITEM)};
#undef QUILLORY_EDITOR_ITEM
}

#define QUILLORY_EDITOR_CAST_GETTER(type, name) \
    const type& EditorArea::name() const {      \
        return viewModel_.cast().name();        \
    }
QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_CAST_GETTER)
#undef QUILLORY_EDITOR_CAST_GETTER

#define QUILLORY_EDITOR_GETTER(type, name, ...) \
    const type& EditorArea::name() const {      \
        return viewModel_.name();               \
    }
#define QUILLORY_EDITOR_SETTER(type, name, setter) \
    void EditorArea::setter(type value) {          \
        viewModel_.setter(std::move(value));       \
    }
#define QUILLORY_EDITOR_ACCESSORS(...) QUILLORY_EDITOR_GETTER(__VA_ARGS__) QUILLORY_EDITOR_SETTER(__VA_ARGS__)
#define QUILLORY_EDITOR_PREFERENCE(type, name, setter) \
    type EditorArea::name() const {                    \
        return viewModel_.name();                      \
    }                                                  \
    void EditorArea::setter(const type& value) {       \
        viewModel_.setter(value);                      \
    }
#define QUILLORY_EDITOR_NONE(...)
QUILLORY_EDITOR_FIELDS(QUILLORY_EDITOR_ACCESSORS, QUILLORY_EDITOR_GETTER, QUILLORY_EDITOR_PREFERENCE,
                       QUILLORY_EDITOR_NONE)
#undef QUILLORY_EDITOR_NONE
#undef QUILLORY_EDITOR_PREFERENCE
#undef QUILLORY_EDITOR_ACCESSORS
#undef QUILLORY_EDITOR_SETTER
#undef QUILLORY_EDITOR_GETTER

EditorArea::PomodoroPhase EditorArea::pomodoroPhase() const {
    return viewModel_.pomodoroPhase();
}

QDateTime EditorArea::now() const {
    return viewModel_.now();
}

QList<Chapter> EditorArea::chapters(const Manuscript& manuscript) {
    return viewModel_.chapters(manuscript);
}

QList<Scene> EditorArea::scenesWithText(qint64 chapterId) {
    return viewModel_.scenesWithText(chapterId);
}

qint64 EditorArea::currentSessionSeconds() const {
    return viewModel_.currentSessionSeconds();
}

void EditorArea::startWritingTimer() {
    viewModel_.startWritingTimer();
}

void EditorArea::pauseWritingTimer() {
    viewModel_.pauseWritingTimer();
}

void EditorArea::loadSceneComments(qint64 sceneId) {
    viewModel_.loadSceneComments(sceneId);
}

bool EditorArea::addSceneComment(qint64 sceneId, TextRange range, const QString& quoted,
                                 const QString& body) {
    return viewModel_.addSceneComment(sceneId, range, quoted, body);
}

bool EditorArea::updateSceneComment(const SceneComment& comment, const QString& body) {
    return viewModel_.updateSceneComment(comment, body);
}

bool EditorArea::toggleSceneCommentResolved(const SceneComment& comment) {
    return viewModel_.toggleSceneCommentResolved(comment);
}

bool EditorArea::deleteSceneComment(const SceneComment& comment) {
    return viewModel_.deleteSceneComment(comment);
}

bool EditorArea::storeSceneDetails(qint64 sceneId, const SceneDetailsEdit& edit) {
    return viewModel_.storeSceneDetails(sceneId, edit);
}

bool EditorArea::storeSceneStatus(qint64 sceneId, ContentStatus status) {
    return viewModel_.storeSceneStatus(sceneId, status);
}

bool EditorArea::storeScenePOV(qint64 sceneId, std::optional<qint64> characterId) {
    return viewModel_.storeScenePOV(sceneId, characterId);
}

bool EditorArea::saveChapterNotes(qint64 chapterId, const QString& notes, const QStringList& tags) {
    return viewModel_.saveChapterNotes(chapterId, notes, tags);
}

void EditorArea::loadRewriteBaseline(const std::optional<Scene>& scene) {
    viewModel_.loadRewriteBaseline(scene);
}

bool EditorArea::beginRewrite(const Scene& scene) {
    return viewModel_.beginRewrite(scene);
}

bool EditorArea::finishRewrite(const Scene& scene) {
    return viewModel_.finishRewrite(scene);
}

bool EditorArea::abandonRewrite(const Scene& scene) {
    return viewModel_.abandonRewrite(scene);
}

void EditorArea::analyzeRewrite(const Scene& scene) {
    viewModel_.analyzeRewrite(scene);
}

void EditorArea::loadWritingStats() {
    viewModel_.loadWritingStats();
}

EditorArea::TimerMode EditorArea::timerMode() const {
    return viewModel_.timerMode();
}

void EditorArea::startPomodoro() {
    viewModel_.startPomodoro();
}

void EditorArea::stopPomodoro() {
    viewModel_.stopPomodoro();
}

void EditorArea::skipPomodoroPhase() {
    viewModel_.skipPomodoroPhase();
}

QFuture<QString> EditorArea::performAIEdit(const QString& text, const QString& instruction) {
    return viewModel_.performAIEdit(text, instruction);
}

QFuture<QString> EditorArea::expandText(const QString& prompt) {
    return viewModel_.expandText(prompt);
}

void EditorArea::reportReplyNotApplied(const QString& reason) {
    viewModel_.reportReplyNotApplied(reason);
}

}  // namespace quillory

#include "moc_EditorArea.cpp"
