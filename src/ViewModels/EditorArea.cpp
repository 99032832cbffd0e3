/*
 * Gives the editor's screens one object to read, assign and listen to, while much of the state
 * behind it stays in the view model and the cast area. Getters and setters for that state pass
 * straight through, so no second copy can go stale, and the constructor relays the owners' change
 * signals under this area's own field values. The field lists in the header are expanded here with
 * different macros, so a field added to a list gains its accessors, relay and name together.
 */
#include "ViewModels/EditorArea.h"

#include "ViewModels/CastArea.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/SceneEditSession.h"

namespace quillory {

// Created on first use, hence the const_cast: the area needs a view model it can change. The view
// model becomes its parent and deletes it. Changes made before the first call are not relayed, but
// the getters read the current values anyway.
EditorArea& ContentViewModel::editor() const {
    if (!editor_) editor_ = new EditorArea(const_cast<ContentViewModel&>(*this));
    return *editor_;
}

namespace {

// The area's field of a view model field it shows, nothing for one its screens do not show.
std::optional<EditorArea::Field> editorField(ContentViewModel::Field field) {
// The same name is used on both sides, so a listed field that the view model lacks does not
// compile. The trailing dots swallow the setter, which is not needed here.
#define QUILLORY_EDITOR_CASE(type, name, ...) \
    case ContentViewModel::Field::name:       \
        return EditorArea::Field::name;
    switch (field) {
        QUILLORY_EDITOR_SHOWN(QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE)
        default:
            return std::nullopt;
    }
#undef QUILLORY_EDITOR_CASE
}

}  // namespace

EditorArea::EditorArea(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
    connect(&viewModel, &ContentViewModel::changed, this, [this](ContentViewModel::Field field) {
        // A field the screens do not show maps to nothing and is dropped; isFocusMode, for
        // example, goes out as this area's isFocusMode.
        if (const std::optional<Field> shown = editorField(field)) Q_EMIT changed(*shown);
    });
    connect(&viewModel.cast(), &CastArea::changed, this, [this](CastArea::Field field) {
#define QUILLORY_EDITOR_CAST_RELAY(type, name) \
    if (field == CastArea::Field::name) Q_EMIT changed(Field::name);
        QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_CAST_RELAY)
#undef QUILLORY_EDITOR_CAST_RELAY
    });
    // Direct, so typed text is stored before the request returns. A queued relay would let the
    // code that asked for the flush read the library too early.
    connect(&viewModel, &ContentViewModel::pendingSaveFlushRequested, this,
            &EditorArea::pendingSaveFlushRequested, Qt::DirectConnection);
}

QString EditorArea::fieldName(Field field) {
#define QUILLORY_EDITOR_CASE(type, name, ...) \
    case Field::name:                         \
        return QStringLiteral(#name);
    // Without a default the compiler can warn about a field that has no case; the return below
    // serves only values outside the enum.
    switch (field) {
        QUILLORY_EDITOR_FIELDS(QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE)
        QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_CASE)
        QUILLORY_EDITOR_SHOWN(QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE, QUILLORY_EDITOR_CASE)
    }
#undef QUILLORY_EDITOR_CASE
    return {};
}

QList<EditorArea::Field> EditorArea::allFields() {
#define QUILLORY_EDITOR_ITEM(type, name, ...) Field::name,
    // The lists follow one another in the enum's order. Every item brings its own comma, and the
    // last one is allowed in a braced list.
    return {QUILLORY_EDITOR_FIELDS(QUILLORY_EDITOR_ITEM, QUILLORY_EDITOR_ITEM)
                QUILLORY_EDITOR_FROM_CAST(QUILLORY_EDITOR_ITEM)
                    QUILLORY_EDITOR_SHOWN(QUILLORY_EDITOR_ITEM, QUILLORY_EDITOR_ITEM, QUILLORY_EDITOR_ITEM)};
#undef QUILLORY_EDITOR_ITEM
}

// Returns a reference to the cast area's own value, so a caller that must keep it across a change
// should copy it.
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
QUILLORY_EDITOR_SHOWN(QUILLORY_EDITOR_ACCESSORS, QUILLORY_EDITOR_GETTER, QUILLORY_EDITOR_PREFERENCE)
#undef QUILLORY_EDITOR_PREFERENCE
#undef QUILLORY_EDITOR_ACCESSORS
#undef QUILLORY_EDITOR_SETTER
#undef QUILLORY_EDITOR_GETTER

QDateTime EditorArea::now() const {
    // The streak's idea of today and the times on snapshots both come from this one clock.
    return viewModel_.now();
}

QList<Chapter> EditorArea::chapters(const Manuscript& manuscript) {
    return viewModel_.chapters(manuscript);
}

QList<Scene> EditorArea::scenesWithText(qint64 chapterId) {
    // A local list: the texts put in below reach the caller but are not stored, and wordCount
    // stays as it was read.
    QList<Scene> scenes = viewModel_.scenesWithText(chapterId);
    // What is about to be stored reads as if stored: an editor's typing the library has not taken yet.
    for (Scene& scene : scenes)
        if (scene.id)
            if (std::optional<QString> unsaved = SceneEditSession::unsavedText(viewModel_, *scene.id))
                scene.content = *unsaved;
    return scenes;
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

void EditorArea::reportReplyNotApplied(const QString& reason) {
    // Wrapped as an exception without being thrown, because setError takes the same kind of
    // pointer that a caught failure gives.
    viewModel_.setError(std::make_exception_ptr(QuilloryError(reason)));
}

}  // namespace quillory

#include "moc_EditorArea.cpp"
