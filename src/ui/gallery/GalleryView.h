#pragma once

#include "core/model/LiveQuery.h"
#include "ui/gallery/BatchGroup.h"
#include "ui/editing/SlideshowDetailView.h"
#include "ui/gallery/GalleryLayout.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

namespace fw {

class BatchHeader;
class EmptyStateView;
class ModelContext;
class SlideshowCard;
class Slideshow;

// The gallery: every slideshow of the store as a card, in sections by batch
// name ("Uncategorized" for none), the section with the newest slideshow
// first. A card opens the editor sheet; a header exports its batch or deletes
// it after the "Delete Batch?" alert; a card's context menu deletes it.
//
// Made with the store only (GalleryView(context)); it brings its own live
// query and starts with nothing selected, no export running and no alert.
// Only cards and headers on (or near) the screen exist as widgets, and each
// card keeps its drawn picture until what it shows changes, so a history of
// thousands opens and scrolls at once.
class GalleryView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GalleryView(ModelContext& context, QWidget* parent = nullptr);
    ~GalleryView() override;

    // The sections in display order, from the store as it is now.
    std::vector<BatchGroup> groupedSlideshows();

    void openSlideshow(const std::shared_ptr<Slideshow>& slideshow);
    void deleteSlideshow(const std::shared_ptr<Slideshow>& slideshow);
    // Shows the "Delete Batch?" alert for that group.
    void confirmDeleteBatch(const QString& name, const std::vector<std::shared_ptr<Slideshow>>& slideshows);
    // Deletes each slideshow (and by cascade its slides), in list order.
    void deleteBatch(const std::vector<std::shared_ptr<Slideshow>>& slideshows);
    // Asks for a destination and exports the group; the veil shows while it runs.
    void exportBatch(const std::vector<std::shared_ptr<Slideshow>>& slideshows, const QString& name);

    const std::shared_ptr<Slideshow>& selectedSlideshow() const { return m_selectedSlideshow; }
    bool isExporting() const { return m_isExporting; }
    void setExporting(bool exporting);
    bool showingDeleteBatchAlert() const { return m_deleteAlert != nullptr; }
    const std::optional<BatchGroup>& batchToDelete() const { return m_batchToDelete; }

    // The parts on screen, for tests and accessibility.
    QMessageBox* deleteBatchAlert() const { return m_deleteAlert; }
    SlideshowDetailView* editor() const { return m_editor; }
    EmptyStateView* emptyState() const { return m_emptyState; }
    QWidget* exportingVeil() const { return m_veil; }
    // The card or header as built now; null while off screen.
    SlideshowCard* cardFor(const Slideshow* slideshow) const { return m_cards.value(slideshow); }
    BatchHeader* headerFor(const QString& name) const { return m_headers.value(name); }
    int builtCardCount() const { return int(m_cards.size()); }
    const GalleryLayout& layoutNow();
    // Scrolls so the slideshow's card is on screen (and built).
    void scrollToSlideshow(const Slideshow* slideshow);

signals:
    // The editor sheet was opened on selectedSlideshow().
    void editorOpened(fw::SlideshowDetailView* editor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleRegroup();
    void regroup();
    void relayout();
    void updateVisible();
    void updateScrollBar();
    void placeOverlays();
    SlideshowCard* makeCard(const std::shared_ptr<Slideshow>& slideshow);
    BatchHeader* makeHeader(const QString& name);
    const BatchGroup* groupNamed(const QString& name) const;
    // Keyboard order: each section's export and delete buttons (parts 0
    // and 1), then its cards (part 2 + k).
    struct FocusSlot {
        std::size_t section;
        std::size_t part;
    };
    std::vector<FocusSlot> focusOrder() const;
    QRect slotRect(const FocusSlot& slot) const;
    // The slot's widget; with `build`, made when it is not there.
    QWidget* slotWidget(const FocusSlot& slot, bool build);
    // The widget after (or before) `current` in keyboard order, built and
    // scrolled to; null past either end.
    QWidget* focusNeighbour(QWidget* current, bool next);
    // The first (or last) stop whose place is on screen.
    QWidget* firstOnScreen(bool fromTop);
    void ensureContentVisible(const QRect& contentRect);
    // Arrow keys, Home and End on a card: the card they lead to, built and
    // scrolled to; null when the key is not one of them or leads nowhere.
    SlideshowCard* arrowTarget(const SlideshowCard* current, int key);

    ModelContext& m_context;
    LiveQuery<Slideshow>* m_slideshows = nullptr;
    std::vector<BatchGroup> m_groups;
    GalleryLayout m_layout;
    bool m_regroupScheduled = false;
    int m_layoutWidth = -1;
    bool m_focusInside = false;
    QMetaObject::Connection m_focusWatch;

    std::shared_ptr<Slideshow> m_selectedSlideshow;
    bool m_isExporting = false;
    std::optional<BatchGroup> m_batchToDelete;
    QPointer<QMessageBox> m_deleteAlert;
    QPointer<SlideshowDetailView> m_editor;

    QHash<const Slideshow*, SlideshowCard*> m_cards;
    QHash<QString, BatchHeader*> m_headers;
    EmptyStateView* m_emptyState = nullptr;
    QWidget* m_veil = nullptr;
};

} // namespace fw
