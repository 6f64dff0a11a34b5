/*
 * Draws a slideshow's card once into a kept image and from then on only copies or scales that
 * image, until a change marks it stale. Changes arrive through refresh(), the thumbnail's signal,
 * a new size or a palette or font event; they clear m_contentValid, and content() redraws at the
 * next paint. Hovering drives a spring whose value resizes the widget about m_base and is passed
 * on by liftChanged, because the host paints the shadow through the static paintShadow(). Shadows
 * and tinted symbols sit in static caches shared by the cards, so this code belongs on the GUI
 * thread. A card paints nothing until setBaseGeometry() has given it a size.
 */
#include "ui/gallery/SlideshowCard.h"

#include "core/model/AspectRatio.h"
#include "core/model/Slide.h"
#include "core/model/Slideshow.h"
#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/ShadowEffect.h"
#include "core/rendering/SlidePainter.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/Fonts.h"
#include "ui/common/KeyboardContextMenu.h"
#include "ui/common/Palette.h"
#include "ui/common/ScreenHeader.h"
#include "ui/common/SpringAnimation.h"
#include "ui/common/Symbols.h"
#include "ui/editing/SlidePicture.h"
#include "ui/gallery/BatchGroup.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCache>
#include <QHash>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <cmath>
#include <vector>

namespace fw {

namespace {

// The shadow silhouette, the clip, the outline and the focus ring all use this radius; if one
// differed, a gap or a dark rim would show at the corners.
constexpr double kCornerRadius = 12.0;
constexpr int kFooterVertical = 12;
constexpr int kFooterHorizontal = 12;
constexpr int kCaptionSpacing = 4;

// One end of the lift: the peak alpha, the blur radius and the downward shift. paintShadow() fades
// between the two states below instead of computing a shadow for each step of the spring.
struct ShadowState {
    double opacity;
    double radius;
    double offsetY;
};
constexpr ShadowState kRest{0.1, 10, 5};
constexpr ShadowState kLifted{0.2, 20, 10};

// footerHeight() measures with this font and content() draws with it, so a change here moves both
// together.
QFont captionFont(const QFont& base, bool medium)
{
    QFont f = Fonts::caption(base);
    if (medium)
        f.setWeight(QFont::Medium);
    return f;
}

// A step below the caption.
QFont caption2Font(const QFont& base)
{
    QFont f = Fonts::caption(base);
    // A caption of 10 points gives 9.2 here.
    f.setPointSizeF(f.pointSizeF() * 0.92);
    return f;
}

// The blurred silhouette of a card of `size` for one shadow state, drawn
// into an image `pad` larger on every side. Blurred at a quarter of the
// resolution: a soft shadow looks the same and costs a sixteenth.
QImage makeShadow(QSize size, const ShadowState& state, int pad)
{
    constexpr int kDown = 4;
    // The added 1 makes up for what the integer division drops: a width of 201 with a pad of 30 is
    // 261, which divides to 65 and needs 66 columns.
    const int w = (size.width() + 2 * pad) / kDown + 1;
    const int h = (size.height() + 2 * pad) / kDown + 1;
    QImage mask(w, h, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(1.0 / kDown, 1.0 / kDown);
        p.fillPath(ContinuousCorners::roundedRect(QRectF(pad, pad, size.width(), size.height()), kCornerRadius),
                   Qt::black);
    }
    std::vector<double> coverage(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Image rows may be padded at their end, so each is fetched by its own pointer while the
        // coverage array is packed without gaps.
        const uchar* line = mask.constScanLine(y);
        for (int x = 0; x < w; ++x)
            coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)] = line[x] / 255.0;
    }
    // The mask is a quarter of the real size, so the blur has to shrink by the same factor to look
    // equally wide once scaled up.
    const double sigma = ShadowEffect::sigmaForRadius(state.radius) / kDown;
    ShadowEffect::blur(coverage.data(), w, h, sigma);
    // One factor both divides out blurScale() and applies the state's opacity. The blur works in
    // place, so the loop below reads its result from the same array.
    const double norm = state.opacity / ShadowEffect::blurScale(sigma);
    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double a = coverage[std::size_t(y) * std::size_t(w) + std::size_t(x)] * norm;
            // Black needs no premultiplying, since its colour channels stay 0 whatever the alpha.
            // A coverage of 0.2 after scaling gives an alpha of 51, and the clamp catches small
            // overshoots from the blur.
            line[x] = qRgba(0, 0, 0, std::clamp(int(std::lround(a * 255.0)), 0, 255));
        }
    }
    return shadow;
}

// A symbol in one colour; every card draws the same two, so each is made once.
const QPixmap& tintedSymbol(const QString& symbol, int side, qreal dpr, const QColor& colour)
{
    // Entries are never dropped. The key holds size, pixel ratio and colour, so a palette change
    // or another screen adds a pixmap instead of reusing a wrong one. The returned reference
    // points into the hash and a later insert may move it, so draw with it before asking for
    // another symbol.
    static QHash<QString, QPixmap> made;
    const QString key = QStringLiteral("%1:%2:%3:%4").arg(symbol).arg(side).arg(dpr).arg(colour.rgba());
    auto found = made.constFind(key);
    if (found == made.cend()) {
        QPixmap pixmap = Symbols::icon(symbol).pixmap(QSize(side, side), dpr);
        QPainter tint(&pixmap);
        // SourceIn keeps the symbol's alpha and replaces its colour, so soft edges survive the
        // tint.
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(pixmap.rect(), colour);
        tint.end();
        found = made.insert(key, pixmap);
    }
    return *found;
}

// Beyond three sigmas a Gaussian has practically faded out, so the image edge does not cut the
// shadow visibly. A sigma of 5 gives a pad of 15.
int shadowPad(const ShadowState& state)
{
    return int(std::ceil(3 * ShadowEffect::sigmaForRadius(state.radius)));
}

// Cards of one gallery share a handful of sizes; their shadows are made once.
const QImage& cachedShadow(QSize size, bool lifted)
{
    // Each image costs 1, so up to 64 are kept, and one card size takes at most two: resting and
    // lifted. The cache owns the images and may delete one at any insert, so a returned reference
    // holds only until the next call.
    static QCache<QString, QImage> cache(64);
    const QString key = QStringLiteral("%1x%2:%3").arg(size.width()).arg(size.height()).arg(lifted);
    if (QImage* found = cache.object(key))
        return *found;
    const ShadowState& state = lifted ? kLifted : kRest;
    const int pad = shadowPad(state);
    // Scaling back to the card size plus the pad on both sides lets paintShadow() copy the resting
    // shadow without resampling.
    auto* image = new QImage(makeShadow(size, state, pad)
                                 .scaled(size + QSize(2 * pad, 2 * pad), Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
    cache.insert(key, image);
    return *cache.object(key);
}

// Presents a card to assistive tools as a button. Pressing goes through the same activate() as a
// click, the menu opens at the card's centre as it does from the keyboard, and focusing is left to
// the base class.
class CardAccessible final : public QAccessibleWidget {
public:
    explicit CardAccessible(SlideshowCard* card) : QAccessibleWidget(card, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return {pressAction(), showMenuAction(), setFocusAction()};
    }
    void doAction(const QString& name) override
    {
        auto* card = static_cast<SlideshowCard*>(widget());
        if (name == pressAction())
            card->activate();
        else if (name == showMenuAction())
            card->popupContextMenu(card->mapToGlobal(card->rect().center()));
        else
            QAccessibleWidget::doAction(name);
    }
};

// Qt passes the class name from the meta-object, namespace included, so renaming the class or its
// namespace means changing this string too. Returning null for other classes lets Qt go on to its
// other factories.
QAccessibleInterface* cardFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("fw::SlideshowCard") && object && object->isWidgetType())
        return new CardAccessible(static_cast<SlideshowCard*>(object));
    return nullptr;
}

} // namespace

void SlideshowCard::installAccessibility()
{
    // Every card's constructor comes through here, but the factory has to be registered just once
    // per process.
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&cardFactory);
        installed = true;
    }
}

SlideshowCard::SlideshowCard(std::shared_ptr<Slideshow> slideshow, QWidget* parent)
    : QWidget(parent), m_slideshow(std::move(slideshow))
{
    installAccessibility();
    setObjectName(QStringLiteral("slideshowCard"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    m_thumbnail = new SlidePicture(this);
    // The thumbnail can ask this to learn whether the card is really in view: a card that is shown
    // but scrolled out of the viewport has an empty visible region and answers no.
    m_thumbnail->setWanted([this] { return isVisible() && !visibleRegion().isEmpty(); });
    connect(m_thumbnail, &SlidePicture::changed, this, &SlideshowCard::invalidate);
    m_spring = new SpringAnimation(this);
    connect(m_spring, &QVariantAnimation::valueChanged, this, &SlideshowCard::onSpring);
    // Must come after the thumbnail exists. m_slideCount starts at -1, which no slideshow can
    // match, so this first call always fills in the card, even for one without slides.
    refresh();
}

SlideshowCard::~SlideshowCard() = default;

// Measured once with the default font, so it can be asked before any card exists. With line
// heights of 16 and 14 it is 12 + 16 + 4 + 14 + 12 = 58.
int SlideshowCard::footerHeight()
{
    static const int height = [] {
        const QFont base;
        return kFooterVertical * 2 + QFontMetrics(captionFont(base, true)).height() + kCaptionSpacing +
               QFontMetrics(caption2Font(base)).height();
    }();
    return height;
}

// For units of 9 by 16 and a width of 180 the thumbnail is 320 high, and the footer is added
// below. content() subtracts the same footerHeight() to find the thumbnail again, so the two must
// stay in step.
int SlideshowCard::heightForWidth(int width, AspectRatio ratio)
{
    const QSizeF units = AspectRatios::units(ratio);
    return int(std::lround(width * units.height() / units.width())) + footerHeight();
}

QString SlideshowCard::slideCountText() const
{
    return QString::number(m_slideshow->slides().size()) + QStringLiteral(" Slides");
}

QString SlideshowCard::ratioText() const
{
    return AspectRatios::displayName(m_slideshow->effectiveAspectRatio());
}

bool SlideshowCard::showsPlaceholder() const
{
    return m_slideshow->slides().empty();
}

// Compares the identity of the first slide, not its contents; a change inside that slide reaches
// the card through SlidePicture::changed instead. A store change that touches none of the three
// values costs no redraw.
void SlideshowCard::refresh()
{
    const auto& slides = m_slideshow->slides();
    std::shared_ptr<Slide> first = slides.empty() ? nullptr : slides.front();
    const int count = int(slides.size());
    const AspectRatio ratio = m_slideshow->effectiveAspectRatio();
    if (first == m_thumbnail->slide() && count == m_slideCount && ratio == m_ratio)
        return;
    m_slideCount = count;
    m_ratio = ratio;
    m_thumbnail->setSlide(first); // reports changed, which redraws
    updateAccessibleName();
    invalidate();
}

// The batch is not drawn on the card, so it is given as the description, with the uncategorized
// label standing in when there is no name.
void SlideshowCard::updateAccessibleName()
{
    const QString batch = m_slideshow->batchName().value_or(BatchGroup::uncategorized());
    setAccessibleName(QStringLiteral("Slideshow, %1, %2").arg(slideCountText(), ratioText()));
    setAccessibleDescription(batch);
    setToolTip(QStringLiteral("%1, %2").arg(slideCountText(), ratioText()));
}

// Only marks the picture as stale. The drawing waits for the next paint, so several changes in a
// row cost one redraw.
void SlideshowCard::invalidate()
{
    m_contentValid = false;
    update();
}

// Scrolling changes only the position, so the kept picture survives it; a new size does not fit it
// any more. m_base is set before applyLift(), which reads it.
void SlideshowCard::setBaseGeometry(const QRect& rect)
{
    if (rect.size() != m_base.size())
        m_contentValid = false;
    m_base = rect;
    applyLift();
}

double SlideshowCard::lift() const
{
    return m_spring->current();
}

// Grows the widget about the centre of m_base: a 200 by 300 card fully lifted becomes 204 by 306
// and starts 2 further left and 3 higher.
void SlideshowCard::applyLift()
{
    const double s = scale();
    const QSizeF size = QSizeF(m_base.size()) * s;
    const QPointF topLeft = QRectF(m_base).center() - QPointF(size.width(), size.height()) / 2;
    // Rounds outwards, so a fractional size in the middle of the spring never trims the card's
    // edge.
    const QRect target = QRectF(topLeft, size).toAlignedRect();
    if (target != geometry())
        setGeometry(target);
}

// The geometry moves before the signal goes out, so the host that repaints the shadow already sees
// the card in its new place.
void SlideshowCard::onSpring()
{
    applyLift();
    update();
    emit liftChanged(this);
}

// Covers the worst case whatever the current lift: the lifted blur, its offset of 10, the growth,
// which is 4 for a width of 200, and 2 for rounding. One rectangle therefore clears both the old
// and the new shadow during an animation.
QRect SlideshowCard::shadowBounds() const
{
    const int pad = shadowPad(kLifted) + int(std::ceil(kLifted.offsetY)) + int(std::ceil(m_base.width() * 0.02)) + 2;
    return m_base.adjusted(-pad, -pad, pad, pad);
}

// Fades from the resting to the lifted shadow: a lift of 0.25 paints the first at 0.75 and the
// second at 0.25, both scaled by 1.005. A weight near or below zero is skipped, so a card at rest
// never builds the lifted image.
void SlideshowCard::paintShadow(QPainter& painter, const QRectF& base, double lift)
{
    const QSize size = base.size().toSize();
    if (size.isEmpty())
        return;
    const double s = 1.0 + 0.02 * lift;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto draw = [&](bool lifted, double weight) {
        if (weight <= 0.001)
            return;
        const ShadowState& state = lifted ? kLifted : kRest;
        const double pad = shadowPad(state);
        const QImage& shadow = cachedShadow(size, lifted);
        QRectF target = base.adjusted(-pad, -pad, pad, pad).translated(0, state.offsetY);
        const QPointF c = base.center() + QPointF(0, state.offsetY);
        // Scaling about the shifted centre keeps the shadow's drop constant while it grows with
        // the card.
        target = QRectF(c + (target.topLeft() - c) * s, target.size() * s);
        painter.save();
        painter.setOpacity(weight);
        if (lift < 0.001) {
            // At rest the opaque card hides its shadow but for its rounded
            // corners: only the bands around it and the four corner squares
            // are copied, pixel for pixel.
            const QPoint origin = target.topLeft().toPoint();
            // The card's rectangle in the shadow image's own coordinates. With a pad of 15 and the
            // offset of 5 its top is at 10, leaving a band of 10 above and 20 below.
            const QRect card = base.toRect().translated(-origin);
            const QRect all = shadow.rect();
            // The squares measure 19, well past the radius of 12, so they take in the whole curve
            // of each corner.
            const int c = int(kCornerRadius * 1.6);
            const QRect pieces[] = {
                QRect(all.left(), all.top(), all.width(), card.top()),
                QRect(all.left(), card.bottom() + 1, all.width(), all.bottom() - card.bottom()),
                QRect(all.left(), card.top(), card.left(), card.height()),
                QRect(card.right() + 1, card.top(), all.right() - card.right(), card.height()),
                QRect(card.left(), card.top(), c, c),
                QRect(card.right() - c + 1, card.top(), c, c),
                QRect(card.left(), card.bottom() - c + 1, c, c),
                QRect(card.right() - c + 1, card.bottom() - c + 1, c, c),
            };
            for (const QRect& piece : pieces) {
                // On a small card or with a small pad a piece can be empty or reach outside the
                // image, so each is cut to what exists.
                const QRect inside = piece.intersected(all);
                if (!inside.isEmpty())
                    painter.drawImage(origin + inside.topLeft(), shadow, inside);
            }
        } else {
            painter.drawImage(target, shadow);
        }
        painter.restore();
    };
    draw(false, 1.0 - lift);
    draw(true, lift);
    painter.restore();
}

// Returns the kept picture, drawing it first if it is stale. The size test is in device pixels, so
// moving to a screen with another pixel ratio also redraws: 200 by 300 needs 400 by 600 at a ratio
// of 2.
const QImage& SlideshowCard::content()
{
    const QSize size = m_base.size();
    const qreal dpr = devicePixelRatioF();
    if (m_contentValid && m_content.size() == (QSizeF(size) * dpr).toSize())
        return m_content;
    // Set before drawing, so that an invalidate() arriving while the thumbnail is being asked for
    // its picture is kept and leads to another redraw.
    m_contentValid = true;
    ++m_drawCount;
    m_content = QImage((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_content.setDevicePixelRatio(dpr);
    m_content.fill(Qt::transparent);
    // An empty size gives a null image, which a painter cannot draw on.
    if (size.isEmpty())
        return m_content;

    const double w = size.width();
    const double thumbHeight = size.height() - footerHeight();
    const QPainterPath outline = ContinuousCorners::roundedRect(QRectF(0, 0, w, size.height()), kCornerRadius);
    QPainter p(&m_content);
    p.setRenderHint(QPainter::Antialiasing);
    // With the clip set first, thumbnail and footer are filled as plain rectangles and still get
    // the rounded corners.
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, w, size.height()), Palette::controlBackground());

    // Thumbnail.
    const QRectF thumb(0, 0, w, thumbHeight);
    if (m_thumbnail->slide()) {
        // May be null while the picture is not ready; the grey fill then stands in until
        // SlidePicture::changed invalidates the card. The picture has a margin on each side, so
        // its target is widened by as much to keep the slide itself aligned with the thumbnail.
        const QImage& picture = m_thumbnail->picture(thumb.size(), dpr);
        const double margin = SlidePicture::margin();
        if (picture.isNull())
            p.fillRect(thumb, SystemColors::systemGray(0.2)); // being drawn
        else
            p.drawImage(thumb.adjusted(-margin, -margin, margin, margin), picture);
        // Darkens only the lower half, from clear to about 30 percent black: for a height of 320
        // it runs from 160 to 320.
        QLinearGradient fade(QPointF(0, thumb.center().y()), QPointF(0, thumb.bottom()));
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 77));
        p.fillRect(QRectF(0, thumb.center().y(), w, thumbHeight / 2), fade);
    } else {
        p.fillRect(thumb, SystemColors::systemGray(0.3));
        const int side = 34;
        const QPixmap& symbol = tintedSymbol(QStringLiteral("photo.on.rectangle"), side, dpr, QColor(255, 255, 255, 77));
        // The target is in logical units but the source is the pixmap's full rectangle in device
        // pixels, so the symbol stays sharp on dense screens.
        p.drawPixmap(QRectF(thumb.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol,
                     QRectF(symbol.rect()));
    }

    // Footer.
    const QRectF footer(0, thumbHeight, w, footerHeight());
    QColor footerFill = Palette::controlBackground();
    footerFill.setAlphaF(0.5f);
    p.fillRect(footer, footerFill);
    const QFont caption = captionFont(font(), true);
    const QFont caption2 = caption2Font(font());
    const int captionHeight = QFontMetrics(caption).height();
    const double textLeft = kFooterHorizontal;
    const double chevronSide = QFontMetrics(caption).height();
    // Keeps both lines clear of the chevron: a width of 200 with a chevron of 16 leaves 200 - 24 -
    // 16 - 8 = 152.
    const double textWidth = w - 2 * kFooterHorizontal - chevronSide - 8;
    p.setFont(caption);
    p.setPen(Palette::label());
    p.drawText(QRectF(textLeft, footer.top() + kFooterVertical, textWidth, captionHeight),
               Qt::AlignLeft | Qt::AlignVCenter, slideCountText());
    p.setFont(caption2);
    p.setPen(Palette::secondaryLabel());
    p.drawText(QRectF(textLeft, footer.top() + kFooterVertical + captionHeight + kCaptionSpacing, textWidth,
                      QFontMetrics(caption2).height()),
               Qt::AlignLeft | Qt::AlignVCenter, ratioText());
    const QPixmap& chevron = tintedSymbol(QStringLiteral("chevron.right"), int(chevronSide), dpr,
                                          Palette::secondaryLabel());
    p.drawPixmap(QRectF(w - kFooterHorizontal - chevronSide, footer.center().y() - chevronSide / 2, chevronSide,
                        chevronSide),
                 chevron, QRectF(chevron.rect()));

    // The outline is drawn without the clip, which would thin its outer edge. Its path is inset by
    // half the pen, so the line lies wholly inside the image.
    p.setClipping(false);
    QPen stroke(Palette::separator(), 1);
    p.setPen(stroke);
    p.setBrush(Qt::NoBrush);
    p.drawPath(ContinuousCorners::roundedRect(QRectF(0.5, 0.5, w - 1, size.height() - 1), kCornerRadius));
    return m_content;
}

// While lifted, the picture drawn for the base size is stretched to the widget, so spring frames
// do not redraw the content. The focus ring goes on top and is not part of the kept picture, so
// gaining or losing focus leaves that valid.
void SlideshowCard::paintEvent(QPaintEvent*)
{
    if (m_base.isEmpty())
        return;
    const QImage& picture = content();
    QPainter p(this);
    if (size() == m_base.size()) {
        p.drawImage(QPointF(0, 0), picture);
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(rect()), picture);
    }
    if (hasFocus()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.drawPath(ContinuousCorners::roundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kCornerRadius));
    }
}

void SlideshowCard::setHovering(bool hovering)
{
    if (hovering == m_isHovering)
        return;
    m_isHovering = hovering;
    m_spring->animateTo(hovering ? 1.0 : 0.0);
}

void SlideshowCard::enterEvent(QEnterEvent*)
{
    setHovering(true);
}

void SlideshowCard::leaveEvent(QEvent*)
{
    setHovering(false);
}

// Remembers that the press began on this card; the release checks it.
void SlideshowCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void SlideshowCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Dragging off the card before letting go cancels the click. m_pressed is cleared before
    // activate(), so the state is settled whatever the connected slots do.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        activate();
}

// The menu key is tested first. Keys not handled here go to QWidget, which leaves them unaccepted
// so that they travel on to the parent.
void SlideshowCard::keyPressEvent(QKeyEvent* event)
{
    if (KeyboardContextMenu::isMenuKey(*event)) {
        popupContextMenu(mapToGlobal(rect().center()));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        activate();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SlideshowCard::contextMenuEvent(QContextMenuEvent* event)
{
    popupContextMenu(event->globalPos());
}

// Colours and fonts are baked into the kept picture, so a new palette or font has to make it
// stale.
void SlideshowCard::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        invalidate();
    QWidget::changeEvent(event);
}

// Click, keyboard and accessibility all end here. The card only announces its slideshow; opening
// it is up to the receiver.
void SlideshowCard::activate()
{
    emit activated(m_slideshow);
}

QMenu* SlideshowCard::makeContextMenu()
{
    // The action can run when the card is already going away, so it checks a guarded pointer
    // instead of using the card directly.
    QPointer<SlideshowCard> self(this);
    QMenu* menu = ScreenHeader::singleActionMenu(
        QStringLiteral("slideshowCardMenu"), QStringLiteral("Slideshow actions"), QStringLiteral("Delete"),
        QStringLiteral("deleteSlideshowAction"),
        [self] {
            if (self)
                emit self->deleteRequested(self->m_slideshow);
        },
        this);
    menu->actions().front()->setIcon(Symbols::icon(QStringLiteral("trash")));
    return menu;
}

// Looks for the menu by the object name set in makeContextMenu(), among this card's children, so
// name and parent must stay as they are. A closed menu still waiting for deletion is not visible
// and does not block a new one.
void SlideshowCard::popupContextMenu(const QPoint& globalPos)
{
    // The Menu key may arrive both as a key and as a context-menu request.
    for (QMenu* open : findChildren<QMenu*>(QStringLiteral("slideshowCardMenu")))
        if (open->isVisible())
            return;
    makeContextMenu()->popup(globalPos);
}

} // namespace fw
