/*
 * Reads, writes and removes secrets by service and account, either in memory or through
 * QtKeychain's asynchronous jobs. The synchronous calls run a job inside a local event loop with a
 * time limit, while readLater lets the job report through its signal. Both share one count of jobs
 * that outlived their wait, and while it is above zero new requests are answered at once as not
 * answering. Results keep a missing item apart from a failure: a missing item has neither value
 * nor error text.
 */
#include "Platform/KeychainStore.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace quillory {

void KeychainStore::readLater(const QString& service, const QString& account, QObject* context,
                              ReadDone done) {
    // The read happens now, during the capture; only the answer is queued. So `done` does not run
    // before this function returns, and it is dropped if `context` is destroyed first.
    QMetaObject::invokeMethod(
        context, [done = std::move(done), answer = read(service, account)] { done(answer); },
        Qt::QueuedConnection);
}

// --- In memory ---

KeychainReadResult InMemoryKeychainStore::read(const QString& service, const QString& account) {
    // Being held takes precedence over a set failure, here and in write and remove.
    if (held_) return {std::nullopt, keychainNotAnsweringText()};
    if (!failure_.isEmpty()) return {std::nullopt, failure_};
    const auto it = items_.constFind({service, account});
    if (it == items_.cend()) return {};
    return {*it, {}};
}

KeychainStatus InMemoryKeychainStore::write(const QString& service, const QString& account,
                                            const QString& value) {
    if (held_) return {keychainNotAnsweringText()};
    if (!failure_.isEmpty()) return {failure_};
    items_.insert({service, account}, value);
    return {};
}

KeychainStatus InMemoryKeychainStore::remove(const QString& service, const QString& account) {
    if (held_) return {keychainNotAnsweringText()};
    if (!failure_.isEmpty()) return {failure_};
    items_.remove({service, account});
    return {};
}

void InMemoryKeychainStore::readLater(const QString& service, const QString& account, QObject* context,
                                      ReadDone done) {
    if (!held_) {
        KeychainStore::readLater(service, account, context, std::move(done));
        return;
    }
    // The read itself is put off until release(), so it sees the items and failure of that moment.
    // The QPointer guards against a context destroyed in the meantime.
    heldReads_.append([this, service, account, context = QPointer<QObject>(context), done = std::move(done)] {
        if (context) KeychainStore::readLater(service, account, context, done);
    });
}

void InMemoryKeychainStore::release() {
    // Must be cleared before the reads run: each goes through read(), which would otherwise still
    // report that the keyring is not answering.
    held_ = false;
    const QList<std::function<void()>> reads = std::exchange(heldReads_, {});
    for (const auto& answer : reads) answer();
}

// --- QtKeychain ---

QString keychainNotAnsweringText() {
    return QStringLiteral("The system keyring did not answer in time; it may be locked.");
}

namespace {

// Jobs whose wait ran out but which libsecret still holds by address. QtKeychain runs its jobs one
// after another, so while one of these is pending every new job would only queue behind it.
int abandonedJobs = 0;

QString failureText(const QKeychain::Job& job) {
    return QStringLiteral("The system keyring could not be used: %1").arg(job.errorString());
}

// Starts the job and waits for its answer. Returns the finished job, or null when the wait ran
// out; the job then stays alive until its late answer comes and deletes itself.
template <class J>
std::unique_ptr<J> finish(J* job, std::chrono::milliseconds timeout) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    // The loop is the receiver, so this connection ends with it; a late answer cannot write to
    // `finished` after this function has returned.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The job must outlive its own finished signal so that the caller can read its result;
    // ownership passes to the returned pointer.
    job->setAutoDelete(false);
    // With the fallback off, a missing keyring is reported as an error instead of the secret being
    // stored in plain text.
    job->setInsecureFallback(false);
    job->start();
    timer.start(timeout);
    // User input waits, but other events are still delivered, so unrelated slots can run before
    // this returns.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished) return std::unique_ptr<J>(job);
    ++abandonedJobs;
    // The late answer lowers the count again, which lets new jobs start.
    QObject::connect(job, &QKeychain::Job::finished, job, [] { --abandonedJobs; });
    job->setAutoDelete(true);
    return nullptr;
}

// Why no job can be started now, or empty.
QString cannotStart() {
    if (!QCoreApplication::instance())
        return QStringLiteral("The system keyring needs a running application.");
    if (abandonedJobs > 0) return keychainNotAnsweringText();
    return {};
}

KeychainReadResult readResult(const QKeychain::ReadPasswordJob& job) {
    if (job.error() == QKeychain::EntryNotFound) return {};
    if (job.error() != QKeychain::NoError) return {std::nullopt, failureText(job)};
    // An item that is not UTF-8 text is not one of ours: treat it as missing.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder works only when its result is converted to a QString, so hasError() means
    // something only after this line.
    QString value = decode(job.binaryData());
    if (decode.hasError()) return {};
    return {std::move(value), {}};
}

}  // namespace

QtKeychainStore::QtKeychainStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

KeychainReadResult QtKeychainStore::read(const QString& service, const QString& account) {
    if (QString why = cannotStart(); !why.isEmpty()) return {std::nullopt, why};
    auto* started = new QKeychain::ReadPasswordJob(service);
    started->setKey(account);
    const auto job = finish(started, timeout_);
    if (!job) return {std::nullopt, keychainNotAnsweringText()};
    return readResult(*job);
}

void QtKeychainStore::readLater(const QString& service, const QString& account, QObject* context,
                                ReadDone done) {
    // read() answers at once then.
    if (!cannotStart().isEmpty()) return KeychainStore::readLater(service, account, context, std::move(done));
    auto* job = new QKeychain::ReadPasswordJob(service);  // deletes itself once finished
    job->setKey(account);
    job->setInsecureFallback(false);
    // Past the patience the keyring counts as not answering, as for a synchronous call.
    auto* patience = new QTimer(job);
    patience->setSingleShot(true);
    // Shared by both lambdas below, since this function returns before either runs.
    auto late = std::make_shared<bool>(false);
    // Running out of patience does not call `done`; it only makes other requests fail fast until
    // this job finishes.
    QObject::connect(patience, &QTimer::timeout, job, [late] {
        *late = true;
        ++abandonedJobs;
    });
    // Connected before the slot that calls `done`, so the count is already settled when `done`
    // starts another read on the same thread.
    QObject::connect(job, &QKeychain::Job::finished, job, [patience, late] {
        patience->stop();
        if (*late) --abandonedJobs;
    });
    // With `context` as receiver, no answer is delivered once it has been destroyed.
    QObject::connect(job, &QKeychain::Job::finished, context,
                     [job, done = std::move(done)] { done(readResult(*job)); });
    job->start();
    patience->start(timeout_);
}

KeychainStatus QtKeychainStore::write(const QString& service, const QString& account, const QString& value) {
    if (QString why = cannotStart(); !why.isEmpty()) return {why};
    auto* started = new QKeychain::WritePasswordJob(service);
    started->setKey(account);
    started->setTextData(value);
    const auto job = finish(started, timeout_);
    // A timeout does not cancel the job, so the value may still be stored later.
    if (!job) return {keychainNotAnsweringText()};
    if (job->error() != QKeychain::NoError) return {failureText(*job)};
    return {};
}

KeychainStatus QtKeychainStore::remove(const QString& service, const QString& account) {
    if (QString why = cannotStart(); !why.isEmpty()) return {why};
    auto* started = new QKeychain::DeletePasswordJob(service);
    started->setKey(account);
    const auto job = finish(started, timeout_);
    if (!job) return {keychainNotAnsweringText()};
    // An item that was not there counts as removed, so removing twice succeeds.
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        return {failureText(*job)};
    return {};
}

}  // namespace quillory
