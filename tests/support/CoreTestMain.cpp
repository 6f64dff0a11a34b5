#include <QGuiApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Main of the logic tests: a QGuiApplication, so a widget creeping into the
// core library fails to link rather than passing here.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and the store go to a test folder, never to a user's own.
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Framewright"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
