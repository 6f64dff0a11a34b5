/*
 * Paints one image and lets painting drive its loading. paintEvent() passes the path and pixel
 * size to m_image, whose changed signal repaints the widget and reconsiders the spinner. The timer
 * steps m_spinStep, and updateSpinner() is where it gets started. Hiding the widget cancels the
 * load and stops the timer, and the next paint asks again. The static drawing functions use only
 * their arguments, so other views can call them from their own painting.
 */
#include "ui/common/LoadedImageView.h"

#include "core/rendering/SlidePainter.h"
#include "core/rendering/SystemColors.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace fw {

LoadedImageView::LoadedImageView(Variant variant, QWidget* parent, ImageLoader* loader)
    : QWidget(parent), m_variant(variant), m_image(this, loader)
{
    // Rounded corners leave pixels unpainted, so Qt must keep drawing the background behind the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // A widget can be visible and still be scrolled wholly out of its parent; its visible region
    // is then empty, so both are tested.
    m_image.setWanted([this] { return isVisible() && !visibleRegion().isEmpty(); });
    connect(&m_image, &LoadedImage::changed, this, &LoadedImageView::updateSpinner);
    connect(&m_image, &LoadedImage::changed, this, qOverload<>(&QWidget::update));
    m_spinTimer.setInterval(83); // twelve steps a second
    connect(&m_spinTimer, &QTimer::timeout, this, &LoadedImageView::advanceSpinner);
}

void LoadedImageView::advanceSpinner()
{
    m_spinStep = (m_spinStep + 1) % 12;
    update();
    updateSpinner(); // a tile scrolled out of sight stops; painting restarts it
}

void LoadedImageView::setPath(const std::optional<QString>& path)
{
    // m_pathSet tells "never set" from "set to no path": the first call with nullopt equals the
    // initial m_path but must still count as a setting.
    if (m_pathSet && path == m_path)
        return;
    m_pathSet = true;
    m_path = path;
    update();
}

void LoadedImageView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void LoadedImageView::paintEvent(QPaintEvent*)
{
    // Loading starts (or moves to the front) when the tile is painted.
    if (m_pathSet) {
        // The size is in device pixels: a 100 x 80 tile at ratio 2 asks for 200 x 160. Asking on
        // each paint also picks up a changed size or screen ratio.
        const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize();
        m_image.setSource(m_path, pixels);
    }
    updateSpinner();

    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame = rect();
    if (m_cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(frame, m_cornerRadius, m_cornerRadius);
        p.setClipPath(clip);
    }
    // The plain variant shows the same grey for a pending and for a failed load.
    if (m_variant == Variant::assetCell)
        assetCellImage(p, frame, m_image, m_spinStep);
    else if (m_image.phase() == LoadedImage::Phase::success)
        resizableLoadedImage(p, frame, m_image.image());
    else
        grayImagePlaceholder(p, frame);
}

void LoadedImageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateSpinner();
}

void LoadedImageView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden tile no longer needs its decode; it asks again when painted.
    m_image.cancel();
    m_spinTimer.stop();
}

void LoadedImageView::updateSpinner()
{
    const bool spin = m_variant == Variant::assetCell && m_image.phase() != LoadedImage::Phase::success &&
                      isVisible() && !visibleRegion().isEmpty();
    // A running timer is left alone, since QTimer::start() would begin its interval afresh and
    // frequent repaints could hold back the next step.
    if (spin && !m_spinTimer.isActive())
        m_spinTimer.start();
    else if (!spin && m_spinTimer.isActive())
        m_spinTimer.stop();
}

void LoadedImageView::resizableLoadedImage(QPainter& painter, const QRectF& frame, const QImage& image)
{
    if (image.isNull())
        return;
    painter.save();
    // Intersecting keeps a clip set by the caller, such as the rounded corners from paintEvent();
    // replacing it would square them off.
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(SlidePainter::fillRect(image.size(), frame), image);
    painter.restore();
}

void LoadedImageView::grayImagePlaceholder(QPainter& painter, const QRectF& frame)
{
    painter.fillRect(frame, SystemColors::placeholderGray());
}

void LoadedImageView::assetCellImage(QPainter& painter, const QRectF& frame, const LoadedImage& image,
                                     int spinnerStep)
{
    if (image.phase() == LoadedImage::Phase::success) {
        resizableLoadedImage(painter, frame, image.image());
        return;
    }
    grayImagePlaceholder(painter, frame);
    progressIndicator(painter, frame.center(), 20.0, spinnerStep);
}

void LoadedImageView::progressIndicator(QPainter& painter, QPointF centre, double diameter, int step)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(centre);
    const double outer = diameter / 2.0;
    // For a diameter of 20 the spokes run from 4.5 to 10 units from the centre, drawn with a pen 2
    // wide.
    const double inner = outer * 0.45;
    QPen pen;
    pen.setWidthF(std::max(1.5, diameter / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        // The spoke at the current step is darkest; the trail fades behind it.
        const int age = (step - i + 12) % 12;
        QColor c = SystemColors::systemGray();
        c = c.darker(160);
        // At step 2, spoke 2 has age 0 and is opaque, while spoke 3 has age (2 - 3 + 12) % 12 = 11
        // and an alpha of about 0.15. Dividing by 13 keeps the oldest spoke faintly visible.
        c.setAlphaF(static_cast<float>(1.0 - age / 13.0));
        pen.setColor(c);
        painter.setPen(pen);
        // Spoke 0 points straight up and the others follow 30 degrees apart, clockwise because y
        // grows downwards; spoke 3 points right.
        const double a = i * M_PI / 6.0 - M_PI / 2.0;
        painter.drawLine(QPointF(std::cos(a) * inner, std::sin(a) * inner),
                         QPointF(std::cos(a) * outer, std::sin(a) * outer));
    }
    painter.restore();
}

} // namespace fw
