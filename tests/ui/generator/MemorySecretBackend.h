#pragma once

#include "ui/app/CredentialStore.h"

#include <QHash>
#include <QMetaObject>

namespace fw::test {

// A Secret Service stand-in that keeps secrets in a map and answers on the
// next turn of the event loop, as the real one does.
class MemorySecretBackend final : public SecretBackend {
public:
    explicit MemorySecretBackend(QHash<QString, QString>& secrets) : m_secrets(secrets) {}

    void read(const QString& key, QObject* context, Done done) override
    {
        Result result;
        if (m_secrets.contains(key))
            result.value = m_secrets.value(key);
        else
            result.status = Result::Status::notFound;
        answer(context, std::move(done), result);
    }
    void write(const QString& key, const QString& value, QObject* context, Done done) override
    {
        m_secrets.insert(key, value);
        answer(context, std::move(done), Result());
    }

private:
    static void answer(QObject* context, Done done, Result result)
    {
        QMetaObject::invokeMethod(
            context, [done = std::move(done), result] { done(result); }, Qt::QueuedConnection);
    }

    QHash<QString, QString>& m_secrets;
};

} // namespace fw::test
