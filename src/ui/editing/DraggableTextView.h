#pragma once

#include "core/rendering/TextBlockPainter.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QTimer>
#include <QWidget>
#include <optional>

class QNativeGestureEvent;
class QPinchGesture;

namespace fw {

class InPlaceTextEditor;
class SpringAnimation;

// One text block (main text or subtitle) of a slide as a widget, drawn by the
// core text-block painter. Its parent widget is the container: the parent's
// top-left corner is the container's origin, and `containerSize` is its size
// in points. The widget sizes itself to what the block paints; only the box
// (the hit area) takes the mouse, everything else goes to the container.
//
// Bindings. The block never writes a record: it reports what the user did
// through textEdited (every keystroke of the in-place editor), positionEdited
// (end of a drag or an arrow-key move, clamped to 0..1) and scaleEdited (end
// of a pinch, Ctrl + wheel or Ctrl + plus/minus; only finite positive values).
// A host binds a value by connecting the signal to its own storage and calling
// the setter back from that slot (directly, before the signal returns). A host
// that keeps its values constant simply does not; the block then springs back
// to its place, and typed characters are taken back from the editor.
//
// Gestures (while not editing): a drag recognised after 10 points; a pinch
// from the trackpad's native zoom gesture, a touch screen or Ctrl + wheel; a double click
// opens the in-place editor when editable. Keyboard, when focused (editable
// blocks only): arrows move by 1 point (Shift: 10), Ctrl + plus/minus scale by
// 10 %, Return or F2 open the editor, Escape leaves it.
class DraggableTextView : public QWidget {
    Q_OBJECT
public:
    // `block` gives text, style, subtitle flag, position, scale, container
    // size and box colour; `container` is the parent the block sits on.
    DraggableTextView(const TextBlock& block, bool isEditable, QWidget* container);
    ~DraggableTextView() override;

    static constexpr double keyStep = 1.0;      // points per arrow key, 10 with Shift
    static constexpr double keyScaleStep = 1.1; // Ctrl + plus, and one wheel notch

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
    // Painting is cut to this outline of the container (its rounded corners);
    // an empty path cuts nothing but the container's rectangle.
    void setContainerClip(const QPainterPath& path);

    // Transient state of gestures and in-place editing.
    QPointF dragOffset() const { return m_dragOffset; }
    double currentScale() const { return m_currentScale; }
    bool isFocused() const { return m_isFocused; }
    double editorHeight() const { return m_editorHeight; }
    std::optional<QPointF> clickLocation() const { return m_clickLocation; }
    // The open in-place editor, or null.
    InPlaceTextEditor* editor() const { return m_editor; }

    // Gesture steps, in container points. A drag's end places the centre at
    // the old centre plus the translation, each coordinate kept within 0..1,
    // and reports it; a pinch's end multiplies the scale, without bounds.
    // While the in-place editor is open gestures do nothing.
    void dragChanged(QPointF translation);
    void dragEnded(QPointF translation);
    void pinchChanged(double magnification);
    void pinchEnded(double magnification);
    // Opens in-place editing when the block is editable, else does nothing.
    // `point` is a double click in the box's own unscaled coordinates (the
    // caret goes to the character there); without one the caret goes to the
    // end of the text.
    void beginEditing(std::optional<QPointF> point);
    // Closes the editor (the host's clearFirstResponder does it by taking
    // the keyboard focus away from it).
    void endEditing();
    // A keystroke's new text from the in-place editor.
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
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void contentChanged(bool relaidOut);
    void relayout();
    const TextBlockPainter::Layout& blockLayout() const;
    QPointF shownOffset() const { return m_dragOffset + m_springOffset; }
    bool hits(QPointF widgetPoint) const;
    void ensureCache();
    void nativeGesture(QNativeGestureEvent* event);
    void touchPinch(QPinchGesture* pinch);
    void endWheelPinch();
    void showEditor(std::optional<QPointF> clickLocation);
    void placeEditor();
    void closeEditor();

    TextBlock m_block;
    bool m_isEditable = false;
    QPointF m_dragOffset;
    double m_currentScale = 1.0;
    bool m_isFocused = false;
    double m_editorHeight = 40.0;
    std::optional<QPointF> m_clickLocation;

    // The block laid out once per text, style and container width.
    mutable std::optional<TextBlockPainter::Layout> m_layout;
    // The block at rest rendered once, then only moved (or scaled for the
    // duration of a pinch).
    QImage m_cache;
    QRectF m_cacheRect; // container coordinates of the image
    bool m_cacheValid = false;
    QPainterPath m_containerClip;
    bool m_focusRing = false; // focus came from the keyboard

    // Gestures in progress.
    std::optional<QPointF> m_pressGlobal;
    bool m_dragging = false;
    bool m_nativePinch = false;
    double m_nativeMagnification = 1.0;
    double m_wheelMagnification = 1.0;
    QTimer m_wheelEnd;
    QPointF m_springOffset;
    SpringAnimation* m_spring = nullptr;

    InPlaceTextEditor* m_editor = nullptr;
};

} // namespace fw
