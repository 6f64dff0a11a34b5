#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

namespace fw::test {

// Captures everything written to standard output (fd 1), or to another
// descriptor such as STDERR_FILENO, while alive. Call take() before
// asserting: test failures print to standard output too.
class StdoutCapture {
public:
    explicit StdoutCapture(int fd = STDOUT_FILENO) : m_fd(fd)
    {
        flush();
        m_file.open();
        m_saved = ::dup(m_fd);
        ::dup2(m_file.handle(), m_fd);
    }
    ~StdoutCapture() { restore(); }
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // What was printed so far, as UTF-8 text.
    QString text()
    {
        flush();
        QFile f(m_file.fileName());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    // Stops capturing and returns what was printed.
    QString take()
    {
        const QString t = text();
        restore();
        return t;
    }
    void restore()
    {
        if (m_saved < 0)
            return;
        flush();
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        m_saved = -1;
    }

private:
    void flush() { std::fflush(m_fd == STDERR_FILENO ? stderr : stdout); }

    int m_fd;
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace fw::test
