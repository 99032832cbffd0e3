#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>
#include <optional>

namespace quillory {

class ContentViewModel;

// The life of one scene's text between the writer and the store: a change waits for a pause, then
// goes through saveSceneContent; a flush stores a waiting change at once. Only the newest text is
// written, and a failure keeps the text and the state that says so until a later save succeeds.
// Widget-free: an editor shows its state and hands it every change.
class SceneEditSession : public QObject {
    Q_OBJECT

  public:
    enum class State { idle, pending, saving, saved, failed };
    using Clock = std::function<QDateTime()>;

    static constexpr int defaultInterval = 2000;
    // Typing that goes on without a pause is stored at least this often, by the clock.
    static constexpr int longestUnsavedTyping = 10000;

    // Follows the view model: stores the waiting change on every pendingSaveFlushRequested before
    // that returns, and takes the stored text when the view model reloads this scene. `clock` is the
    // view model's when empty.
    SceneEditSession(ContentViewModel& viewModel, std::optional<qint64> sceneId, QString text,
                     int intervalMs = defaultInterval, Clock clock = {}, QObject* parent = nullptr);
    // Closes the session (see close()).
    ~SceneEditSession() override;

    State state() const { return state_; }
    // When the last save finished; set while the state is saved.
    const std::optional<QDateTime>& savedAt() const { return savedAt_; }
    // Why the last save failed; set while the state is failed.
    const std::exception_ptr& error() const { return error_; }
    // What a failed store tells the writer: the library file could not be written, the reason after
    // it, and that the text stays and is stored once the library can be written again.
    static QString failureText(const std::exception_ptr& error);
    // What the message bar tells once the editor of `title` has gone with text the library refused.
    static QString keptText(const QString& title, const std::exception_ptr& error);
    const QString& text() const { return text_; }
    const std::optional<qint64>& sceneId() const { return sceneId_; }
    // True when the text shown differs from what this session knows to be stored.
    bool hasUnsavedText() const {
        return state_ == State::pending || state_ == State::saving || state_ == State::failed;
    }

    // The writer (or a command) changed the text: it is saved after the pause unless changed again,
    // and at once when the text has been waiting for longestUnsavedTyping.
    void edit(const QString& text);
    // Stores the waiting (or failed) text now; nothing when all is stored. True unless a save failed.
    bool flush();
    // The editor goes: a last flush, and text the library still refuses is kept for the next session
    // of the scene, which opens with it (failed), and stored at the next flush request or after a
    // session's text was stored. Once; the destructor closes a session its owner did not (an owner
    // whose slots follow the session closes it while it is still whole).
    void close();

    // The scene's text that an open session shows or a closed one kept, not stored yet; none when the
    // stored text is the latest.
    static std::optional<QString> unsavedText(ContentViewModel& viewModel, qint64 sceneId);
    // Every scene's text as unsavedText gives it, by scene.
    static QHash<qint64, QString> unsavedTexts(ContentViewModel& viewModel);

    // The pause timer, for owners and tests that drive it.
    QTimer& timer() { return timer_; }

  Q_SIGNALS:
    void stateChanged();
    // The view model replaced the stored text behind the editor; the waiting change is dropped.
    void reloaded(const QString& text);

  private:
    bool save();
    void setState(State state);
    void reloadIfThisScene();

    ContentViewModel& viewModel_;
    std::optional<qint64> sceneId_;
    QString text_;
    Clock clock_;
    QTimer timer_;
    State state_ = State::idle;
    std::optional<QDateTime> savedAt_;
    // When the first change since the last store (or attempt) was made.
    std::optional<QDateTime> unsavedSince_;
    std::exception_ptr error_;
    bool inSave_ = false;
    bool closed_ = false;
};

}  // namespace quillory
