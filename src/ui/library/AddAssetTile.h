#pragma once

#include <QAbstractButton>

namespace fw {

// The dashed tile at the end of the asset grid that opens the file dialog:
// a 150-point square outlined with a dashed rounded rectangle around a plus.
// Sits in its grid cell; only the square answers the pointer.
class AddAssetTile final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 150;
    static constexpr qreal cornerRadius = 12;

    explicit AddAssetTile(int topInset, QWidget* parent = nullptr);

    QRect squareRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_topInset;
    bool m_keyboardFocus = false;
};

} // namespace fw
