#pragma once

#include "ui/gallery/BatchGroup.h"

#include <QRect>
#include <vector>

namespace fw {

// Where every section header and card of the gallery goes, in content
// coordinates, for one width: sections 32 apart inside 24 of padding, each a
// header with 8 below it over an adaptive grid (columns 200 to 300 wide, 24
// apart, centred; rows 24 apart, as tall as their tallest card, cards
// centred in them). Cheap enough to redo on every change: no widget is made.
struct GalleryLayout {
    static constexpr int padding = 24;
    static constexpr int sectionSpacing = 32;
    static constexpr int headerSpacing = 8;
    static constexpr int columnMinimum = 200;
    static constexpr int columnMaximum = 300;
    static constexpr int columnSpacing = 24;
    static constexpr int rowSpacing = 24;

    struct Item {
        std::size_t group;
        std::size_t index; // within the group
        QRect rect;
    };
    struct Section {
        QRect header;
        std::size_t firstItem;
        std::size_t itemCount;
    };

    std::vector<Section> sections;
    std::vector<Item> items; // section by section, in group order
    int columns = 1;
    int columnWidth = columnMinimum;
    int height = 2 * padding;

    static GalleryLayout compute(const std::vector<BatchGroup>& groups, int width, int headerHeight);
};

} // namespace fw
