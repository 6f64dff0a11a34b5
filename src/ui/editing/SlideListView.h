#pragma once

#include "core/model/AspectRatio.h"

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace fw {

class Slide;
class SlideListRow;

// The editor's left pane: the "Slides" header over a scrolling column of
// slide thumbnails in the order given (the editor passes ascending order).
class SlideListView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 150;
    static constexpr int maximumWidth = 200;

    explicit SlideListView(QWidget* parent = nullptr);

    void setSlides(const std::vector<std::shared_ptr<Slide>>& slides, AspectRatio ratio);
    // Moves the selection outline; -1 selects nothing.
    void setSelectedIndex(int index, bool animated = true);
    const std::vector<SlideListRow*>& rows() const { return m_rows; }
    QLabel* header() const { return m_header; }

signals:
    void slideClicked(int index, const std::shared_ptr<fw::Slide>& slide);

private:
    QLabel* m_header = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    std::vector<SlideListRow*> m_rows;
};

} // namespace fw
