/*
 * Exercises program start and what follows from it: opening a store with its first window, adding
 * windows, turning away a second launch on the same store, and reporting update checks. Tests
 * about the store call launch() with a path in a temporary folder; those about windows or updates
 * use launchWith() and an in-memory context. The other instance is a separate process where both
 * sides must talk, and a bare lock file where the holder must stay silent. Outcomes are read from
 * the launch result, windows(), context() and the alert callback.
 */
#include "ui/app/FramewrightApp.h"

#include "ui/app/ContentView.h"
#include "core/app/SingleInstance.h"
#include "core/app/Updater.h"
#include "core/model/ModelContext.h"

#include "core/app/LocalHttpServer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QMessageBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace fw {
namespace {

// An unreadable file gives an empty array. A SHA-256 digest has 32 bytes, so a file that has
// vanished cannot compare equal to one that was read.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

TEST(FramewrightApp, LaunchOpensOneWindowOnAssets)
{
    // Declared before the app, so the app is gone before the folder is removed.
    QTemporaryDir dir;
    FramewrightApp app;
    ASSERT_EQ(app.launch(dir.filePath(QStringLiteral("Framewright.store"))), FramewrightApp::Launch::running);
    ASSERT_NE(app.context(), nullptr);
    ASSERT_NE(app.updater(), nullptr);
    EXPECT_TRUE(app.updater()->isStarted());
    ASSERT_EQ(app.windows().size(), 1);
    EXPECT_EQ(app.windows().first()->selectedScreen(), AppScreen::assets);
    EXPECT_TRUE(app.windows().first()->isVisible());
}

TEST(FramewrightApp, NewWindowStartsOnAssetsWhateverTheOtherShows)
{
    FramewrightApp app;
    app.launchWith(ModelContext::inMemory(), nullptr);
    ContentView* first = app.windows().first();
    for (std::optional<AppScreen> shown :
         {std::optional<AppScreen>(AppScreen::slideshows), std::optional<AppScreen>(AppScreen::collections),
          std::optional<AppScreen>()}) {
        // An empty optional puts the first window in its "nothing selected" state, the third case
        // a new window must not copy.
        first->setSelectedScreen(shown);
        const qsizetype before = app.windows().size();
        first->newWindowAction()->trigger();
        ASSERT_EQ(app.windows().size(), before + 1);
        ContentView* added = app.windows().last();
        EXPECT_NE(added, first);
        EXPECT_EQ(added->selectedScreen(), AppScreen::assets);
        EXPECT_EQ(QString::fromLatin1(added->detailScreen()->metaObject()->className()),
                  QStringLiteral("fw::AssetLibraryView"));
        EXPECT_EQ(first->selectedScreen(), shown) << "each window keeps its own selection";
    }
    // Ctrl+N in a window does the same.
    first->activateWindow();
    // Qt runs a window's shortcuts only while that window is active, so Ctrl+N would be lost
    // without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(first));
    QTest::keyClick(first, Qt::Key_N, Qt::ControlModifier);
    // One window from the launch, three from the loop and one from the shortcut make five; closing
    // the last leaves four.
    ASSERT_EQ(app.windows().size(), 5);
    EXPECT_EQ(app.windows().last()->selectedScreen(), AppScreen::assets);

    // Closing a window forgets it; the others stay.
    app.windows().last()->close();
    // Delivers pending deleteLater() calls at once instead of leaving them to an event loop, so
    // the count is read after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.windows().size(), 4);
}

TEST(FramewrightApp, AStoreThatCannotBeOpenedIsReportedAndLeftAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Framewright.store"));
    {
        // The inner block closes the file, so all bytes are written before the digest is taken.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x')); // not a database
    }
    const QByteArray before = fileDigest(path);

    FramewrightApp app;
    QString title;
    QString text;
    // Both strings start empty, so a launch that failed without a word is caught below.
    app.setAlert([&](const QString& t, const QString& m) {
        title = t;
        text = m;
    });
    EXPECT_EQ(app.launch(path), FramewrightApp::Launch::failed);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_TRUE(app.windows().isEmpty());
    EXPECT_EQ(app.context(), nullptr);
    EXPECT_EQ(fileDigest(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Framewright.store")})
        << "no journal or side file may be left next to it";

    // The claim is released: a fixed store can be opened by the next launch.
    QFile::remove(path);
    // The failed app is still alive here, so the claim must have been dropped by the failed launch
    // itself and not by a destructor.
    FramewrightApp next;
    EXPECT_EQ(next.launch(path), FramewrightApp::Launch::running);
}

TEST(FramewrightApp, ASecondLaunchOnTheSameStoreForwardsAndOpensNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Framewright.store"));
    FramewrightApp first;
    ASSERT_EQ(first.launch(path), FramewrightApp::Launch::running);

    // The second launch blocks on its request, so it runs in another process:
    // the single-instance helper speaks the same protocol as the program.
    QProcess second;
    // The server name is derived from the store path, which is how the helper finds the first
    // instance.
    second.start(QStringLiteral(FW_SINGLE_INSTANCE_HELPER), {SingleInstance::serverNameFor(path)});
    ASSERT_TRUE(second.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // The wait has to run this thread's event loop, because the first instance lives here and must
    // answer. QProcess::waitForFinished() would block it, and the helper would get no reply.
    while (second.state() != QProcess::NotRunning && timer.elapsed() < 10'000)
        QTest::qWait(10);
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "forwarded");
    // The forwarded request shows up as a second window in the first instance.
    EXPECT_EQ(first.windows().size(), 2);
    EXPECT_EQ(first.windows().last()->selectedScreen(), AppScreen::assets);
}

// The real program, run twice on one temporary home: the second run hands
// over to the first and ends at once with status 0.
TEST(FramewrightApp, TheProgramItselfRunsOncePerStore)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    // Both runs get this same environment, so they meet on one store and one runtime folder, away
    // from the user's own.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QDir(home.path()).mkpath(QStringLiteral("run"));
    // Gives the owner alone access (mode 0700), as the XDG rules demand of a runtime folder.
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                     QFileDevice::ExeOwner);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(FW_APP_BINARY), {});
    ASSERT_TRUE(first.waitForStarted());
    // Ready once its socket is listening.
    QElapsedTimer timer;
    timer.start();
    const QDir run(home.filePath(QStringLiteral("run")));
    // QDir::System is needed because a socket is not a regular file and QDir::Files alone would
    // skip it. A single match does not count as ready; two are required.
    const auto ready = [&] { return run.entryList({QStringLiteral("framewright-*")}, QDir::Files | QDir::System).size() == 2; };
    while (!ready() && timer.elapsed() < 10'000)
        QTest::qWait(20);
    ASSERT_TRUE(ready()) << "the first run never started listening";

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(FW_APP_BINARY), {});
    // Blocking is fine here: both instances are processes of their own and need nothing from this
    // thread.
    ASSERT_TRUE(second.waitForFinished(10'000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // SIGTERM (a log-out, a kill) quits like File › Quit.
    first.terminate();
    // Kept in a variable so that a program that hangs is killed and reaped before the failure is
    // reported.
    const bool ended = first.waitForFinished(10'000);
    if (!ended) {
        first.kill();
        first.waitForFinished();
    }
    EXPECT_TRUE(ended);
    // A process killed by the signal itself would count as CrashExit, so a normal exit with code 0
    // shows that the program handled it and quit on its own.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

TEST(FramewrightApp, AStoreHeldByAnInstanceThatDoesNotAnswerIsNotOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Framewright.store"));
    // The temporary object is asked only for the path of its lock file. Holding that lock with
    // nobody listening on the socket leaves the launch unable either to claim the store or to hand
    // over.
    QLockFile holder(SingleInstance(SingleInstance::serverNameFor(path)).lockFilePath());
    ASSERT_TRUE(holder.tryLock(0));

    FramewrightApp app;
    // Shortens the wait for an answer that cannot come.
    app.setInstanceConnectTimeout(200);
    QString text;
    app.setAlert([&](const QString&, const QString& m) { text = m; });
    EXPECT_EQ(app.launch(path), FramewrightApp::Launch::failed);
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_EQ(app.context(), nullptr);
    EXPECT_FALSE(QFile::exists(path)) << "the store must not be opened behind the other instance's back";
}

// Polls for the message by object name and returns null after ten seconds. The qWait() calls run
// the event loop, in which the check does its work. Hidden boxes are skipped, so one that was
// closed earlier is not taken for a new result.
QMessageBox* waitForUpdateMessage()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10'000) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == u"updateResultMessage" && widget->isVisible())
                return static_cast<QMessageBox*>(widget);
        QTest::qWait(10);
    }
    return nullptr;
}

TEST(FramewrightApp, CheckForUpdatesTellsTheUser)
{
    // The feed's texts are shown as text: markup in them must not render.
    test::LocalHttpServer server(200, QByteArrayLiteral(
        "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
        "<link>https://example.org/get?a=1&amp;b=2</link>"
        "<enclosure url=\"https://example.org/x\" sparkle:version=\"1.2\" "
        "sparkle:shortVersionString=\"1.2 &lt;b&gt;final&lt;/b&gt;\"/></item></channel></rss>"));
    auto updater = std::make_unique<Updater>(QStringLiteral("1.0.0"), server.url());
    // Must be set before launchWith(), which already starts a check against the local server.
    updater->setAllowLoopbackHttp(true);
    FramewrightApp app;
    // The updater is moved into the app, so from here on it is reached through app.updater().
    app.launchWith(ModelContext::inMemory(), std::move(updater));
    ASSERT_TRUE(app.windows().first()->checkForUpdatesAction()->isEnabled());

    // The quiet check at launch speaks up because 1.2 is newer.
    QMessageBox* box = waitForUpdateMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("A new version of Framewright is available!"));
    const QString details = box->informativeText();
    // Parsing the XML turns &lt;b&gt; into a real <b> tag, and escaping it for display turns it
    // back. The text expected here therefore looks just like the feed's source, and so does the
    // &amp; in the link.
    EXPECT_TRUE(details.contains(QStringLiteral("1.2 &lt;b&gt;final&lt;/b&gt;"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("https://example.org/get?a=1&amp;b=2"))) << details.toStdString();
    EXPECT_TRUE(details.contains(QStringLiteral("1.0.0")));
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Asked by the user with nothing newer: "up to date".
    test::LocalHttpServer same(200, QByteArrayLiteral(
        "<rss xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>"
        "<enclosure url=\"https://example.org/x\" sparkle:version=\"1.0\"/></item></channel></rss>"));
    // The feed offers 1.0 against the running 1.0.0, which must count as not newer although the
    // numbers are written differently. The menu entry was enabled when the window was built, so it
    // can be triggered on the new feed.
    app.updater()->setFeedUrl(same.url());
    app.windows().first()->checkForUpdatesAction()->trigger();
    box = waitForUpdateMessage();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("You're up to date!"));
    EXPECT_TRUE(box->informativeText().contains(QStringLiteral("1.0.0")));
    box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace fw
