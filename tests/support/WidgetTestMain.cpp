#include <QApplication>
#include <QStandardPaths>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Main of the widget tests.
int main(int argc, char** argv)
{
    // Tests run headless unless told otherwise (build-time discovery runs this too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and the store go to a test folder, never to a user's own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Framewright"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
