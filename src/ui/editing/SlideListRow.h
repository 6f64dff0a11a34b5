#pragma once

#include "core/model/AspectRatio.h"

#include <QAbstractButton>
#include <memory>

namespace fw {

class Slide;
class SlidePicture;
class SpringAnimation;

// One thumbnail of the editor's slide list: the slide 120 points wide at
// the slideshow's ratio; when selected, a blue outline of 3, a soft shadow
// of 4 and a scale of 1.02, sprung in and out. A button, so a click, Space
// or an accessible press selects it.
class SlideListRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int thumbnailWidth = 120;

    SlideListRow(std::shared_ptr<Slide> slide, AspectRatio ratio, int index, QWidget* parent = nullptr);

    const std::shared_ptr<Slide>& slide() const { return m_slide; }
    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = true);
    // 0 unselected .. 1 selected, following the spring.
    double selection() const;
    QRectF thumbnailRect() const;
    SlidePicture* picture() const { return m_picture; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<Slide> m_slide;
    AspectRatio m_ratio;
    int m_index;
    bool m_selected = false;
    SlidePicture* m_picture = nullptr;
    SpringAnimation* m_spring = nullptr;
};

} // namespace fw
