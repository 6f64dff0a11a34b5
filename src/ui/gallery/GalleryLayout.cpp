/*
 * Turns groups and a width into rectangles by one downward pass in which y marks the next free
 * line. Columns are settled first, then each group adds a header and its rows. Items go into one
 * flat list, and a section records where its run starts.
 */
#include "ui/gallery/GalleryLayout.h"

#include "core/model/Slideshow.h"
#include "ui/gallery/SlideshowCard.h"

#include <algorithm>

namespace fw {

GalleryLayout GalleryLayout::compute(const std::vector<BatchGroup>& groups, int width, int headerHeight)
{
    GalleryLayout layout;
    const int available = std::max(columnMinimum, width - 2 * padding);
    // Each column but the last brings a gap, hence the added spacing. Width 1000 leaves 952, so
    // 976 / 224 gives 4 columns of 220; width 400 leaves 352, one column capped at 300, with
    // gridLeft 24 + 52 / 2 = 50.
    layout.columns = std::max(1, (available + columnSpacing) / (columnMinimum + columnSpacing));
    layout.columnWidth =
        std::min(columnMaximum, (available - (layout.columns - 1) * columnSpacing) / layout.columns);
    const int gridWidth = layout.columns * layout.columnWidth + (layout.columns - 1) * columnSpacing;
    const int gridLeft = padding + (available - gridWidth) / 2;

    int y = padding;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (g > 0)
            y += sectionSpacing;
        Section section{QRect(padding, y, available, headerHeight), layout.items.size(), groups[g].value.size()};
        y += headerHeight + headerSpacing;
        const auto& members = groups[g].value;
        for (std::size_t first = 0; first < members.size(); first += std::size_t(layout.columns)) {
            const std::size_t end = std::min(members.size(), first + std::size_t(layout.columns));
            int rowHeight = 0;
            // The row's height must be known before its cards can be centred, so the row is walked
            // twice.
            for (std::size_t i = first; i < end; ++i)
                rowHeight = std::max(rowHeight, SlideshowCard::heightForWidth(layout.columnWidth,
                                                                             members[i]->effectiveAspectRatio()));
            for (std::size_t i = first; i < end; ++i) {
                const int h = SlideshowCard::heightForWidth(layout.columnWidth, members[i]->effectiveAspectRatio());
                const int x = gridLeft + int(i - first) * (layout.columnWidth + columnSpacing);
                layout.items.push_back({g, i, QRect(x, y + (rowHeight - h) / 2, layout.columnWidth, h)});
            }
            y += rowHeight;
            if (end < members.size())
                y += rowSpacing;
        }
        layout.sections.push_back(section);
    }
    layout.height = y + padding;
    return layout;
}

} // namespace fw
