/*
 * Tests the credential store against its default backend, where the last write must be visible to
 * another store, and against a backend that refuses each call, where the store must go on from
 * memory. Both tests use readBack, which turns the callback of a read into a value by running the
 * event loop until it arrives.
 */
#include "support/StdoutCapture.h"
#include "ui/app/CredentialStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

using namespace fw;

namespace {

// nullopt means that no answer came within 30 seconds. A key with nothing stored is answered with
// an empty string instead, so the tests can tell the two apart.
std::optional<QString> readBack(CredentialStore& store, const QString& key)
{
    std::optional<QString> value;
    QObject receiver;
    store.read(key, &receiver, [&](const QString& v) { value = v; });
    QDeadlineTimer deadline(30'000);
    while (!value && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return value;
}

// A Secret Service that refuses everything, as when none is running.
class RefusingBackend final : public SecretBackend {
public:
    // Counts reads and writes together, since both go through answer().
    int calls = 0;
    void read(const QString&, QObject* context, Done done) override { answer(context, std::move(done)); }
    void write(const QString&, const QString&, QObject* context, Done done) override
    {
        answer(context, std::move(done));
    }

private:
    void answer(QObject* context, Done done)
    {
        ++calls;
        // Queued, so the caller gets control back before `done` runs and learns of the refusal
        // only once events are processed. Qt drops the call if `context` is destroyed first.
        QMetaObject::invokeMethod(
            context,
            [done = std::move(done)] {
                Result result;
                result.status = Result::Status::failed;
                result.error = QStringLiteral("No keychain service available");
                done(result);
            },
            Qt::QueuedConnection);
    }
};

TEST(CredentialStoreTest, SecretServiceKeepsTheLastWriteAcrossStores)
{
    // A random name keeps entries of other runs from upsetting the check that nothing is stored
    // yet.
    const QString key = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        CredentialStore store;
        EXPECT_EQ(readBack(store, key), QString()); // nothing stored yet
        store.write(key, QStringLiteral("first"));
        // Follows the first write without waiting, so the read below also proves that the order of
        // writes is kept.
        store.write(key, QStringLiteral("second"));
        EXPECT_EQ(readBack(store, key), QStringLiteral("second"));
        EXPECT_FALSE(store.isMemoryOnly());
    }
    CredentialStore fresh;
    EXPECT_EQ(readBack(fresh, key), QStringLiteral("second"));
    fresh.write(key, QString()); // an emptied field stores the empty key
    EXPECT_EQ(readBack(fresh, key), QString());
}

TEST(CredentialStoreTest, AFailingServiceSaysSoOnceWithoutTheKeyAndKeepsItInMemory)
{
    auto backend = std::make_unique<RefusingBackend>();
    // The store takes over the backend, so this pointer is valid only as long as the store lives.
    RefusingBackend* refusing = backend.get();
    CredentialStore store(std::move(backend));
    int told = 0;
    // Adds 1 for true and 0 for false, so only switches to memory are counted.
    QObject::connect(&store, &CredentialStore::memoryOnlyChanged, [&](bool on) { told += on; });

    fw::test::StdoutCapture capture;
    store.write(QStringLiteral("openAiApiKey"), QStringLiteral("sk-MEMORY-ONLY-1"));
    // The refusal of the first write is still queued here, yet the failure may be reported just
    // once for both.
    store.write(QStringLiteral("openAiApiKey"), QStringLiteral("sk-MEMORY-ONLY-12"));
    const std::optional<QString> value = readBack(store, QStringLiteral("openAiApiKey"));
    const QString printed = capture.take();

    EXPECT_EQ(value, QStringLiteral("sk-MEMORY-ONLY-12"));
    EXPECT_TRUE(store.isMemoryOnly());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(printed.count(QLatin1Char('\n')), 1) << printed.toStdString();
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Secret Service unavailable: "))) << printed.toStdString();
    // The prefix is shared by both keys, so one check covers them.
    EXPECT_FALSE(printed.contains(QStringLiteral("sk-MEMORY"))) << printed.toStdString();
    const int callsSoFar = refusing->calls;
    store.write(QStringLiteral("openAiApiKey"), QStringLiteral("x"));
    EXPECT_EQ(refusing->calls, callsSoFar); // no more tries this run
}

} // namespace
