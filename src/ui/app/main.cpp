/*
 * Creates the QApplication first, as Qt widgets need one, and returns run()'s result as the exit
 * code.
 */
#include "ui/app/FramewrightApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Framewright"));
    QApplication::setApplicationVersion(QStringLiteral(FW_VERSION));
    fw::FramewrightApp app;
    return app.run();
}
