#include "ViewModels/SceneEditSession.h"

#include <QMap>
#include <QSet>
#include <utility>

#include "Platform/FailureWords.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/ErrorText.h"

namespace quillory {

namespace {

// The typing of sessions that closed while the library refused it, per view model (a child of it):
// handed to the next session of its scene, and stored at the next flush request, or once after a
// session stored its text (the library takes writes again).
class KeptTexts : public QObject {
  public:
    struct Kept {
        QString text;
        std::exception_ptr error;
        // Refused right after the library took another text: this scene's own trouble.
        bool refusedAlone = false;
    };

    static KeptTexts* find(ContentViewModel& viewModel) {
        return static_cast<KeptTexts*>(viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly));
    }
    static KeptTexts& of(ContentViewModel& viewModel) {
        if (KeptTexts* kept = find(viewModel)) return *kept;
        return *new KeptTexts(viewModel);
    }

    // The editor that showed the failure is gone: the message bar says what is kept, until stored.
    void keep(qint64 sceneId, QString text, std::exception_ptr error) {
        if (error) viewModel_.reportKeptSceneText(sceneId, error);
        kept_.insert(sceneId, {std::move(text), std::move(error)});
    }
    std::optional<Kept> take(qint64 sceneId) {
        const auto found = kept_.find(sceneId);
        if (found == kept_.end()) return std::nullopt;
        Kept taken = std::move(*found);
        kept_.erase(found);
        return taken;
    }
    // The text of the scene that is about to be stored: kept, or shown by an open session and not
    // stored yet.
    std::optional<QString> unsaved(qint64 sceneId) const {
        if (const auto found = kept_.constFind(sceneId); found != kept_.cend()) return found->text;
        for (const SceneEditSession* session : sessions_)
            if (session->sceneId() == sceneId && session->hasUnsavedText()) return session->text();
        return std::nullopt;
    }
    QHash<qint64, QString> allUnsaved() const {
        QHash<qint64, QString> texts;
        for (const SceneEditSession* session : sessions_)
            if (session->sceneId() && session->hasUnsavedText())
                texts.insert(*session->sceneId(), session->text());
        for (auto kept = kept_.cbegin(); kept != kept_.cend(); ++kept) texts.insert(kept.key(), kept->text);
        return texts;
    }
    void open(SceneEditSession* session) { sessions_.insert(session); }
    void closed(SceneEditSession* session) { sessions_.remove(session); }
    void afterStore() {
        if (!kept_.isEmpty()) QTimer::singleShot(0, this, [this] { store(true); });
    }

  private:
    explicit KeptTexts(ContentViewModel& viewModel) : QObject(&viewModel), viewModel_(viewModel) {
        setObjectName(name());
        // Direct: whoever asks reads the store right after the signal returns.
        connect(
            &viewModel, &ContentViewModel::pendingSaveFlushRequested, this, [this] { store(false); },
            Qt::DirectConnection);
    }
    static QString name() { return QStringLiteral("keptSceneTexts"); }

    // A refusal is reported as any failed save. After a store elsewhere, a text the library refuses
    // alone waits for a flush request, so it does not report again at every save of another scene.
    void store(bool afterAStore) {
        if (storing_) return;
        storing_ = true;
        for (const qint64 sceneId : kept_.keys()) {
            if (!kept_.contains(sceneId) || (afterAStore && kept_.value(sceneId).refusedAlone)) continue;
            const std::exception_ptr before = viewModel_.error();
            const bool stored = viewModel_.saveSceneContent(sceneId, kept_.value(sceneId).text);
            if (stored) {
                kept_.remove(sceneId);
            } else if (const auto kept = kept_.find(sceneId); kept != kept_.end()) {
                kept->refusedAlone = afterAStore;
                if (viewModel_.error() != before) {
                    kept->error = viewModel_.error();
                    viewModel_.reportKeptSceneText(sceneId, kept->error);
                }
            }
        }
        storing_ = false;
    }

    ContentViewModel& viewModel_;
    QMap<qint64, Kept> kept_;
    QSet<SceneEditSession*> sessions_;
    bool storing_ = false;
};

}  // namespace

SceneEditSession::SceneEditSession(ContentViewModel& viewModel, std::optional<qint64> sceneId, QString text,
                                   int intervalMs, Clock clock, QObject* parent)
    : QObject(parent),
      viewModel_(viewModel),
      sceneId_(sceneId),
      text_(std::move(text)),
      clock_(clock ? std::move(clock) : Clock([&viewModel] { return viewModel.now(); })) {
    // Typing a closed session of this scene could not store comes back, still not saved.
    if (KeptTexts* kept = KeptTexts::find(viewModel); kept && sceneId_)
        if (std::optional<KeptTexts::Kept> taken = kept->take(*sceneId_)) {
            text_ = std::move(taken->text);
            error_ = std::move(taken->error);
            state_ = State::failed;
            // This editor says so from now on.
            viewModel.withdrawKeptSceneTextReport(*sceneId_);
        }
    // The row given can predate a save made on the way here (a kept text stored as the last editor went).
    if (sceneId_ && state_ != State::failed)
        if (std::optional<QString> newer = viewModel.storedTextNotAdopted(*sceneId_))
            text_ = std::move(*newer);
    KeptTexts::of(viewModel).open(this);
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

SceneEditSession::~SceneEditSession() {
    close();
}

void SceneEditSession::close() {
    if (std::exchange(closed_, true)) return;
    const std::exception_ptr earlier = error_;
    KeptTexts& kept = KeptTexts::of(viewModel_);
    kept.closed(this);
    if (sceneId_ && hasUnsavedText() && !flush()) kept.keep(*sceneId_, text_, error_ ? error_ : earlier);
}

std::optional<QString> SceneEditSession::unsavedText(ContentViewModel& viewModel, qint64 sceneId) {
    const KeptTexts* kept = KeptTexts::find(viewModel);
    return kept ? kept->unsaved(sceneId) : std::nullopt;
}

QHash<qint64, QString> SceneEditSession::unsavedTexts(ContentViewModel& viewModel) {
    const KeptTexts* kept = KeptTexts::find(viewModel);
    return kept ? kept->allUnsaved() : QHash<qint64, QString>();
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

QString SceneEditSession::keptText(const QString& title, const std::exception_ptr& error) {
    return QStringLiteral("\"%1\" was not saved. ").arg(title) +
           FailureWords::libraryNotWritten(errorText(error)) +
           QStringLiteral(
               " Your text is kept, comes back when you open the scene, and is stored as soon as the library "
               "can be written again.");
}

void SceneEditSession::edit(const QString& text) {
    text_ = text;
    const QDateTime now = clock_();
    if (!unsavedSince_) unsavedSince_ = now;
    // A writer who never pauses still has the text stored now and then: a crash loses little.
    if (sceneId_ && !inSave_ && unsavedSince_->msecsTo(now) >= longestUnsavedTyping) {
        timer_.stop();
        save();
        return;
    }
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
    unsavedSince_.reset();
    setState(State::saving);
    const std::exception_ptr before = viewModel_.error();
    const bool stored = viewModel_.saveSceneContent(*sceneId_, text_);
    inSave_ = false;
    if (stored) {
        savedAt_ = clock_();
        error_ = nullptr;
        setState(State::saved);
        if (KeptTexts* kept = KeptTexts::find(viewModel_)) kept->afterStore();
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
    unsavedSince_.reset();
    text_ = selected->content;
    setState(State::idle);
    Q_EMIT reloaded(text_);
}

}  // namespace quillory

#include "moc_SceneEditSession.cpp"
