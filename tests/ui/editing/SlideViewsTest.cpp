/*
 * Checks what SlidePreviewView and LiveSlideThumbnail draw by rendering them into an image and
 * comparing single pixels with expected colours, and checks their frame sizes at several aspect
 * ratios. The fixture points ImageStorage at a temporary folder holding one red picture, so the
 * views load real files. The first paint starts a load that ends in a later turn of the event
 * loop, so tests of pictures paint once, wait for the phase to change, then paint again to sample.
 */
#include "core/model/Asset.h"
#include "core/model/ColorHex.h"
#include "core/model/ImageStorage.h"
#include "core/model/ModelContext.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "ui/editing/LiveSlideThumbnail.h"
#include "ui/editing/SlidePreviewView.h"
#include "core/rendering/SystemColors.h"
#include "support/StdoutCapture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace fw;

namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    // Loads can finish only while events are handled, so the loop runs in slices of up to 20 ms.
    // The condition is asked once more after the deadline, so a result from the last slice still
    // counts.
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QImage shoot(QWidget& widget)
{
    // The transparent start and the missing DrawWindowBackground flag let see-through parts of the
    // widget keep their alpha in the shot.
    QImage shot(widget.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    widget.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

bool near(QColor a, QColor b, int tolerance = 4)
{
    // Alpha is compared too, so an opaque grey does not pass for a 20 % one. The tolerance takes
    // up the rounding of premultiplied pixels.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The colour a see-through grey shows well inside the frame, over the
// slide's own faint shadow beneath it.
QColor seeThroughGray(double opacity)
{
    // The grey lies over a black shadow of strength 0.33 × opacity. For 0.2 the combined alpha is
    // 0.2 + 0.8 × 0.066 = 0.2528. The shadow adds alpha but no light, so each channel comes to 0.2
    // / 0.2528, about 0.79, of the grey.
    const double alpha = opacity + (1 - opacity) * 0.33 * opacity;
    const QColor g = SystemColors::systemGray();
    return QColor::fromRgbF(g.redF() * opacity / alpha, g.greenF() * opacity / alpha, g.blueF() * opacity / alpha,
                            alpha);
}

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints while it is counted.
        return false;
    }
};

class SlideViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The override has to be in place before assetsFolder() is asked, so that the picture is
        // saved in the temporary folder.
        ImageStorage::setDocumentsFolderOverride(documents.path());
        QDir().mkpath(ImageStorage::assetsFolder());
        QImage red(80, 80, QImage::Format_RGB32);
        red.fill(Qt::red);
        ASSERT_TRUE(red.save(QDir(ImageStorage::assetsFolder()).filePath(QStringLiteral("red.png"))));
        asset = Asset::create(QStringLiteral("red.png"), QStringLiteral("red.png"));
        context->insert(asset);
    }
    void TearDown() override { ImageStorage::setDocumentsFolderOverride(QString()); }

    // A slide whose main text draws nothing visible (empty, modern style).
    std::shared_ptr<Slide> makeSlide(std::shared_ptr<Asset> from)
    {
        test::StdoutCapture quiet;
        auto slide = Slide::create(std::move(from), QString(), QString(), TextStyle::modern, 0);
        context->insert(Slideshow::create({slide}, AspectRatio::square));
        quiet.take();
        return slide;
    }

    QColor centreOf(SlidePreviewView& view)
    {
        view.resize(120, 120);
        view.show();
        // A slide without an image URL has no load to wait for. A failed load also leaves the
        // empty phase, so a missing file gets through this wait.
        if (view.slide()->imageURL() && !view.loadedImage().path()) {
            shoot(view); // the first paint starts the load
            EXPECT_TRUE(waitUntil([&] { return view.loadedImage().phase() != LoadedImage::Phase::empty; }));
        }
        return shoot(view).pixelColor(60, 60);
    }

    QTemporaryDir documents;
    std::unique_ptr<ModelContext> context = ModelContext::inMemory();
    std::shared_ptr<Asset> asset;
};

} // namespace

TEST_F(SlideViews, PreviewFitsTheLargestFrameOfItsRatio)
{
    SlidePreviewView view(makeSlide(asset), AspectRatio::tiktok);
    // The height of 1000 leaves the width as the limit: 9:16 gives 120 × 16 / 9 = 213.33, 4:5
    // gives 120 × 5 / 4 = 150, and square gives 120.
    view.resize(120, 1000);
    EXPECT_NEAR(view.frameRect().width(), 120.0, 1e-9);
    EXPECT_NEAR(view.frameRect().height(), 213.3333, 1e-3);
    view.setAspectRatio(AspectRatio::instagram);
    EXPECT_NEAR(view.frameRect().height(), 150.0, 1e-9);
    view.setAspectRatio(AspectRatio::square);
    EXPECT_NEAR(view.frameRect().height(), 120.0, 1e-9);
}

TEST_F(SlideViews, PreviewBackgroundComesFromTheCopyTheAssetOrNeither)
{
    // Own copy present.
    auto withCopy = makeSlide(asset);
    ASSERT_TRUE(withCopy->imageFilename());
    SlidePreviewView copyView(withCopy, AspectRatio::square);
    EXPECT_TRUE(near(centreOf(copyView), Qt::red));

    // No copy of its own: the asset's file.
    auto noCopy = makeSlide(asset);
    noCopy->setImageFilename(std::nullopt);
    SlidePreviewView assetView(noCopy, AspectRatio::square);
    EXPECT_TRUE(near(centreOf(assetView), Qt::red));

    // Its copy's file has gone: the 20 % placeholder, not the asset's image.
    auto goneCopy = makeSlide(asset);
    // The file goes but the slide keeps its filename, so the view tries that path and fails
    // instead of turning to the asset.
    ASSERT_TRUE(QFile::remove(*goneCopy->imageURL()));
    SlidePreviewView goneView(goneCopy, AspectRatio::square);
    EXPECT_TRUE(near(centreOf(goneView), seeThroughGray(0.2)));

    // Neither copy nor asset: opaque grey.
    SlidePreviewView bareView(makeSlide(nullptr), AspectRatio::square);
    EXPECT_TRUE(near(centreOf(bareView), SystemColors::systemGray()));

    // A preloaded image wins even though the file is gone.
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    goneView.setPreloadedImage(blue);
    EXPECT_TRUE(near(shoot(goneView).pixelColor(60, 60), Qt::blue));
}

TEST_F(SlideViews, PreviewRepaintsWhenItsSlideChangesOnly)
{
    auto slide = makeSlide(nullptr);
    auto other = makeSlide(nullptr);
    SlidePreviewView view(slide, AspectRatio::square);
    view.resize(120, 120);
    view.show();
    PaintCounter counter;
    view.installEventFilter(&counter);
    QCoreApplication::processEvents();

    // Showing the view causes paints of its own; they are handled above and then cleared from the
    // count.
    counter.paints = 0;
    other->setText(QStringLiteral("elsewhere"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0);

    slide->setTextStyle(TextStyle::boxed);
    slide->setBoxColorHex(QStringLiteral("00FF00"));
    QCoreApplication::processEvents();
    // At least one, not exactly two, as Qt may merge the updates from both setters into one paint.
    EXPECT_GE(counter.paints, 1);
    // The new fields are what it draws: an empty boxed text is a small green box.
    EXPECT_TRUE(near(shoot(view).pixelColor(60, 60), Qt::green));
}

TEST_F(SlideViews, ThumbnailBackgroundsAndWidthAtTheStripHeight)
{
    auto make = [&](std::shared_ptr<Asset> a, AspectRatio ratio) {
        return std::make_unique<LiveSlideThumbnail>(QString(), QString(), std::move(a), TextStyle::modern, ratio,
                                                    QColor(Qt::black), QPointF(0.5, 0.5), 1.0, QPointF(0.5, 0.8),
                                                    1.0);
    };
    // Now the height of 120 is the limit: 120 × 9 / 16 = 67.5, 120 × 4 / 5 = 96, and 120 for
    // square.
    const struct {
        AspectRatio ratio;
        double width;
    } widths[] = {{AspectRatio::tiktok, 67.5}, {AspectRatio::instagram, 96}, {AspectRatio::square, 120}};
    for (const auto& w : widths) {
        auto thumb = make(nullptr, w.ratio);
        thumb->resize(300, 120);
        EXPECT_NEAR(thumb->frameRect().width(), w.width, 1e-9);
        EXPECT_NEAR(thumb->frameRect().height(), 120.0, 1e-9);
    }

    auto none = make(nullptr, AspectRatio::square);
    none->resize(120, 120);
    // No asset gives the 30 % grey, while an asset that fails to load gives the 20 % one below.
    EXPECT_TRUE(near(shoot(*none).pixelColor(60, 60), seeThroughGray(0.3)));

    auto unreadable = make(Asset::create(QStringLiteral("missing.png"), QStringLiteral("missing.png")),
                           AspectRatio::square);
    unreadable->resize(120, 120);
    unreadable->show();
    shoot(*unreadable);
    ASSERT_TRUE(waitUntil([&] { return unreadable->loadedImage().phase() == LoadedImage::Phase::failure; }));
    EXPECT_TRUE(near(shoot(*unreadable).pixelColor(60, 60), seeThroughGray(0.2)));

    auto loaded = make(asset, AspectRatio::square);
    loaded->resize(120, 120);
    loaded->show();
    shoot(*loaded);
    ASSERT_TRUE(waitUntil([&] { return loaded->loadedImage().phase() == LoadedImage::Phase::success; }));
    EXPECT_TRUE(near(shoot(*loaded).pixelColor(60, 60), Qt::red));
}

TEST_F(SlideViews, ThumbnailShowsTheSubtitleBlockOnlyWhenItHasText)
{
    SlideContent content;
    content.textStyle = TextStyle::boxed;
    content.boxColorHex = hexFromColor(QColor(255, 0, 255));
    content.textPos = QPointF(0.5, 0.2);
    content.subtitlePos = QPointF(0.5, 0.8);
    LiveSlideThumbnail thumb(QString(), QString(), nullptr, TextStyle::boxed, AspectRatio::square, Qt::black,
                             QPointF(), 1, QPointF(), 1);
    thumb.resize(350, 350);
    thumb.setValues(content, nullptr, AspectRatio::square);
    QImage shot = shoot(thumb);
    // In the 350-pixel square, (0.5, 0.2) falls on pixel (175, 70) and the subtitle's (0.5, 0.8)
    // on (175, 280).
    EXPECT_TRUE(near(shot.pixelColor(175, 70), content.boxColor())) << "the main block is drawn even when empty";
    EXPECT_FALSE(near(shot.pixelColor(175, 280), content.boxColor()));
    content.subtitle = QStringLiteral("x");
    thumb.setValues(content, nullptr, AspectRatio::square);
    shot = shoot(thumb);
    // Sampled 8 pixels left of the centre, to hit the box fill beside the "x" and not the letter
    // itself.
    EXPECT_TRUE(near(shot.pixelColor(175 - 8, 280), content.boxColor()));
}
