/*
 * Gives gallery tests an in-memory store, a way to add slideshows of a chosen batch and age, and a
 * gallery view that is made on first use and then kept. Slideshows can be added before or after
 * the view exists; after an addition settle() has to run before the view is read, which
 * sectionNames() and card() do themselves.
 */
#pragma once

#include "core/export/ExportFixture.h"
#include "core/model/Asset.h"
#include "core/model/ModelContext.h"
#include "ui/gallery/BatchHeader.h"
#include "ui/gallery/GalleryView.h"
#include "ui/gallery/SlideshowCard.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace fw::test {

// A gallery on an in-memory store, shown at a fixed size, with slideshows
// of solid-colour slides made at chosen times.
class GalleryTest : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        m_context = ModelContext::inMemory();
    }
    void TearDown() override
    {
        m_gallery.reset();
        m_context.reset();
        ExportTest::TearDown();
    }

    ModelContext& context() { return *m_context; }

    GalleryView& gallery()
    {
        if (!m_gallery) {
            m_gallery = std::make_unique<GalleryView>(*m_context);
            // The fixed size decides how many columns fit, which the arrow key test counts on.
            m_gallery->resize(1000, 700);
            m_gallery->show();
        }
        return *m_gallery;
    }

    // A stored slideshow of `slides` red slides, `minutesAgo` old.
    std::shared_ptr<Slideshow> add(std::optional<QString> batch, int minutesAgo, int slides = 1,
                                   std::optional<AspectRatio> ratio = AspectRatio::tiktok)
    {
        std::vector<TestSlide> defs;
        for (int i = 0; i < slides; ++i)
            defs.push_back({i, kRed});
        auto show = makeSlideshow(defs, ratio, std::move(batch));
        // An age of 30 minutes gives m_now less 1800 seconds. It is set before the insertion, so
        // the slideshow enters the store with its final time.
        show->setCreatedAt(m_now.addSecs(-60 * minutesAgo));
        m_context->insert(show);
        return show;
    }

    // Lets the gallery follow the store.
    void settle() { QCoreApplication::processEvents(); }

    std::vector<QString> sectionNames()
    {
        settle();
        std::vector<QString> names;
        for (const BatchGroup& group : gallery().groupedSlideshows())
            names.push_back(group.key);
        return names;
    }

    SlideshowCard* card(const std::shared_ptr<Slideshow>& show)
    {
        settle();
        // Cards far from the screen are not built, so the gallery scrolls there first. That may
        // give back a card fetched earlier.
        gallery().scrollToSlideshow(show.get());
        return gallery().cardFor(show.get());
    }

    // One instant per test, so ages differ by exactly the chosen minutes.
    QDateTime m_now = QDateTime::currentDateTime();
    std::unique_ptr<ModelContext> m_context;
    std::unique_ptr<GalleryView> m_gallery;
};

} // namespace fw::test
