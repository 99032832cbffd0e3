#include "Platform/KeychainStore.h"

#include <qt6keychain/keychain.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QStringDecoder>
#include <QTimer>
#include <memory>

namespace quillory {

// --- In memory ---

KeychainReadResult InMemoryKeychainStore::read(const QString& service, const QString& account) {
    if (!failure_.isEmpty()) return {std::nullopt, failure_};
    const auto it = items_.constFind({service, account});
    if (it == items_.cend()) return {};
    return {*it, {}};
}

KeychainStatus InMemoryKeychainStore::write(const QString& service, const QString& account,
                                            const QString& value) {
    if (!failure_.isEmpty()) return {failure_};
    items_.insert({service, account}, value);
    return {};
}

KeychainStatus InMemoryKeychainStore::remove(const QString& service, const QString& account) {
    if (!failure_.isEmpty()) return {failure_};
    items_.remove({service, account});
    return {};
}

// --- QtKeychain ---

namespace {

// Jobs whose wait ran out but which libsecret still holds by address. QtKeychain runs its jobs one
// after another, so while one of these is pending every new job would only queue behind it.
int abandonedJobs = 0;

QString notAnsweringText() {
    return QStringLiteral("The system keyring did not answer in time; it may be locked.");
}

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
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    timer.start(timeout);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (finished) return std::unique_ptr<J>(job);
    ++abandonedJobs;
    QObject::connect(job, &QKeychain::Job::finished, job, [] { --abandonedJobs; });
    job->setAutoDelete(true);
    return nullptr;
}

// Why no job can be started now, or empty.
QString cannotStart() {
    if (!QCoreApplication::instance())
        return QStringLiteral("The system keyring needs a running application.");
    if (abandonedJobs > 0) return notAnsweringText();
    return {};
}

}  // namespace

QtKeychainStore::QtKeychainStore(std::chrono::milliseconds timeout) : timeout_(timeout) {}

KeychainReadResult QtKeychainStore::read(const QString& service, const QString& account) {
    if (QString why = cannotStart(); !why.isEmpty()) return {std::nullopt, why};
    auto* started = new QKeychain::ReadPasswordJob(service);
    started->setKey(account);
    const auto job = finish(started, timeout_);
    if (!job) return {std::nullopt, notAnsweringText()};
    if (job->error() == QKeychain::EntryNotFound) return {};
    if (job->error() != QKeychain::NoError) return {std::nullopt, failureText(*job)};
    // An item that is not UTF-8 text is not one of ours: treat it as missing.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString value = decode(job->binaryData());
    if (decode.hasError()) return {};
    return {std::move(value), {}};
}

KeychainStatus QtKeychainStore::write(const QString& service, const QString& account, const QString& value) {
    if (QString why = cannotStart(); !why.isEmpty()) return {why};
    auto* started = new QKeychain::WritePasswordJob(service);
    started->setKey(account);
    started->setTextData(value);
    const auto job = finish(started, timeout_);
    if (!job) return {notAnsweringText()};
    if (job->error() != QKeychain::NoError) return {failureText(*job)};
    return {};
}

KeychainStatus QtKeychainStore::remove(const QString& service, const QString& account) {
    if (QString why = cannotStart(); !why.isEmpty()) return {why};
    auto* started = new QKeychain::DeletePasswordJob(service);
    started->setKey(account);
    const auto job = finish(started, timeout_);
    if (!job) return {notAnsweringText()};
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        return {failureText(*job)};
    return {};
}

}  // namespace quillory
