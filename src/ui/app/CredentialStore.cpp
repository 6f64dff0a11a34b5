/*
 * Keeps secrets in the desktop's keychain through a replaceable backend, and in memory alone once
 * that has failed. Reads and writes start jobs that answer later; the first failure reaches fail,
 * which sets m_memoryOnly, and calls made after that no longer go to the backend. Each value
 * written is also held in m_memory, which answers reads when the keychain cannot.
 */
#include "ui/app/CredentialStore.h"

#include "core/model/PrintLine.h"

#include <QCoreApplication>
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace fw {

namespace {

class KeychainBackend final : public SecretBackend {
public:
    void read(const QString& key, QObject* context, Done done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(QString::fromLatin1(CredentialStore::serviceName));
        prepare(job, key);
        // Tied to context: if that object is destroyed first, the callback does not run.
        QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* j) {
            auto* readJob = static_cast<QKeychain::ReadPasswordJob*>(j);
            Result result;
            if (j->error() == QKeychain::NoError) {
                result.value = readJob->textData();
            } else if (j->error() == QKeychain::EntryNotFound) {
                // A missing entry is a normal answer, kept apart from failed so that it does not
                // switch the store to memory only.
                result.status = Result::Status::notFound;
            } else {
                result.status = Result::Status::failed;
                result.error = j->errorString();
            }
            done(result);
        });
        job->start();
    }

    void write(const QString& key, const QString& value, QObject* context, Done done) override
    {
        auto* job = new QKeychain::WritePasswordJob(QString::fromLatin1(CredentialStore::serviceName));
        prepare(job, key);
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, context, [done = std::move(done)](QKeychain::Job* j) {
            Result result;
            if (j->error() != QKeychain::NoError) {
                result.status = Result::Status::failed;
                result.error = j->errorString();
            }
            done(result);
        });
        job->start();
    }

private:
    static void prepare(QKeychain::Job* job, const QString& key)
    {
        job->setKey(key);
        job->setInsecureFallback(false); // never a plain settings file
        // The job deletes itself after finishing, so nobody has to keep its pointer.
        job->setAutoDelete(true);
    }
};

} // namespace

CredentialStore& CredentialStore::shared()
{
    // Lives with the application object, so jobs end before the event loop does.
    static QPointer<CredentialStore> store;
    // Created on first use, with the application object as parent, so that object must exist by
    // then. The QPointer turns null when the store is deleted with it.
    if (!store)
        store = new CredentialStore(nullptr, QCoreApplication::instance());
    return *store;
}

CredentialStore::CredentialStore(std::unique_ptr<SecretBackend> backend, QObject* parent)
    : QObject(parent), m_backend(backend ? std::move(backend) : std::make_unique<KeychainBackend>())
{
}

CredentialStore::~CredentialStore() = default;

void CredentialStore::read(const QString& key, QObject* context, std::function<void(const QString&)> done)
{
    // Notices when the caller's object goes away before the answer comes.
    QPointer<QObject> receiver(context);
    if (m_memoryOnly) {
        // Answered later, like the service would.
        QMetaObject::invokeMethod(
            this,
            [this, key, receiver, done = std::move(done)] {
                if (receiver)
                    done(m_memory.value(key));
            },
            Qt::QueuedConnection);
        return;
    }
    // The store itself is the backend's context, not the caller's object, so a failure is still
    // recorded when the caller is gone. That is also why fail runs before the receiver check.
    m_backend->read(key, this, [this, key, receiver, done = std::move(done)](const SecretBackend::Result& result) {
        if (result.status == SecretBackend::Result::Status::failed)
            fail(result.error);
        if (!receiver)
            return;
        if (result.status == SecretBackend::Result::Status::ok)
            done(result.value);
        else
            done(m_memory.value(key));
    });
}

void CredentialStore::write(const QString& key, const QString& value)
{
    // Kept in memory before the service is asked, so the value is still readable if this write
    // fails later.
    m_memory.insert(key, value);
    if (m_memoryOnly)
        return;
    m_backend->write(key, value, this, [this](const SecretBackend::Result& result) {
        if (result.status == SecretBackend::Result::Status::failed)
            fail(result.error);
    });
}

void CredentialStore::fail(const QString& error)
{
    // Several jobs may be under way when the service fails; only the first failure is reported and
    // signalled.
    if (m_memoryOnly)
        return;
    m_memoryOnly = true;
    // The service's own wording, unless it quotes a secret we hold.
    QString reason = error;
    // Empty secrets are skipped because every text contains the empty one, which would hide each
    // reason.
    for (const QString& secret : std::as_const(m_memory))
        if (!secret.isEmpty() && reason.contains(secret))
            reason = QStringLiteral("the Secret Service refused the request");
    printLine(QStringLiteral("Secret Service unavailable: ") + reason +
              QStringLiteral("; the API key is kept in memory until Framewright quits"));
    emit memoryOnlyChanged(true);
}

} // namespace fw
