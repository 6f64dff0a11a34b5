/*
 * Draws one slide as a selectable button whose look follows a single number, the spring's current
 * value. setSelected() flips the flag at once and sends the spring towards 0 or 1; each value it
 * reports schedules a repaint, and paintEvent() derives scale, shadow and outline from it. The
 * geometry comes from the ratio, the image from a SlidePicture child whose changes also cause a
 * repaint.
 */
#include "ui/editing/SlideListRow.h"

#include "core/model/AspectRatio.h"
#include "core/model/Slide.h"
#include "core/rendering/ContinuousCorners.h"
#include "core/rendering/SlidePainter.h"
#include "ui/common/SpringAnimation.h"
#include "ui/editing/SlidePicture.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace fw {

namespace {
constexpr double kOutlineRadius = 8.0;
constexpr double kOutlineWidth = 3.0;
constexpr double kShadowRadius = 4.0;
// Room around the thumbnail for the 1.02 scale, the outline and the shadow.
constexpr int kMargin = 8;
} // namespace

SlideListRow::SlideListRow(std::shared_ptr<Slide> slide, AspectRatio ratio, int index, QWidget* parent)
    : QAbstractButton(parent), m_slide(std::move(slide)), m_ratio(ratio), m_index(index)
{
    setObjectName(QStringLiteral("slideListRow"));
    setAccessibleName(QStringLiteral("Slide %1").arg(index + 1));
    // paintEvent() does not draw this text; it just names the button, "Slide 1" for index 0.
    setText(accessibleName());
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_picture = new SlidePicture(this);
    m_picture->setSlide(m_slide);
    // A row scrolled fully out of the viewport still counts as visible in Qt but has an empty
    // visible region, so both are tested.
    m_picture->setWanted([this] { return isVisible() && !visibleRegion().isEmpty(); });
    connect(m_picture, &SlidePicture::changed, this, qOverload<>(&QWidget::update));
    m_spring = new SpringAnimation(this);
    connect(m_spring, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

// Rounds the height up so the thumbnail fits: units of 16 by 9 give 67.5, hence 68, and with the
// margins a hint of 136 by 84. At that size thumbnailRect() keeps the exact 67.5 and centres it,
// starting at 8 and 8.25.
QSize SlideListRow::sizeHint() const
{
    const QSizeF units = AspectRatios::units(m_ratio);
    const int height = int(std::ceil(thumbnailWidth * units.height() / units.width()));
    return {thumbnailWidth + 2 * kMargin, height + 2 * kMargin};
}

QRectF SlideListRow::thumbnailRect() const
{
    const QSizeF units = AspectRatios::units(m_ratio);
    const QSizeF size(thumbnailWidth, thumbnailWidth * units.height() / units.width());
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

// An animated call that repeats the current state returns early and leaves a running spring alone.
// Without animation it still jumps if the spring is not at its end: a selected row at 0.4 goes
// straight to 1.
void SlideListRow::setSelected(bool selected, bool animated)
{
    if (selected == m_selected && (animated || m_spring->current() == (selected ? 1.0 : 0.0)))
        return;
    m_selected = selected;
    setAccessibleDescription(selected ? QStringLiteral("Selected") : QString());
    if (animated)
        m_spring->animateTo(selected ? 1.0 : 0.0);
    else
        m_spring->jumpTo(selected ? 1.0 : 0.0);
}

double SlideListRow::selection() const
{
    return m_spring->current();
}

void SlideListRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void SlideListRow::paintEvent(QPaintEvent*)
{
    const double amount = selection();
    const QRectF frame = thumbnailRect();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = 1.0 + 0.02 * amount;
    p.translate(frame.center());
    p.scale(s, s);
    p.translate(-frame.center());
    const QPainterPath outline = ContinuousCorners::roundedRect(frame, kOutlineRadius);

    // The default shadow: a soft dark fringe growing with the selection.
    if (amount > 0.001) {
        const int steps = 4;
        // The layers run from widest to narrowest and overlap, so the fringe is darkest next to
        // the frame. Fully selected, the spreads are 4, 3, 2 and 1, each with alpha 15.
        for (int i = steps; i >= 1; --i) {
            const double spread = kShadowRadius * amount * i / steps;
            QColor c(0, 0, 0, int(std::lround(60.0 * amount / steps)));
            p.fillPath(ContinuousCorners::roundedRect(frame.adjusted(-spread, -spread, spread, spread),
                                                      kOutlineRadius + spread),
                       c);
        }
    }
    const QImage& picture = m_picture->picture(frame.size(), devicePixelRatioF());
    const double margin = SlidePicture::margin();
    p.drawImage(frame.topLeft() - QPointF(margin, margin), picture);
    // A pen of width 0 draws a hairline in Qt, not nothing, so an unselected row has to skip the
    // outline.
    if (amount > 0.001) {
        QColor blue(0, 122, 255);
        p.setPen(QPen(blue, kOutlineWidth * amount));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine));
        p.drawPath(ContinuousCorners::roundedRect(frame.adjusted(-4, -4, 4, 4), kOutlineRadius + 4));
    }
}

} // namespace fw
