/*
 * Gives the imaging tests a wait that keeps events flowing, a sample picture with known colour
 * bands, and a fresh directory and loader per test.
 */
#pragma once

#include "core/imaging/ImageLoader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace fw::test {

inline bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked again, so a condition met by the last events counts even past the deadline.
    return done();
}

// A portrait picture: red top quarter, green middle half, blue bottom quarter.
inline QString writePortrait(const QTemporaryDir& dir, const QString& name = QStringLiteral("portrait.png"))
{
    QImage image(100, 200, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter p(&image);
    p.fillRect(0, 0, 100, 50, Qt::red);
    p.fillRect(0, 150, 100, 50, Qt::blue);
    p.end();
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

class ImageLoading : public ::testing::Test {
protected:
    // Declared before the loader, so the loader is destroyed first, while the files still exist.
    QTemporaryDir dir;
    ImageLoader loader{nullptr, 2};
};

} // namespace fw::test
