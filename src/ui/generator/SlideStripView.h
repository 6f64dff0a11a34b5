#pragma once

#include "core/generation/SlideContentJSON.h"
#include "core/model/AspectRatio.h"
#include "core/rendering/SlideContent.h"

#include <QAbstractButton>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

class QScrollArea;

namespace fw {

class Asset;
class LiveSlideThumbnail;
class SpringAnimation;

// Entry position to the asset previewing it.
using PreviewAssetMapping = std::map<int, std::shared_ptr<Asset>>;

// One row of the strip: the entry's live thumbnail, outlined in blue, lifted
// by a shadow and scaled by 1.02 while it is the current row (springing in
// and out). A button, so a click, Space or a screen reader's press selects it.
class StripRow final : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int thumbnailHeight = 120;
    static constexpr int margin = 8; // room for the outline, the shadow and the scale

    StripRow(int index, QWidget* parent);

    int index() const { return m_index; }
    LiveSlideThumbnail* thumbnail() const { return m_thumbnail; }
    void setValues(const SlideContent& content, std::shared_ptr<Asset> asset, AspectRatio ratio);
    // 0 (plain) to 1 (current): outline width 3, shadow radius 4, scale 1.02.
    double emphasis() const { return m_emphasis; }
    void setCurrent(bool current, bool animated);
    QSize sizeHint() const override;

signals:
    void neighbourRequested(int index, int step); // arrow keys: step -1 or +1

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEmphasis(double emphasis);
    QRectF thumbnailRect(double emphasis) const;

    int m_index;
    LiveSlideThumbnail* m_thumbnail;
    AspectRatio m_ratio = AspectRatio::tiktok;
    double m_emphasis = 0;
    bool m_current = false;
    SpringAnimation* m_animation;
};

// The generator's left pane: the header "Slides" over a scrolling column of
// one row per parsed entry. Only the rows on screen (and a few around them)
// exist as widgets, so a long text builds and decodes only what is seen.
class SlideStripView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowSpacing = 16;
    static constexpr int padding = 12;

    explicit SlideStripView(QWidget* parent = nullptr);

    // Every entry with the page's look and the preview mapping.
    void setEntries(const std::vector<SlideTextPair>& entries, const PreviewAssetMapping& mapping,
                    const SlideContent& look, AspectRatio ratio);
    void setCurrentIndex(int index);
    int currentIndex() const { return m_current; }
    int count() const { return int(m_entries.size()); }

    // The built row of an entry, or null while it is off screen.
    StripRow* row(int index) const;
    int builtRowCount() const { return int(m_rows.size()); }
    QScrollArea* scrollArea() const { return m_scroll; }
    // Where a row sits in the scrolling column.
    QRect rowGeometry(int index) const;

signals:
    // A row was clicked or pressed.
    void rowActivated(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutRows();
    void updateRow(StripRow* row);
    void focusRow(int index, int step);

    QScrollArea* m_scroll;
    QWidget* m_column;
    std::vector<SlideTextPair> m_entries;
    PreviewAssetMapping m_mapping;
    SlideContent m_look;
    AspectRatio m_ratio = AspectRatio::tiktok;
    int m_current = 0;
    std::map<int, StripRow*> m_rows;
};

} // namespace fw
