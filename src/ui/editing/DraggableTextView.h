#pragma once

#include "core/rendering/TextBlockPainter.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <optional>

namespace fw {

// One text block (main text or subtitle) of a slide as a widget, drawn by the
// core text-block painter. Its parent widget is the container: the parent's
// top-left corner is the container's origin, and `containerSize` is its size
// in points. The widget sizes itself to what the block paints; only the box
// (the hit area) takes the mouse, everything else goes to the container.
//
// The block never writes a record: it reports what the user did through
// textEdited, positionEdited and scaleEdited, and the host decides whether to
// set the value back (a host that keeps its values constant simply does not).
// A drag or pinch in progress lives in dragOffset and currentScale.
class DraggableTextView : public QWidget {
    Q_OBJECT
public:
    DraggableTextView(const TextBlock& block, bool isEditable, QWidget* container);

    const TextBlock& block() const { return m_block; }
    QString text() const { return m_block.text; }
    void setText(const QString& text);
    TextStyle style() const { return m_block.style; }
    void setStyle(TextStyle style);
    bool isSubtitle() const { return m_block.isSubtitle; }
    void setIsSubtitle(bool isSubtitle);
    QPointF position() const { return m_block.position; }
    void setPosition(QPointF position);
    double scale() const { return m_block.scale; }
    void setScale(double scale);
    QSizeF containerSize() const { return m_block.containerSize; }
    void setContainerSize(QSizeF size);
    QColor boxColor() const { return m_block.boxColor; }
    void setBoxColor(const QColor& color);
    bool isEditable() const { return m_isEditable; }
    void setEditable(bool editable);

    // Transient state of gestures and in-place editing.
    QPointF dragOffset() const { return m_dragOffset; }
    double currentScale() const { return m_currentScale; }
    bool isFocused() const { return m_isFocused; }
    double editorHeight() const { return m_editorHeight; }
    std::optional<QPointF> clickLocation() const { return m_clickLocation; }

    // Gesture steps, in container points. A drag's end places the centre at
    // the old centre plus the translation, each coordinate kept within 0..1,
    // and reports it; a pinch's end multiplies the scale, without bounds.
    // While the in-place editor is open gestures do nothing.
    void dragChanged(QPointF translation);
    void dragEnded(QPointF translation);
    void pinchChanged(double magnification);
    void pinchEnded(double magnification);
    // A double click at `point` in the box's own unscaled coordinates: opens
    // in-place editing when the block is editable, else does nothing.
    void beginEditing(QPointF point);
    void endEditing();
    // The in-place editor's reports: a keystroke's new text (reported as
    // textEdited, for the host to set back) and its measured height.
    void editorTextChanged(const QString& text);
    void setEditorHeight(double height) { m_editorHeight = height; }

    // The placed box, in container coordinates, with any gesture in progress.
    QRectF hitArea() const;

signals:
    void textEdited(const QString& text);
    void positionEdited(QPointF position);
    void scaleEdited(double scale);
    void focusChanged(bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void relayout();
    bool hits(QPointF widgetPoint) const;

    TextBlock m_block;
    bool m_isEditable = false;
    QPointF m_dragOffset;
    double m_currentScale = 1.0;
    bool m_isFocused = false;
    double m_editorHeight = 40.0;
    std::optional<QPointF> m_clickLocation;
};

} // namespace fw
