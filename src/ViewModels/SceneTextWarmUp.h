#pragma once

#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <optional>

namespace quillory {

class ContentViewModel;
class DatabaseManager;

// Decodes the open book's stored scene texts into the shared text cache in the background, so that the
// first search, export or AI request of a session reads held texts as the later ones do. One worker
// at idle priority, one scene at a time, so typing never waits on it; a change of book stops the run
// before its next scene and starts one for the new book. It holds nothing beyond what the cache keeps.
class SceneTextWarmUp : public QObject {
    Q_OBJECT

  public:
    SceneTextWarmUp(ContentViewModel& viewModel, DatabaseManager& library, QObject* parent = nullptr);
    ~SceneTextWarmUp() override;

    // One run: every scene of the book not held yet, read and decoded in reading order until `stop`.
    // Returns how many were decoded.
    static int warmBook(DatabaseManager& library, qint64 manuscriptId, const std::atomic<bool>& stop);

    // Waits for the run under way (tests, benchmarks).
    void waitForDone();
    // Scenes the runs so far found missing and decoded.
    int decoded() const { return decoded_->load(); }

  private:
    void follow();
    void stop();

    ContentViewModel& viewModel_;
    DatabaseManager& library_;
    std::optional<qint64> book_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<int>> decoded_ = std::make_shared<std::atomic<int>>(0);
    QThreadPool worker_;
};

}  // namespace quillory
