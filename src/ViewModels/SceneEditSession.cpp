#include "ViewModels/SceneEditSession.h"

#include "Platform/FailureWords.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

SceneEditSession::SceneEditSession(ContentViewModel& viewModel, std::optional<qint64> sceneId, QString text,
                                   int intervalMs, Clock clock, QObject* parent)
    : QObject(parent),
      viewModel_(viewModel),
      sceneId_(sceneId),
      text_(std::move(text)),
      clock_(clock ? std::move(clock) : Clock([&viewModel] { return viewModel.now(); })) {
    timer_.setSingleShot(true);
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { save(); });
    // Direct: whoever asks reads the store right after the signal returns.
    connect(
        &viewModel, &ContentViewModel::pendingSaveFlushRequested, this, [this] { flush(); },
        Qt::DirectConnection);
    connect(
        &viewModel, &ContentViewModel::changed, this,
        [this](ContentViewModel::Field field) {
            if (field == ContentViewModel::Field::sceneContentReloadToken) reloadIfThisScene();
        },
        Qt::DirectConnection);
}

QString SceneEditSession::failureText(const std::exception_ptr& error) {
    // A form left invalid is no refused write: nothing retries it, and closing drops its changes.
    try {
        if (error) std::rethrow_exception(error);
    } catch (const FormNotStoredError& invalid) {
        return invalid.message() + QStringLiteral(" Closing now discards these changes.");
    } catch (...) {
    }
    return FailureWords::libraryNotWritten(errorText(error)) +
           QStringLiteral(
               " Your text is kept in the editor and will be stored when the library can be written "
               "again; Ctrl+S tries now.");
}

void SceneEditSession::edit(const QString& text) {
    text_ = text;
    timer_.start();
    setState(State::pending);
}

bool SceneEditSession::flush() {
    timer_.stop();
    if (inSave_ || !hasUnsavedText()) return true;
    return save();
}

// A scene that was never stored has nowhere to go: its change keeps waiting.
bool SceneEditSession::save() {
    if (!sceneId_ || inSave_) return true;
    inSave_ = true;
    setState(State::saving);
    const std::exception_ptr before = viewModel_.error();
    const bool stored = viewModel_.saveSceneContent(*sceneId_, text_);
    inSave_ = false;
    if (stored) {
        savedAt_ = clock_();
        error_ = nullptr;
        setState(State::saved);
    } else {
        savedAt_.reset();
        // An older failure is not this one's reason.
        error_ = viewModel_.error() != before ? viewModel_.error() : nullptr;
        setState(State::failed);
    }
    return stored;
}

void SceneEditSession::setState(State state) {
    state_ = state;
    Q_EMIT stateChanged();
}

// A reload is not an edit: the stored text is shown as it is and nothing is written back.
void SceneEditSession::reloadIfThisScene() {
    const std::optional<Scene>& selected = viewModel_.selectedScene();
    if (!selected || selected->id != sceneId_) return;
    timer_.stop();
    text_ = selected->content;
    setState(State::idle);
    Q_EMIT reloaded(text_);
}

}  // namespace quillory

#include "moc_SceneEditSession.cpp"
