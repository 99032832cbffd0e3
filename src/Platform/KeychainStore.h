#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QObject;

namespace quillory {

// Outcome of one keyring call. A failure carries the text the settings screen shows; it never
// contains the secret itself.
struct KeychainStatus {
    QString error;
    bool ok() const { return error.isEmpty(); }
};

struct KeychainReadResult {
    std::optional<QString> value;  // absent: no such item, or the keyring failed (see error)
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Secret storage: one item per (service, account), its value a text kept as UTF-8. The synchronous
// calls always return; a keyring that cannot be reached is an error, never a wait without end and
// never a copy of the secret somewhere unprotected.
class KeychainStore {
  public:
    using ReadDone = std::function<void(const KeychainReadResult&)>;

    virtual ~KeychainStore() = default;
    virtual KeychainReadResult read(const QString& service, const QString& account) = 0;
    // Returns at once and never waits on the calling thread; `done` runs once, on `context`'s thread,
    // when the answer comes (which may be much later), and never once `context` is gone. By default
    // read() after the current event.
    virtual void readLater(const QString& service, const QString& account, QObject* context, ReadDone done);
    // Replaces any item already there.
    virtual KeychainStatus write(const QString& service, const QString& account, const QString& value) = 0;
    // Removing an item that does not exist succeeds.
    virtual KeychainStatus remove(const QString& service, const QString& account) = 0;
};

// Items held in memory for the life of the object: for tests, and a way to simulate a keyring
// that refuses every call.
class InMemoryKeychainStore : public KeychainStore {
  public:
    KeychainReadResult read(const QString& service, const QString& account) override;
    KeychainStatus write(const QString& service, const QString& account, const QString& value) override;
    KeychainStatus remove(const QString& service, const QString& account) override;

    void readLater(const QString& service, const QString& account, QObject* context, ReadDone done) override;

    // A non-empty text makes every later call fail with it, leaving the items untouched.
    void setFailure(const QString& error) { failure_ = error; }
    const QMap<QPair<QString, QString>, QString>& items() const { return items_; }

    // A keyring that does not answer: while held, readLater() answers nothing and the synchronous
    // calls fail as a real keyring's would once its wait ran out.
    void hold() { held_ = true; }
    // Answers the reads held so far, in order, and stops holding.
    void release();
    qsizetype heldReads() const { return heldReads_.size(); }

  private:
    QMap<QPair<QString, QString>, QString> items_;
    QString failure_;
    bool held_ = false;
    QList<std::function<void()>> heldReads_;
};

// The text of a keyring that did not answer in time.
QString keychainNotAnsweringText();

// The desktop keyring (Freedesktop Secret Service) through QtKeychain. Every synchronous call waits
// for its answer in a nested event loop for at most `timeout`; a call that is late is abandoned and
// reported, and until it finally finishes the keyring counts as not answering, so a locked
// keyring costs one timeout, not one per call. readLater() waits for nothing: its answer comes
// whenever the keyring gives it, and past `timeout` the keyring counts as not answering meanwhile.
class QtKeychainStore : public KeychainStore {
  public:
    explicit QtKeychainStore(std::chrono::milliseconds timeout = std::chrono::seconds(5));
    KeychainReadResult read(const QString& service, const QString& account) override;
    void readLater(const QString& service, const QString& account, QObject* context, ReadDone done) override;
    KeychainStatus write(const QString& service, const QString& account, const QString& value) override;
    KeychainStatus remove(const QString& service, const QString& account) override;

  private:
    std::chrono::milliseconds timeout_;
};

}  // namespace quillory
