/*
 * Reads, writes and deletes one password per key in the desktop keyring through qtkeychain jobs
 * under one service name, and reports each result through signals. newJob builds each job the same
 * way, and a lambda on the job's finished signal turns its error into a signal. The shared state
 * is available_: the first error showing the keyring can't be used goes through missing, which
 * turns it off and emits keyringMissing. After that, read answers nothingKept at once and store
 * and forget do nothing.
 */
#include "windows/PasswordKeeper.h"

#include <qt6keychain/keychain.h>

namespace kesuramo {
namespace {

// A keyring that answers and simply has no entry is there; anything else means none can be used.
bool keyringThere(QKeychain::Error error) {
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}

template <typename JobType> JobType* newJob(const QString& service, const QString& key, QObject* parent) {
    auto* job = new JobType(service, parent);
    // The job frees itself once it has finished, so the captured pointer is used only inside the
    // finished handler.
    job->setAutoDelete(true);
    job->setInsecureFallback(false); // never the password in a file
    job->setKey(key);
    return job;
}

} // namespace

PasswordKeeper::PasswordKeeper(QString service, QObject* parent)
    : QObject(parent), service_(std::move(service)) {}

QString PasswordKeeper::keyOf(const ServerEntry& server) {
    // The two strings fill %1 and %2 and the port fills %3, so name "user", host "host" and port
    // 4081 give "user@host:4081".
    return QStringLiteral("%1@%2:%3")
        .arg(QString::fromStdString(server.name), QString::fromStdString(server.host))
        .arg(server.port);
}

void PasswordKeeper::read(const QString& key) {
    if (!available_) {
        emit nothingKept(key);
        return;
    }
    auto* job = newJob<QKeychain::ReadPasswordJob>(service_, key, this);
    // The key is captured by value, so the signal names the key that was asked for.
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        if (job->error() == QKeychain::NoError) {
            emit passwordRead(key, job->textData());
            return;
        }
        // Any failure still ends in nothingKept, so the caller can ask for the password; only
        // errors other than a missing entry turn the keyring off.
        if (!keyringThere(job->error())) missing(job->errorString());
        emit nothingKept(key);
    });
    job->start();
}

void PasswordKeeper::store(const QString& key, const QString& password) {
    if (!available_) return;
    auto* job = newJob<QKeychain::WritePasswordJob>(service_, key, this);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [this, job, key] {
        if (job->error() == QKeychain::NoError)
            emit stored(key);
        else
            missing(job->errorString());
    });
    job->start();
}

void PasswordKeeper::forget(const QString& key) {
    if (!available_) return;
    auto* job = newJob<QKeychain::DeletePasswordJob>(service_, key, this);
    connect(job, &QKeychain::Job::finished, this, [this, job] {
        // A delete that fails on the entry itself is also ignored, so unticking "remember" for a
        // key never stored keeps the keyring in use.
        if (!keyringThere(job->error()) && job->error() != QKeychain::CouldNotDeleteEntry)
            missing(job->errorString());
    });
    job->start();
}

void PasswordKeeper::missing(const QString& detail) {
    // This guard makes keyringMissing fire once, even when several jobs fail.
    if (!available_) return;
    available_ = false;
    emit keyringMissing(
        tr("パスワードを保管するキーリングが使えません。パスワードは毎回入力してください。（%1）")
            .arg(detail));
}

} // namespace kesuramo
