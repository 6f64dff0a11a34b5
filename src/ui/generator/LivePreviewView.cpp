/*
 * Draws one slide on a rounded canvas centred in the pane, with its shadow, title, pager and busy
 * overlay. setSlide pushes text, look and asset down into the canvas and the two text blocks,
 * while edits, pager clicks and canvas clicks travel up as signals and change no stored slide
 * here. canvasGeometry is the single source of the canvas rectangle: placeChildren lays the
 * widgets out by it and paintEvent puts the shadow around it, so the two agree. Layout runs on
 * each resize and whenever setSlide brings another ratio.
 */
#include "ui/generator/LivePreviewView.h"

#include "core/model/Asset.h"
#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/ShadowEffect.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/Fonts.h"
#include "ui/common/LoadedImageView.h"
#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"
#include "ui/editing/DraggableTextView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace fw {

namespace {

constexpr double canvasCornerRadius = 12.0;
constexpr double shadowRadius = 30.0;
constexpr QPointF shadowOffset{0, 10};

} // namespace

// The canvas: the entry's background, and the container of the two blocks.
// A click on it (not on a block) ends in-place editing.
class PreviewCanvas final : public QWidget {
public:
    // The owner is also the Qt parent, which deletes the canvas, so m_owner needs no ownership of
    // its own.
    explicit PreviewCanvas(LivePreviewView* owner) : QWidget(owner), m_owner(owner), m_image(this)
    {
        setObjectName(QStringLiteral("livePreviewCanvas"));
        setAccessibleName(QStringLiteral("Live Preview"));
        setFocusPolicy(Qt::ClickFocus);
        // The image is wanted only while the canvas is visible; its changed signal then repaints
        // the canvas, which picks up the new phase.
        m_image.setWanted([this] { return isVisible(); });
        connect(&m_image, &LoadedImage::changed, this, qOverload<>(&QWidget::update));
    }

    void setAsset(std::shared_ptr<Asset> asset)
    {
        // Compares pointers, not contents: setting the same Asset object again causes no repaint.
        if (asset == m_asset)
            return;
        m_asset = std::move(asset);
        update();
    }
    const std::shared_ptr<Asset>& asset() const { return m_asset; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        const QPainterPath clip = ContinuousCorners::roundedRect(frame, canvasCornerRadius);
        painter.setClipPath(clip);
        if (m_asset) {
            // The source is set again on every paint, with the size in device pixels, so a resize
            // or a move to a screen of another ratio asks for the right size. A 400 x 800 canvas
            // at ratio 2 asks for 800 x 1600.
            m_image.setSource(m_asset->fileURL(), (frame.size() * devicePixelRatioF()).toSize());
            // Any phase but success, a failed load included, shows the gray placeholder.
            if (m_image.phase() == LoadedImage::Phase::success)
                LoadedImageView::resizableLoadedImage(painter, frame, m_image.image());
            else
                LoadedImageView::grayImagePlaceholder(painter, frame);
            return;
        }
        painter.fillPath(clip, SystemColors::systemGray(0.15));
        const QSize symbolSize(40, 40);
        QPixmap photo = Symbols::icon(QStringLiteral("photo")).pixmap(symbolSize, devicePixelRatioF());
        QPainter tint(&photo);
        // SourceIn keeps the symbol's alpha and replaces its colour, here with white at 13 of 255,
        // about 5% opaque. The inner painter must end before the pixmap is drawn.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(photo.rect(), QColor(255, 255, 255, 13));
        tint.end();
        // The target is in points and the source in pixels, so the symbol stays 40 points wide at
        // any pixel ratio; half of that, 20, centres it.
        painter.drawPixmap(QRectF(frame.center() - QPointF(20, 20), QSizeF(symbolSize)), photo, QRectF(photo.rect()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The canvas has no signal of its own and emits the owner's. The base call then ignores
        // the event, which lets it go on to the parent pane.
        if (event->button() == Qt::LeftButton)
            emit m_owner->backgroundClicked();
        QWidget::mousePressEvent(event);
    }

private:
    LivePreviewView* m_owner;
    std::shared_ptr<Asset> m_asset;
    LoadedImage m_image;
};

// Builds the widgets without placing them. Qt sends a resize event before the first show, and that
// runs placeChildren.
LivePreviewView::LivePreviewView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("livePreviewView"));
    setAccessibleName(QStringLiteral("Live Preview"));
    setMinimumHeight(300);

    m_canvas = new PreviewCanvas(this);
    TextBlock mainBlock;
    // Both blocks are children of the canvas, so they move, clip and hide with it. The positions
    // given here are only starting values, which setSlide replaces.
    m_main = new DraggableTextView(mainBlock, true, m_canvas);
    m_main->setObjectName(QStringLiteral("previewMainText"));
    TextBlock subtitleBlock;
    subtitleBlock.isSubtitle = true;
    subtitleBlock.position = {0.5, 0.8};
    m_subtitle = new DraggableTextView(subtitleBlock, true, m_canvas);
    m_subtitle->setObjectName(QStringLiteral("previewSubtitle"));

    m_title = new QLabel(QStringLiteral("Live Preview"), this);
    m_title->setObjectName(QStringLiteral("livePreviewTitle"));
    QFont titleFont = Fonts::caption(m_title->font());
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    Palette::setTextColor(m_title, Palette::secondaryLabel());

    // The pager: previous, "n / m", next.
    m_pager = new QWidget(this);
    m_pager->setObjectName(QStringLiteral("previewPager"));
    m_pager->setAttribute(Qt::WA_StyledBackground);
    // The rules select by object name, so the names set here must stay in step with them; the
    // chevron buttons are matched by neither rule.
    m_pager->setStyleSheet(QStringLiteral("#previewPager { background: rgba(128, 128, 128, 90); border-radius: 12px; }"
                                          "#previewPagerLabel { background: rgba(128, 128, 128, 70); color: white; "
                                          "border-radius: 6px; padding: 4px 8px; }"));
    auto* pagerLayout = new QHBoxLayout(m_pager);
    pagerLayout->setContentsMargins(8, 6, 8, 6);
    pagerLayout->setSpacing(12);
    // The buttons show only an icon, so the label serves as both accessible name and tooltip.
    const auto chevron = [this](const QString& symbol, const QString& name, const QString& label) {
        auto* button = new QToolButton(m_pager);
        button->setObjectName(name);
        button->setAccessibleName(label);
        button->setToolTip(label);
        button->setIcon(Symbols::icon(symbol));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    };
    m_previous = chevron(QStringLiteral("chevron.left"), QStringLiteral("previousSlideButton"),
                         QStringLiteral("Previous Slide"));
    m_next = chevron(QStringLiteral("chevron.right"), QStringLiteral("nextSlideButton"), QStringLiteral("Next Slide"));
    m_pagerLabel = new QLabel(m_pager);
    m_pagerLabel->setObjectName(QStringLiteral("previewPagerLabel"));
    QFont pagerFont = Fonts::caption(m_pagerLabel->font());
    pagerFont.setStyleHint(QFont::Monospace);
    m_pagerLabel->setFont(pagerFont);
    pagerLayout->addWidget(m_previous);
    pagerLayout->addWidget(m_pagerLabel);
    pagerLayout->addWidget(m_next);
    // Stays hidden until setPager reports two entries or more.
    m_pager->hide();

    // The overlay of an outstanding AI run.
    m_overlay = new QWidget(this);
    m_overlay->setObjectName(QStringLiteral("generatingOverlay"));
    m_overlay->setAccessibleName(QStringLiteral("Generating with AI..."));
    m_overlay->setAttribute(Qt::WA_StyledBackground);
    // Alpha 179 of 255 is about 70% black, so the pane still shows dimly through.
    m_overlay->setStyleSheet(QStringLiteral("#generatingOverlay { background: rgba(0, 0, 0, 179); }"));
    auto* overlayLayout = new QVBoxLayout(m_overlay);
    overlayLayout->setSpacing(16);
    overlayLayout->addStretch(1);
    auto* progress = new QProgressBar(m_overlay);
    progress->setObjectName(QStringLiteral("generatingProgress"));
    progress->setAccessibleName(QStringLiteral("Generating with AI..."));
    progress->setRange(0, 0); // busy
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    overlayLayout->addWidget(progress, 0, Qt::AlignHCenter);
    auto* generating = new QLabel(QStringLiteral("Generating with AI..."), m_overlay);
    generating->setObjectName(QStringLiteral("generatingLabel"));
    generating->setFont(Fonts::headline(generating->font()));
    generating->setStyleSheet(QStringLiteral("color: white;"));
    overlayLayout->addWidget(generating, 0, Qt::AlignHCenter);
    overlayLayout->addStretch(1);
    m_overlay->hide();

    // Signals are chained to signals: a click only asks for another slide. The receiver has to
    // call setSlide and setPager for the view to change.
    connect(m_previous, &QToolButton::clicked, this, &LivePreviewView::previousRequested);
    connect(m_next, &QToolButton::clicked, this, &LivePreviewView::nextRequested);
    connect(m_main, &DraggableTextView::textEdited, this, &LivePreviewView::mainTextEdited);
    connect(m_main, &DraggableTextView::positionEdited, this, &LivePreviewView::textPositionEdited);
    connect(m_main, &DraggableTextView::scaleEdited, this, &LivePreviewView::textScaleEdited);
    connect(m_subtitle, &DraggableTextView::textEdited, this, &LivePreviewView::subtitleEdited);
    connect(m_subtitle, &DraggableTextView::positionEdited, this, &LivePreviewView::subtitlePositionEdited);
    connect(m_subtitle, &DraggableTextView::scaleEdited, this, &LivePreviewView::subtitleScaleEdited);
}

QWidget* LivePreviewView::canvas() const
{
    return m_canvas;
}

const std::shared_ptr<Asset>& LivePreviewView::asset() const
{
    return m_canvas->asset();
}

QSizeF LivePreviewView::canvasSize(QSizeF pane, AspectRatio ratio)
{
    const QSizeF units = AspectRatios::units(ratio);
    const double r = units.width() / units.height();
    // The inset is the total for both sides, so a centred canvas keeps at least 30 points free at
    // each edge.
    const double w = pane.width() - inset;
    const double h = pane.height() - inset;
    if (w <= 0 || h <= 0)
        return QSizeF(0, 0); // too small a pane shows no canvas
    if (h * r <= w)
        return QSizeF(h * r, h);
    return QSizeF(w, w / r);
}

QRect LivePreviewView::canvasGeometry() const
{
    const QSizeF size = canvasSize(QSizeF(this->size()), m_ratio);
    // Centres in floating point and rounds to whole points only at the end. In a 660 x 860 pane a
    // 400 x 800 canvas starts at (130, 30).
    const QPointF origin = QRectF(rect()).center() - QPointF(size.width() / 2, size.height() / 2);
    return QRectF(origin, size).toRect();
}

void LivePreviewView::setSlide(const SlideTextPair& entry, std::shared_ptr<Asset> asset, const SlideContent& look,
                               AspectRatio ratio)
{
    // Layout comes first, so the blocks already have the new container size and clip when their
    // text, position and scale are set below.
    if (ratio != m_ratio) {
        m_ratio = ratio;
        placeChildren();
    }
    m_canvas->setAsset(std::move(asset));
    for (DraggableTextView* block : {m_main, m_subtitle}) {
        const bool subtitle = block == m_subtitle;
        block->setText(subtitle ? entry.subtitle : entry.main);
        block->setStyle(look.textStyle);
        block->setBoxColor(look.boxColor());
        block->setPosition(subtitle ? look.subtitlePos : look.textPos);
        block->setScale(subtitle ? look.subtitleScale : look.textScale);
    }
    // An empty subtitle hides its block, though its style and position are still kept up to date.
    m_subtitle->setVisible(!entry.subtitle.isEmpty());
}

void LivePreviewView::setPager(int index, int count)
{
    const QString text = QStringLiteral("%1 / %2").arg(index + 1).arg(count);
    const bool shown = count >= 2;
    // The index counts from zero: index 0 of 3 reads "1 / 3", with previous disabled and next
    // enabled. With a count of 0 or 1 and index 0, both are disabled.
    m_previous->setEnabled(index > 0);
    m_next->setEnabled(index < count - 1);
    // isVisibleTo ignores whether the pane itself is on screen, so the comparison also holds
    // before the first show. An unchanged pager skips the layout work; a resize moves it through
    // placeChildren instead.
    if (text == m_pagerLabel->text() && shown == m_pager->isVisibleTo(this))
        return;
    m_pager->setVisible(shown);
    m_pagerLabel->setText(text);
    m_pagerLabel->setAccessibleName(QStringLiteral("Slide %1 of %2").arg(index + 1).arg(count));
    m_pager->adjustSize();
    m_pager->move((width() - m_pager->width()) / 2, height() - 20 - m_pager->height());
}

void LivePreviewView::setGenerating(bool generating)
{
    m_overlay->setVisible(generating);
    // Raised above its siblings, the overlay receives the mouse clicks meant for the canvas and
    // pager beneath it.
    if (generating)
        m_overlay->raise();
}

void LivePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void LivePreviewView::placeChildren()
{
    const QRect canvas = canvasGeometry();
    m_canvas->setGeometry(canvas);
    // A pane too small for a canvas gives an empty rectangle; the canvas then hides, and both
    // blocks with it.
    m_canvas->setVisible(!canvas.isEmpty());
    // The clip starts at (0, 0) because it is in the canvas's own coordinates, and it uses the
    // same corner radius as the canvas painting.
    const QPainterPath clip =
        ContinuousCorners::roundedRect(QRectF(QPointF(), QSizeF(canvas.size())), canvasCornerRadius);
    for (DraggableTextView* block : {m_main, m_subtitle}) {
        block->setContainerSize(QSizeF(canvas.size()));
        block->setContainerClip(clip);
    }
    m_title->adjustSize();
    m_title->move(16, 16);
    m_pager->adjustSize();
    m_pager->move((width() - m_pager->width()) / 2, height() - 20 - m_pager->height());
    // The pager sits 20 points above the bottom edge while the canvas may end 30 above it, so they
    // can overlap and the pager must be on top. The overlay is raised last to cover both.
    m_pager->raise();
    m_overlay->setGeometry(rect());
    m_overlay->raise();
    // A new ratio moves the canvas without resizing the pane, so the shadow needs this explicit
    // repaint.
    update();
}

void LivePreviewView::paintEvent(QPaintEvent*)
{
    const QRect canvas = canvasGeometry();
    if (canvas.isEmpty())
        return;
    // The canvas's shadow, made once per canvas size.
    const int reach = int(std::ceil(3 * shadowRadius + std::abs(shadowOffset.y())));
    const qreal ratio = devicePixelRatioF();
    // Rebuilds on a new canvas size or pixel ratio; a canvas that only moves reuses the image.
    if (m_shadowFor != canvas.size() || m_shadow.isNull() || !qFuzzyCompare(m_shadow.devicePixelRatio(), ratio)) {
        // The margin is 3 x 30 + 10 = 100 points on each side, room for the blur and its offset. A
        // 400 x 800 canvas needs 600 x 1000 points, or 1200 x 2000 pixels at ratio 2.
        const QSize size = canvas.size() + QSize(2 * reach, 2 * reach);
        m_shadow = QImage((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        m_shadow.fill(Qt::transparent);
        const QRectF local = QRectF(QPointF(reach, reach) * ratio, QSizeF(canvas.size()) * ratio);
        const QPainterPath shape = ContinuousCorners::roundedRect(local, canvasCornerRadius * ratio);
        {
            QPainter p(&m_shadow);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillPath(shape, Qt::black);
        }
        ShadowEffect::castShadow(m_shadow, QColor(0, 0, 0, 128), ShadowEffect::sigmaForRadius(shadowRadius) * ratio,
                                 shadowOffset * ratio);
        {
            // Only the shadow stays: the canvas covers its own shape.
            QPainter p(&m_shadow);
            p.setRenderHint(QPainter::Antialiasing);
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.fillPath(shape, Qt::black);
        }
        // Set only after all painting: the shapes above are already scaled to pixels, and a
        // painter opened on an image with this ratio would scale them again.
        m_shadow.setDevicePixelRatio(ratio);
        m_shadowFor = canvas.size();
    }
    QPainter painter(this);
    painter.setClipRect(rect());
    // Shifts back by the margin to line the shadow up with the canvas: a canvas at (130, 30) puts
    // the image at (30, -70), and the part outside the pane is clipped.
    painter.drawImage(canvas.topLeft() - QPoint(reach, reach), m_shadow);
}

} // namespace fw
