/*
 * Runs the program from launch to exit, holding the store, the updater, the single-instance claim
 * and the windows. run calls launch with the default path; launch claims that path, opens the
 * store and hands it with a new updater to launchWith, which starts the updater and opens the
 * first window. Windows delete themselves on closing, so m_windows only tracks them through
 * QPointers. The claim has to precede the opening of the store, and the windows have to go before
 * the store does.
 */
#include "ui/app/FramewrightApp.h"

#include "ui/app/ContentView.h"
#include "core/app/QuitSignals.h"
#include "core/app/SingleInstance.h"
#include "core/app/Updater.h"
#include "core/model/ModelContext.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>

namespace fw {

FramewrightApp::FramewrightApp(QObject* parent)
    : QObject(parent), m_alert([](const QString& title, const QString& text) {
          QMessageBox::critical(nullptr, title, text);
      })
{
}

FramewrightApp::~FramewrightApp()
{
    // Windows (and their screens) go first, while the store still exists.
    for (const QPointer<ContentView>& window : std::as_const(m_windows))
        delete window.data();
    // The members then go in reverse order of declaration: updater, store and, last, the instance
    // claim, so the claim outlives the open store.
    m_windows.clear();
}

int FramewrightApp::run()
{
    switch (launch(ModelContext::defaultStorePath())) {
    case Launch::running: {
        // A log-out or kill quits like File › Quit, so nothing held is lost.
        QuitSignals quitSignals;
        // Queued, so quit is called from the running event loop. The local object lasts until exec
        // returns, which covers the whole run.
        connect(&quitSignals, &QuitSignals::received, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return QApplication::exec();
    }
    case Launch::forwarded:
        return 0;
    case Launch::failed:
        break;
    }
    return 1;
}

FramewrightApp::Launch FramewrightApp::launch(const QString& storePath)
{
    // Claim the store before opening it: a second process must never open
    // the same file behind the first one's back.
    m_instance = std::make_unique<SingleInstance>(SingleInstance::serverNameFor(storePath));
    // Must be set before claim, which is where a second launch waits for the first.
    m_instance->setConnectTimeout(m_connectTimeoutMs);
    QString error;
    switch (m_instance->claim(&error)) {
    case SingleInstance::Claim::forwarded:
        m_instance.reset();
        return Launch::forwarded;
    case SingleInstance::Claim::unreachable:
        m_instance.reset();
        m_alert(QStringLiteral("Framewright Is Already Running"),
                QStringLiteral("Another Framewright is using the store \"%1\" but does not respond (%2).\n\n"
                               "Quit it, or wait for it to finish, and then open Framewright again.")
                    .arg(storePath, error));
        return Launch::failed;
    case SingleInstance::Claim::primary:
        break;
    }
    // Serves later launches that hand over to this process: each gets a window here, brought to
    // the front.
    connect(m_instance.get(), &SingleInstance::newWindowRequested, this, [this] {
        ContentView* window = openWindow();
        window->raise();
        window->activateWindow();
    });

    std::unique_ptr<ModelContext> context = ModelContext::open(storePath, &error);
    if (!context) {
        // The claim is given up before the alert, so it is not held while the message waits for
        // the user.
        m_instance.reset();
        m_alert(QStringLiteral("Framewright Cannot Open Its Store"),
                QStringLiteral("The store \"%1\" could not be opened: %2\n\n"
                               "The file has been left as it is. Framewright will now quit.")
                    .arg(storePath, error));
        return Launch::failed;
    }

    launchWith(std::move(context),
               std::make_unique<Updater>(QApplication::applicationVersion(), Updater::feedUrlFromSettings()));
    return Launch::running;
}

void FramewrightApp::launchWith(std::unique_ptr<ModelContext> context, std::unique_ptr<Updater> updater)
{
    m_context = std::move(context);
    m_updater = std::move(updater);
    // The updater is optional. Its result is connected before start, so that no check begun there
    // can finish unheard.
    if (m_updater) {
        connect(m_updater.get(), &Updater::checkFinished, this, &FramewrightApp::presentUpdateResult);
        m_updater->start();
    }
    openWindow();
}

ContentView* FramewrightApp::openWindow()
{
    // Needs the store that launchWith has set; the updater may be null. The window has no parent,
    // so closing it or the destructor above is what frees it.
    auto* window = new ContentView(*m_context, m_updater.get());
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &ContentView::newWindowRequested, this, [this] { openWindow(); });
    m_windows.append(window);
    // Closed windows have left null pointers behind; they are swept out here, whenever another
    // window opens.
    m_windows.removeAll(nullptr);
    window->show();
    return window;
}

QList<ContentView*> FramewrightApp::windows() const
{
    QList<ContentView*> open;
    // Entries of windows closed since the last sweep are still in the list as null and are passed
    // over.
    for (const QPointer<ContentView>& window : m_windows)
        if (window)
            open.append(window.data());
    return open;
}

void FramewrightApp::presentUpdateResult(const UpdateCheckResult& result)
{
    // A quiet check at launch speaks up only when there is something new.
    if (!result.userInitiated && result.status != UpdateCheckResult::Status::updateAvailable)
        return;

    QString heading;
    QString details;
    QMessageBox::Icon icon = QMessageBox::Information;
    // Feed and error texts are escaped: they are shown as text, never as markup.
    switch (result.status) {
    case UpdateCheckResult::Status::upToDate:
        heading = QStringLiteral("You're up to date!");
        details = QStringLiteral("Framewright %1 is currently the newest version available.")
                      .arg(m_updater->currentVersion().toHtmlEscaped());
        break;
    case UpdateCheckResult::Status::updateAvailable: {
        heading = QStringLiteral("A new version of Framewright is available!");
        details = QStringLiteral("Framewright %1 is now available—you have %2.")
                      .arg(result.newestVersion.toHtmlEscaped(), m_updater->currentVersion().toHtmlEscaped());
        // Only web links are offered, since a click hands the address to the desktop to open. With
        // any other scheme the message still announces the version, just without a link.
        const QString scheme = result.link.scheme().toLower();
        if (result.link.isValid() && (scheme == u"https" || scheme == u"http")) {
            // Escaped after encoding, because the address lands inside a quoted attribute, where a
            // quote or ampersand would otherwise be read as markup.
            const QString href = result.link.toString(QUrl::FullyEncoded).toHtmlEscaped();
            details += QStringLiteral("<br><br>Get it at <a href=\"%1\">%1</a>").arg(href);
        }
        break;
    }
    case UpdateCheckResult::Status::failed:
        icon = QMessageBox::Warning;
        heading = QStringLiteral("Update Error!");
        details = QStringLiteral("An error occurred while checking for updates: %1").arg(result.error.toHtmlEscaped());
        break;
    }

    auto* box = new QMessageBox(icon, QStringLiteral("Software Update"), heading, QMessageBox::Ok,
                                QApplication::activeWindow());
    box->setObjectName(QStringLiteral("updateResultMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(details);
    // The box's own text format covers only the heading, so the details label is found by the name
    // Qt gives it. It exists only once the informative text is set, hence the order; if it is not
    // found, this step is skipped.
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
    }
    // Returns at once instead of waiting for an answer, which is why the box is on the heap and
    // deletes itself on closing.
    box->open();
}

} // namespace fw
