#pragma once

#include "core/imaging/LoadedImage.h"
#include "core/model/AspectRatio.h"

#include <QImage>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

namespace fw {

class DraggableTextView;
class ImageLoader;
class Slide;
class Slideshow;
struct ChangeEvent;

// The canvas's own copies of one slide's texts, positions and scales, and
// their write-back. Shared with a write-back still queued when the canvas
// goes away, so that it can run without the canvas.
struct SlideLocalEdits {
    std::shared_ptr<Slide> slide;
    QString text;
    QString subtitle;
    QPointF textPos;
    double textScale = 1.0;
    QPointF subtitlePos;
    double subtitleScale = 1.0;
    bool committing = false; // the canvas's own writes are on their way

    // Writes each field that differs from the record, in the record's order:
    // text, subtitle, textX, textY, textScale, subtitleX, subtitleY,
    // subtitleScale.
    void commit();
};

// The interactive canvas of one slide: its image fills a card of the
// slideshow's ratio fitted into the widget (30 points of margin on each side,
// corners rounded 12, a soft shadow), with the main text and the subtitle as
// editable text blocks over it. Texts, positions and scales are local copies,
// written back into the slide 0.5 s after the last move or pinch, on a click
// on the background (which also ends in-place editing) and when the canvas
// goes away; only fields that differ are written. Style and box colour are
// always the record's. Made only through makeSlideCanvas.
class SlideCanvasView : public QWidget {
    Q_OBJECT
public:
    ~SlideCanvasView() override;

    static constexpr int commitDelayMs = 500;
    static constexpr double margin = 30.0;       // points on each side
    static constexpr double cornerRadius = 12.0; // points
    static constexpr double shadowOpacity = 0.3;
    static constexpr double shadowRadius = 30.0;
    static constexpr double shadowOffsetY = 10.0;

    // The canvas size for `offered` points: the largest rectangle of the
    // ratio in offered − 60 on both sides; height-bound when both fit
    // exactly. A slideshow without a ratio fits as 9:16.
    static QSizeF fittedSize(QSizeF offered, std::optional<AspectRatio> ratio);

    const std::shared_ptr<Slide>& slide() const { return m_edits->slide; }
    // The fitted card in widget coordinates.
    QRectF canvasRect() const { return m_canvasRect; }
    // The card's surface: the text blocks' container, whose click writes
    // back and ends editing.
    QWidget* surface() const { return m_surface; }
    DraggableTextView* mainTextView() const { return m_mainText; }
    // Null while the local subtitle is empty.
    DraggableTextView* subtitleView() const { return m_subtitle; }

    QString localText() const { return m_edits->text; }
    QString localSubtitle() const { return m_edits->subtitle; }
    QPointF localTextPos() const { return m_edits->textPos; }
    double localTextScale() const { return m_edits->textScale; }
    QPointF localSubtitlePos() const { return m_edits->subtitlePos; }
    double localSubtitleScale() const { return m_edits->subtitleScale; }
    bool hasPendingCommit() const { return m_commitTimer.isActive(); }
    const LoadedImage& loadedImage() const { return m_image; }

    // Background click: posts the write-back, then clearFirstResponder.
    void finishEditing();
    // Posts commitLocalEdits to the event queue.
    void commitOnMain();
    // Writes the local copies that differ into the slide.
    void commitLocalEdits();
    // (Re)starts the one 0.5 s delayed write-back.
    void scheduleCommit();
    // A changed stored text or subtitle, taken into the local copy.
    void syncLocalText(const QString& text);
    void syncLocalSubtitle(const QString& subtitle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend SlideCanvasView* makeSlideCanvas(const std::shared_ptr<Slide>&, const std::shared_ptr<Slideshow>&,
                                            QWidget*, ImageLoader*);
    SlideCanvasView(const std::shared_ptr<Slide>& slide, const std::shared_ptr<Slideshow>& slideshow,
                    QWidget* parent, ImageLoader* loader);

    void onStoreChanged(const ChangeEvent& event);
    void setLocalTextPos(QPointF pos);
    void setLocalTextScale(double scale);
    void setLocalSubtitlePos(QPointF pos);
    void setLocalSubtitleScale(double scale);
    void setLocalText(const QString& text);
    void setLocalSubtitle(const QString& subtitle);
    void showSubtitleBlock(bool shown);
    DraggableTextView* makeBlock(bool isSubtitle);
    void refreshStyle();
    void refit();
    void renderBackground();
    void renderShadow();

    std::shared_ptr<SlideLocalEdits> m_edits;
    std::shared_ptr<Slideshow> m_slideshow;
    QWidget* m_surface;
    DraggableTextView* m_mainText = nullptr;
    DraggableTextView* m_subtitle = nullptr;
    QTimer m_commitTimer;
    QRectF m_canvasRect;
    LoadedImage m_image;
    // The card's picture at device pixels (rounded, ready to put down) and
    // its shadow, each made once per size and image.
    QImage m_background;
    QImage m_shadow;
    QPointF m_shadowOrigin; // widget coordinates of the shadow image
};

// Builds the canvas of `slide` (of `slideshow`) with its local copies taken
// from the slide's stored values now. Owned by `parent`.
SlideCanvasView* makeSlideCanvas(const std::shared_ptr<Slide>& slide, const std::shared_ptr<Slideshow>& slideshow,
                                 QWidget* parent = nullptr, ImageLoader* loader = nullptr);

} // namespace fw
