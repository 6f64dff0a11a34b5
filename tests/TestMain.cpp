#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests run headless unless told otherwise (build-time discovery runs this too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Framewright"));
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
