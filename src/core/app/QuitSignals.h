#pragma once

#include <QObject>

class QSocketNotifier;

namespace fw {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the main thread, so that
// a log-out or a plain `kill` can end the run like a normal quit: windows
// close (writing back what they hold) and the store saves. One instance at a
// time; the default handlers come back when it goes.
class QuitSignals final : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // False when the handlers could not be installed (the run then ends on
    // those signals as before).
    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace fw
