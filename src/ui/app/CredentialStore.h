#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace fw {

// Where the secrets actually go; the desktop's Secret Service by default.
// Each call answers exactly once, later, on the main thread.
class SecretBackend {
public:
    struct Result {
        enum class Status { ok, notFound, failed };
        Status status = Status::ok;
        QString value; // read: the secret
        QString error; // failed: why, never holding the secret
    };
    using Done = std::function<void(const Result&)>;

    virtual ~SecretBackend() = default;
    virtual void read(const QString& key, QObject* context, Done done) = 0;
    virtual void write(const QString& key, const QString& value, QObject* context, Done done) = 0;
};

// Secrets kept in the desktop's Secret Service through qtkeychain, service
// "Framewright", never in a plain file (the insecure fallback stays off).
// When the service fails, one line without the secret goes to standard
// output and from then on the secrets of this run live only in memory.
// Main thread only.
class CredentialStore final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* serviceName = "Framewright";
    static constexpr const char* apiKeyName = "openAiApiKey";

    // The store of this run (its in-memory copies last as long as the run).
    static CredentialStore& shared();

    // Null backend: the Secret Service.
    explicit CredentialStore(std::unique_ptr<SecretBackend> backend = nullptr, QObject* parent = nullptr);
    ~CredentialStore() override;

    // Reads the secret under `key`: `done` gets it, or the empty text when
    // nothing is stored. Not called when `context` is gone by then.
    void read(const QString& key, QObject* context, std::function<void(const QString& value)> done);
    // Stores `value` under `key` (writes go out in the order made).
    void write(const QString& key, const QString& value);

    // The Secret Service failed on this run: secrets are kept in memory only.
    bool isMemoryOnly() const { return m_memoryOnly; }

signals:
    void memoryOnlyChanged(bool memoryOnly);

private:
    void fail(const QString& error);

    std::unique_ptr<SecretBackend> m_backend;
    QHash<QString, QString> m_memory; // the last value written per key
    bool m_memoryOnly = false;
};

} // namespace fw
