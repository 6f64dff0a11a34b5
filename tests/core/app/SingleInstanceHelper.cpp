// Stands in for another Framewright process: claims the given server name,
// says how that went on standard output, and as the primary keeps serving
// (one "new-window" line per forwarded launch) until it is killed.
#include "core/app/SingleInstance.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    fw::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    const auto say = [](const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    };
    QObject::connect(&instance, &fw::SingleInstance::newWindowRequested, &app, [&] { say("new-window"); });
    QString error;
    switch (instance.claim(&error)) {
    case fw::SingleInstance::Claim::primary:
        say("primary");
        return QCoreApplication::exec();
    case fw::SingleInstance::Claim::forwarded:
        say("forwarded");
        return 0;
    case fw::SingleInstance::Claim::unreachable:
        say("unreachable");
        return 1;
    }
    return 3;
}
