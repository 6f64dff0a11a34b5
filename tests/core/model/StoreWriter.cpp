// Writes slideshows into a store as fast as it can, one per event-loop turn,
// until killed. Used by the crash test.
#include "core/model/ModelContext.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {

class Writer : public QObject {
public:
    explicit Writer(fw::ModelContext& ctx) : m_ctx(ctx) {}
    void turn()
    {
        ++m_n;
        std::vector<std::shared_ptr<fw::Slide>> slides;
        for (int i = 0; i < 5; ++i) {
            auto s = std::make_shared<fw::Slide>(QUuid::createUuid());
            s->setText(QStringLiteral("%1-%2").arg(m_n).arg(i));
            s->setOrder(i);
            slides.push_back(s);
        }
        m_ctx.insert(fw::Slideshow::create(slides, fw::AspectRatio::tiktok, QUuid::createUuid(),
                                           QString::number(m_n)));
        // Also rewrite the slides of an older slideshow in the same turn, all
        // five with this turn's number, so a torn update would show.
        const auto shows = m_ctx.fetch<fw::Slideshow>();
        if (shows.size() > 1)
            for (const auto& slide : shows[size_t(m_n) % (shows.size() - 1)]->slides())
                slide->setSubtitle(QString::number(m_n));
        // By the third turn the second, the first with a rewrite, is on disk.
        if (m_n == 3) {
            std::puts("ready");
            std::fflush(stdout);
        }
        QTimer::singleShot(0, this, &Writer::turn);
    }

private:
    fw::ModelContext& m_ctx;
    int m_n = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QString error;
    auto ctx = fw::ModelContext::open(QString::fromLocal8Bit(argv[1]), &error);
    if (!ctx) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    Writer writer(*ctx);
    QTimer::singleShot(0, &writer, &Writer::turn);
    return app.exec();
}
