#pragma once

#include "core/generation/SlideContentJSON.h"
#include "core/imaging/LoadedImage.h"
#include "core/model/AspectRatio.h"
#include "core/rendering/SlideContent.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QLabel;
class QToolButton;

namespace fw {

class Asset;
class DraggableTextView;
class PreviewCanvas;

// The generator's middle pane: one entry drawn large on a canvas fitted to
// the aspect ratio, with its two text blocks editable in place (dragging,
// pinching and typing report through the signals; the page sets the values
// back), the pager while there are two entries or more, and the overlay while
// an AI run is outstanding.
class LivePreviewView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int inset = 60;

    explicit LivePreviewView(QWidget* parent = nullptr);

    void setSlide(const SlideTextPair& entry, std::shared_ptr<Asset> asset, const SlideContent& look,
                  AspectRatio ratio);
    // n of m: the pager shows "n / m" and only while m >= 2.
    void setPager(int index, int count);
    void setGenerating(bool generating);

    // The canvas for a pane of `pane` points: the largest rectangle of the
    // ratio inside the pane less 60 points each way.
    static QSizeF canvasSize(QSizeF pane, AspectRatio ratio);
    QRect canvasGeometry() const;

    QWidget* canvas() const;
    DraggableTextView* mainBlock() const { return m_main; }
    DraggableTextView* subtitleBlock() const { return m_subtitle; } // hidden while there is no subtitle
    QWidget* pager() const { return m_pager; }
    QLabel* pagerLabel() const { return m_pagerLabel; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QWidget* generatingOverlay() const { return m_overlay; }
    // The asset shown behind the canvas, if any.
    const std::shared_ptr<Asset>& asset() const;

signals:
    void previousRequested();
    void nextRequested();
    void backgroundClicked();
    void mainTextEdited(const QString& text);
    void subtitleEdited(const QString& text);
    void textPositionEdited(QPointF position);
    void textScaleEdited(double scale);
    void subtitlePositionEdited(QPointF position);
    void subtitleScaleEdited(double scale);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeChildren();

    AspectRatio m_ratio = AspectRatio::tiktok;
    PreviewCanvas* m_canvas;
    DraggableTextView* m_main;
    DraggableTextView* m_subtitle;
    QLabel* m_title;
    QWidget* m_pager;
    QLabel* m_pagerLabel;
    QToolButton* m_previous;
    QToolButton* m_next;
    QWidget* m_overlay;
    QImage m_shadow; // the canvas's drop shadow, for m_shadowFor
    QSize m_shadowFor;
};

} // namespace fw
