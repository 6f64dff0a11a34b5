#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

namespace fw {

// A full-width action button drawn as a tinted label: a system symbol and a
// text, centred side by side, 8 points of padding above and below, on a
// rounded (radius 6, continuous corners) background of the tint at 20 %, text
// and symbol in the tint. It uses the font it inherits. A focused button shows
// a focus ring; Space (and Return/Enter while focused) presses it.
//
// setColors() replaces the two colours (e.g. labels that grey out while they
// have nothing to act on); setSpacing() sets the gap between symbol and text.
// The accessible name is the text.
class TintedActionLabel final : public QPushButton {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 6.0;
    static constexpr int verticalPadding = 8;
    static constexpr qreal backgroundOpacity = 0.2;

    TintedActionLabel(const QString& symbol, const QString& text, const QColor& tint, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QColor foreground() const { return m_foreground; }
    QColor background() const { return m_background; }
    void setColors(const QColor& foreground, const QColor& background);
    void setSpacing(int spacing);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_symbol;
    QColor m_foreground;
    QColor m_background;
    int m_spacing = 6;
};

} // namespace fw
