/*
 * Shows slides as a vertical column of clickable rows and reports clicks to its owner. setSlides()
 * rebuilds the rows and setSelectedIndex() marks one of them. A click does not move the selection
 * by itself: it emits slideClicked() and leaves the choice to the owner. New rows start
 * unselected, so the selection has to be set again after a rebuild.
 */
#include "ui/editing/SlideListView.h"

#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/editing/SlideListRow.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace fw {

SlideListView::SlideListView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("slideList"));
    setAccessibleName(QStringLiteral("Slides"));
    setMinimumWidth(minimumPaneWidth);
    setMaximumWidth(maximumPaneWidth);
    Palette::fillBackground(this, Palette::controlBackground());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_header = new QLabel(QStringLiteral("Slides"), this);
    m_header->setObjectName(QStringLiteral("slideListHeader"));
    m_header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_header->setContentsMargins(12, 12, 12, 12);
    QFont caption = Fonts::caption(m_header->font());
    caption.setWeight(QFont::DemiBold);
    m_header->setFont(caption);
    Palette::setTextColor(m_header, Palette::secondaryLabel());
    layout->addWidget(m_header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("slideListScroll"));
    m_scroll->setFocusPolicy(Qt::NoFocus); // the rows are the stops
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column = new QWidget(m_scroll);
    m_column->setObjectName(QStringLiteral("slideListColumn"));
    m_column->setAutoFillBackground(false);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setSpacing(16 - 2 * 8); // rows carry 8 of room for their lift on each side
    m_columnLayout->setContentsMargins(4, 4, 4, 4);
    // The stretch stays last and takes the spare height, which keeps a short list at the top.
    m_columnLayout->addStretch(1);
    m_scroll->setWidget(m_column);
    layout->addWidget(m_scroll, 1);
}

void SlideListView::setSlides(const std::vector<std::shared_ptr<Slide>>& slides, AspectRatio ratio)
{
    // Deleting a row also takes it out of the layout, so the stretch alone remains and inserting
    // at i puts each new row before it.
    for (SlideListRow* row : m_rows)
        delete row;
    m_rows.clear();
    for (std::size_t i = 0; i < slides.size(); ++i) {
        auto* row = new SlideListRow(slides[i], ratio, int(i), m_column);
        connect(row, &QAbstractButton::clicked, this, [this, row] { emit slideClicked(row->index(), row->slide()); });
        m_columnLayout->insertWidget(int(i), row, 0, Qt::AlignHCenter);
        m_rows.push_back(row);
    }
}

// Visits each row so that the old selection is released too; an index outside the list, such as
// -1, clears it.
void SlideListView::setSelectedIndex(int index, bool animated)
{
    for (SlideListRow* row : m_rows)
        row->setSelected(row->index() == index, animated);
}

} // namespace fw
