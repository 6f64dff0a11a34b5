#pragma once

#include <QWidget>

namespace fw {

// A one-point horizontal divider in Palette::divider(): white at 10 % on a
// dark palette, the separator colour on a light one.
class Divider final : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {1, 1}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace fw
