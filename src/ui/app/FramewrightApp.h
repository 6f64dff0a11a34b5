#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

namespace fw {

class ContentView;
class ModelContext;
class SingleInstance;
struct UpdateCheckResult;
class Updater;

// The application object: owns the store, the updater and the windows for
// the whole run. Main thread only.
class FramewrightApp final : public QObject {
    Q_OBJECT
public:
    enum class Launch {
        running,   // the first window is open
        forwarded, // another instance opened a window for us; exit 0
        failed     // nothing opened; exit non-zero (the user was told why)
    };

    // (title, text) of a message that must be seen before the program ends.
    using Alert = std::function<void(const QString& title, const QString& text)>;

    explicit FramewrightApp(QObject* parent = nullptr);
    ~FramewrightApp() override;

    // Launches on the default store and runs the event loop; the exit status.
    int run();

    // Claims the store for this process, opens it, starts the updater and
    // opens the first window. The store file is never touched when it
    // cannot be opened.
    Launch launch(const QString& storePath);
    // Runs on an existing store (tests, previews): updater and first window.
    void launchWith(std::unique_ptr<ModelContext> context, std::unique_ptr<Updater> updater);

    // A new window on the assets screen.
    ContentView* openWindow();

    ModelContext* context() const { return m_context.get(); }
    Updater* updater() const { return m_updater.get(); }
    SingleInstance* singleInstance() const { return m_instance.get(); }
    QList<ContentView*> windows() const;

    void setAlert(Alert alert) { m_alert = std::move(alert); }
    // How long a second launch waits for the first (tests shorten it).
    void setInstanceConnectTimeout(int milliseconds) { m_connectTimeoutMs = milliseconds; }

private:
    void presentUpdateResult(const UpdateCheckResult& result);

    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<Updater> m_updater;
    QList<QPointer<ContentView>> m_windows;
    Alert m_alert;
    int m_connectTimeoutMs = 5000;
};

} // namespace fw
