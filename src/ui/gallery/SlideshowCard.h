#pragma once

#include "core/model/AspectRatio.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QMenu;

namespace fw {

class Slideshow;
class SlidePicture;
class SpringAnimation;

// One gallery card: the first stored slide of a slideshow (or a grey
// placeholder) over a footer with the slide count and the ratio's name,
// rounded and outlined, lifting under the pointer (scale 1.02 and a deeper
// shadow, on a spring). The whole card is drawn once into a kept picture and
// redrawn only when its slideshow, its first slide or that slide's image
// changes, so scrolling and repainting cost one blit per card.
//
// The card's host places it with setBaseGeometry() and paints its shadow
// (paintShadow()) beneath it, so the shadow never takes pointer events away
// from the neighbouring cards. Focusable: Return or Space opens it, the Menu
// key and Shift+F10 give its context menu.
class SlideshowCard final : public QWidget {
    Q_OBJECT
public:
    explicit SlideshowCard(std::shared_ptr<Slideshow> slideshow, QWidget* parent = nullptr);
    ~SlideshowCard() override;

    const std::shared_ptr<Slideshow>& slideshow() const { return m_slideshow; }
    // The card's height at a given width: the thumbnail at the slideshow's
    // ratio plus the footer.
    static int heightForWidth(int width, AspectRatio ratio);
    static int footerHeight();

    // The unlifted rectangle in the parent; the widget grows about its
    // centre from there while lifted.
    void setBaseGeometry(const QRect& rect);
    QRect baseGeometry() const { return m_base; }
    bool isHovering() const { return m_isHovering; }
    // 0 at rest, 1 fully lifted; follows the spring.
    double lift() const;
    double scale() const { return 1.0 + 0.02 * lift(); }
    // Where the card's shadow may paint, in parent coordinates.
    QRect shadowBounds() const;
    // The shadow under a card of `base` lifted by `lift`: black, opacity 0.1
    // radius 10 offset (0, 5) at rest, 0.2 / 20 / (0, 10) lifted.
    static void paintShadow(QPainter& painter, const QRectF& base, double lift);

    // Re-reads the slideshow after a store change; redraws only when what
    // the card shows changed.
    void refresh();
    // The context menu ("Delete"); deletes itself when closed.
    QMenu* makeContextMenu();

    QString slideCountText() const;
    QString ratioText() const;
    bool showsPlaceholder() const;
    SlidePicture* thumbnail() const { return m_thumbnail; }
    // How often the kept card picture was drawn.
    int drawCount() const { return m_drawCount; }

    static void installAccessibility();

signals:
    void activated(const std::shared_ptr<fw::Slideshow>& slideshow);
    void deleteRequested(const std::shared_ptr<fw::Slideshow>& slideshow);
    // The lift moved; the host repaints the shadow area.
    void liftChanged(fw::SlideshowCard* card);

public:
    void activate();
    void popupContextMenu(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovering(bool hovering);
    void applyLift();
    void onSpring();
    void invalidate();
    const QImage& content();
    void updateAccessibleName();

    std::shared_ptr<Slideshow> m_slideshow;
    SlidePicture* m_thumbnail = nullptr;
    SpringAnimation* m_spring = nullptr;
    QRect m_base;
    bool m_isHovering = false;
    bool m_pressed = false;
    // What the kept picture shows.
    int m_slideCount = -1;
    AspectRatio m_ratio = AspectRatio::tiktok;
    QImage m_content;
    bool m_contentValid = false;
    int m_drawCount = 0;
};

} // namespace fw
