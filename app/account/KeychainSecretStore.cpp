#include "account/KeychainSecretStore.h"

#include <QCoro/QCoroSignal>
#include <qt6keychain/keychain.h>

#include <memory>
#include <stdexcept>

namespace kelvarn {

namespace {

const QString serviceName = QStringLiteral("VelmoraQuarvo");

// Runs a prepared job to its end; throws with the store's message unless it succeeded or the
// failure is one the caller accepts.
QCoro::Task<void> runJob(QKeychain::Job& job, QKeychain::Error accepted = QKeychain::NoError) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.start();
    co_await qCoro(&job, &QKeychain::Job::finished);
    if (job.error() != QKeychain::NoError && job.error() != accepted)
        throw std::runtime_error(job.errorString().toStdString());
}

} // namespace

QCoro::Task<QString> KeychainSecretStore::read(QString key) {
    QKeychain::ReadPasswordJob job(serviceName);
    job.setKey(key);
    co_await runJob(job, QKeychain::EntryNotFound);
    co_return job.error() == QKeychain::NoError ? job.textData() : QString();
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value) {
    QKeychain::WritePasswordJob job(serviceName);
    job.setKey(key);
    job.setTextData(value);
    co_await runJob(job);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key) {
    QKeychain::DeletePasswordJob job(serviceName);
    job.setKey(key);
    co_await runJob(job, QKeychain::EntryNotFound);
}

} // namespace kelvarn
