/*
 * Types a random API key into the slideshow panel, generates against a local HTTP server, then
 * looks for the key wherever it could have ended up. It must appear in the Authorization header
 * and in the credential store, and must be absent from the request body, the files under the home
 * folder and both output streams. The outcome is recorded while the page lives and checked only
 * after the page and model are closed and the base URL setting is removed, so a failed check on it
 * does not skip that cleanup.
 */
#include "core/app/Updater.h"
#include "core/generation/SlideshowGenerator.h"
#include "core/generation/TestHttpServer.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "support/StdoutCapture.h"
#include "ui/app/CredentialStore.h"
#include "ui/generator/GeneratorView.h"
#include "ui/generator/LivePreviewView.h"
#include "ui/generator/SlideshowsView.h"

#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

using namespace fw;
using fw::test::StdoutCapture;
using fw::test::TestHttpServer;

namespace {

// Network replies and queued calls need the event loop, so waiting pumps it instead of sleeping.
// The closing call to done() decides the result, so a condition met in the last slice still
// counts.
bool waitUntil(const std::function<bool()>& done, int ms = 30'000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Reads through a second CredentialStore, so the value cannot come from the memory of the one the
// page uses. nullopt means no answer came in time, while an empty string is an answer.
std::optional<QString> storedKey()
{
    CredentialStore fresh;
    std::optional<QString> value;
    QObject receiver;
    fresh.read(QString::fromLatin1(CredentialStore::apiKeyName), &receiver, [&](const QString& v) { value = v; });
    waitUntil([&] { return value.has_value(); });
    return value;
}

// Every regular file below `root` that holds `secret` in UTF-8 or UTF-16.
QStringList filesHolding(const QString& root, const QString& secret)
{
    const QByteArray utf8 = secret.toUtf8();
    // QString holds two-byte units, so the length is doubled: the 39-character test key is
    // searched as 39 bytes of UTF-8 and as 78 bytes of UTF-16 in the machine's byte order.
    const QByteArray utf16(reinterpret_cast<const char*>(secret.utf16()), secret.size() * 2);
    QStringList found;
    // Without Hidden the walk would pass over dot folders such as .local, where the store of this
    // test lies.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = file.readAll();
        if (data.contains(utf8) || data.contains(utf16))
            found << file.fileName();
    }
    return found;
}

TEST(ApiKeyEndToEndTest, TypedKeyGoesOnlyToTheBearerHeaderAndTheSecretService)
{
    // Random for each run, so a hit in a file cannot stem from an earlier run.
    const QString key = QStringLiteral("sk-e2e-") + QUuid::createUuid().toString(QUuid::Id128);
    TestHttpServer server;
    ASSERT_TRUE(server.isListening());
    // The reply is held back until release(), which leaves time to see the overlay while the
    // request is pending.
    server.hold = true;
    const QString variation = QStringLiteral("{\"slides\": [{\"main\": \"From AI\"}]}");
    // The content is JSON inside a JSON string, hence the escaped quotes. Decoded it reads
    // [{"slides": [{"main": "From AI"}]}], an array of one variation, which is why exactly one
    // Slideshow is awaited below.
    server.answer(200, QByteArrayLiteral("{\"choices\": [{\"message\": {\"content\": ") +
                           QByteArray("\"[") + variation.toUtf8().replace("\"", "\\\"") + "]\"}}]}");

    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    ImageStorage::setDocumentsFolderOverride(documents.path());
    // Placed under the home folder so that the later scan of that folder covers the model's files
    // too.
    const QString storeFolder = QDir::home().filePath(QStringLiteral(".local/share/FramewrightKeyTest-") +
                                                      QUuid::createUuid().toString(QUuid::Id128));
    ASSERT_TRUE(QDir().mkpath(storeFolder));
    {
        auto settingsFile = Updater::settings();
        settingsFile->setValue(QStringLiteral("openAiBaseURL"), server.baseURL());
        settingsFile->sync();
    }

    // Capturing starts before the model opens and ends after it closes, so output from startup and
    // teardown is searched as well.
    StdoutCapture out;
    StdoutCapture err(STDERR_FILENO);
    QString error;
    auto context = ModelContext::open(QDir(storeFolder).filePath(QStringLiteral("Framewright.store")), &error);
    ASSERT_TRUE(context) << error.toStdString();
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString picture = QDir(documents.path()).filePath(QStringLiteral("p.png"));
    ASSERT_TRUE(image.save(picture));
    importAsset(picture, *context);

    CredentialStore store;
    auto page = std::make_unique<SlideshowsView>(*context, nullptr, &store);
    page->show();
    page->panel()->aiToggle()->click();
    page->panel()->apiKeyField()->setFocus();
    // Sends one key event per character, so the field passes through each partial key before the
    // full one.
    QTest::keyClicks(page->panel()->apiKeyField(), key);
    ASSERT_EQ(page->generator().openAiApiKey(), key);
    ASSERT_TRUE(page->panel()->generateButton()->isEnabled());
    QTest::mouseClick(page->panel()->generateButton(), Qt::LeftButton);

    const bool requested = waitUntil([&] { return !server.requests().empty(); });
    const bool overlayShown = page->preview()->generatingOverlay()->isVisible();
    server.release();
    const bool made = waitUntil([&] { return context->fetch<Slideshow>().size() == 1; });
    const bool overlayGone = waitUntil([&] { return !page->preview()->generatingOverlay()->isVisible(); });
    const std::optional<QString> inSecretService = storedKey();
    // The page was built on the context, so it goes first. Objects waiting in deleteLater() are
    // not freed by processEvents() here, so their deletion is forced before the model is saved and
    // closed.
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool saved = context->save();
    context.reset();
    {
        auto settingsFile = Updater::settings();
        settingsFile->remove(QStringLiteral("openAiBaseURL"));
        settingsFile->sync();
    }
    const QString printed = out.take();
    const QString printedErrors = err.take();
    ImageStorage::setDocumentsFolderOverride({});

    // Fatal, because front() on an empty list of requests would be undefined.
    ASSERT_TRUE(requested);
    EXPECT_TRUE(overlayShown);
    EXPECT_TRUE(made);
    EXPECT_TRUE(overlayGone);
    EXPECT_TRUE(saved);
    const TestHttpServer::Request& request = server.requests().front();
    EXPECT_EQ(request.path, QByteArrayLiteral("/v1/chat/completions"));
    EXPECT_EQ(request.headers.value("authorization"), QByteArray("Bearer ") + key.toUtf8());
    EXPECT_FALSE(request.body.contains(key.toUtf8()));
    EXPECT_EQ(inSecretService, key);
    const QStringList leaks = filesHolding(QDir::homePath(), key);
    EXPECT_TRUE(leaks.isEmpty()) << leaks.join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(printed.contains(key)) << printed.toStdString();
    EXPECT_FALSE(printedErrors.contains(key));
    // Removed only after the scan, which has to see these files.
    QDir(storeFolder).removeRecursively();
}

} // namespace
