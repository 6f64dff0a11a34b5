/*
 * Gives inspector tests an in-memory store, a host window and a log of property updates. A test
 * builds slides with makeSlide() or makeSlideshow(), calls show() to put an inspector on one of
 * them, works the controls it looks up with find(), and reads the result from writesTo(). The log
 * is emptied at the end of show(), so it holds just what the test caused afterwards.
 */
#pragma once

#include "core/model/ModelContext.h"
#include "ui/common/ColorBinding.h"
#include "ui/editing/SlideInspectorView.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace fw::test {

// A plain host widget showing a slide inspector on an in-memory store, with
// every change event of the store recorded.
class InspectorFixture : public ::testing::Test {
protected:
    // The record pointer serves for identity comparison in writesTo() and does not keep the record
    // alive.
    struct Write {
        Record* record;
        Property property;
    };

    InspectorFixture()
    {
        QObject::connect(context.get(), &ModelContext::changed, &host, [this](const ChangeEvent& event) {
            if (event.kind == ChangeEvent::Kind::Updated)
                writes.push_back({event.record.get(), event.property});
        });
        host.resize(320, 900);
        new QVBoxLayout(&host);
        host.layout()->setContentsMargins(0, 0, 0, 0);
    }

    // The text also names the other fields: "A" gives the subtitle "A sub" and the image file
    // "A.jpg". The slide is not inserted into the store here.
    static std::shared_ptr<Slide> makeSlide(const QString& text, TextStyle style = TextStyle::classic, qint64 order = 0)
    {
        auto slide = std::make_shared<Slide>(QUuid::createUuid());
        slide->setText(text);
        slide->setSubtitle(text + QStringLiteral(" sub"));
        slide->setTextStyle(style);
        slide->setOrder(order);
        slide->setImageFilename(text + QStringLiteral(".jpg"));
        return slide;
    }

    // A stored slideshow of `count` classic slides named "<prefix>0", "<prefix>1", ...
    std::shared_ptr<Slideshow> makeSlideshow(int count, const QString& prefix, std::optional<QUuid> batchId = {},
                                             std::optional<QString> batchName = {})
    {
        std::vector<std::shared_ptr<Slide>> slides;
        for (int i = 0; i < count; ++i)
            slides.push_back(makeSlide(prefix + QString::number(i), TextStyle::classic, i));
        auto slideshow = Slideshow::create(std::move(slides), AspectRatio::tiktok, batchId, batchName);
        context->insert(slideshow);
        return slideshow;
    }

    // The inspector belongs to host through its layout, so the returned reference must not be
    // deleted by the test.
    SlideInspectorView& show(std::shared_ptr<Slide> slide, std::shared_ptr<Slideshow> slideshow)
    {
        inspector = new SlideInspectorView(*context, std::move(slide), std::move(slideshow), &boxColor, &host);
        host.layout()->addWidget(inspector);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        QApplication::setActiveWindow(&host);
        writes.clear();
        return *inspector;
    }

    template <typename T = QWidget>
    T* find(const QString& name) const
    {
        // Searches by object name through all descendants of host and returns null when none of
        // type T matches.
        return host.findChild<T*>(name);
    }

    // The properties written to one record, in order.
    std::vector<Property> writesTo(const Record& record) const
    {
        std::vector<Property> out;
        for (const Write& write : writes)
            if (write.record == &record)
                out.push_back(write.property);
        return out;
    }

    // The store and the colour binding are declared before host, so they outlive the inspector
    // that host deletes.
    std::unique_ptr<ModelContext> context = ModelContext::inMemory();
    ColorBinding boxColor{QColor(Qt::white)};
    QWidget host;
    SlideInspectorView* inspector = nullptr;
    std::vector<Write> writes;
};

} // namespace fw::test
