/*
 * Shows the slideshows of a live query as a scrolling list that keeps widgets only near the
 * screen. A change in the query queues one regroup(), which renews m_groups and calls relayout()
 * to renew m_layout; updateVisible() then makes, moves and retires cards and headers to fit the
 * scroll offset. Scrolling runs only that last step. m_layout refers to m_groups by index, so the
 * two must be renewed together. Keyboard moves are worked out on the layout rather than on
 * widgets, because the target may not have been built yet.
 */
#include "ui/gallery/GalleryView.h"

#include "core/model/ModelContext.h"
#include "core/model/Slideshow.h"
#include "ui/common/EmptyStateView.h"
#include "ui/common/ExportPanel.h"
#include "ui/common/LoadedImageView.h"
#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/editing/SlideshowDetailView.h"
#include "ui/gallery/BatchHeader.h"
#include "ui/gallery/SlideshowCard.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_set>

namespace fw {

namespace {

// Black at half opacity over the whole gallery, with a large spinner and
// "Exporting..." while a batch export runs.
class ExportingVeil final : public QWidget {
public:
    // The spinner is a bare widget drawn from eventFilter(), which saves a subclass. The timer
    // moves it through 12 steps of 83 ms, about one cycle a second, and runs only while the veil
    // is shown.
    explicit ExportingVeil(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("exportingVeil"));
        setAccessibleName(QStringLiteral("Exporting..."));
        auto* layout = new QVBoxLayout(this);
        layout->setSpacing(16);
        layout->addStretch(1);
        m_spinner = new QWidget(this);
        m_spinner->setFixedSize(32, 32);
        m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_spinner->installEventFilter(this);
        layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
        auto* label = new QLabel(QStringLiteral("Exporting..."), this);
        label->setObjectName(QStringLiteral("exportingLabel"));
        label->setFont(Fonts::headline(label->font()));
        Palette::setTextColor(label, Qt::white);
        layout->addWidget(label, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        m_timer.setInterval(83);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            m_spinner->update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 128));
    }
    void showEvent(QShowEvent*) override { m_timer.start(); }
    void hideEvent(QHideEvent*) override { m_timer.stop(); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_spinner && event->type() == QEvent::Paint) {
            QPainter p(m_spinner);
            LoadedImageView::progressIndicator(p, QRectF(m_spinner->rect()).center(), 30, m_step);
            // Returning true ends the paint event here, so the spinner's own handler does not run.
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget* m_spinner = nullptr;
    QTimer m_timer;
    int m_step = 0;
};

// A widget counts as inside itself, and null is inside nothing, so the current focus widget can be
// passed unchecked.
bool isInside(const QWidget* widget, const QWidget* ancestor)
{
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

// Takes a card or header off the screen. Focus inside it is cleared first:
// hiding a focused widget would otherwise ask for the next one mid-update.
void retire(QWidget* widget)
{
    if (isInside(QApplication::focusWidget(), widget))
        QApplication::focusWidget()->clearFocus();
    widget->hide();
    // Deletion waits for the event loop, because the widget may still be handling the event that
    // led here. The caller must drop its map entry itself.
    widget->deleteLater();
}

} // namespace

GalleryView::GalleryView(ModelContext& context, QWidget* parent) : QAbstractScrollArea(parent), m_context(context)
{
    setObjectName(QStringLiteral("galleryView"));
    setAccessibleName(QStringLiteral("Gallery"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // A permanent scroll bar keeps the viewport's width independent of the content's height. If it
    // came and went, the column count could change with it and set off another layout.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setObjectName(QStringLiteral("galleryScrollBar"));
    verticalScrollBar()->setSingleStep(40);
    // paintEvent() fills the background itself.
    viewport()->setAutoFillBackground(false);

    // Newest first is the order BatchGroup::group() expects.
    m_slideshows = context.query<Slideshow>(sortBy(&Slideshow::createdAt, SortDirection::Descending), {}, this);
    connect(m_slideshows, &LiveQueryBase::changed, this, &GalleryView::scheduleRegroup);

    // The empty state and the veil are children of the gallery, not of its viewport, so cards made
    // later stay beneath them.
    m_emptyState = new EmptyStateView(QStringLiteral("No Slideshows"), QStringLiteral("photo.on.rectangle.angled"),
                                      QStringLiteral("Generate some magic on the left!"), this);
    m_emptyState->setObjectName(QStringLiteral("galleryEmptyState"));
    m_emptyState->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_veil = new ExportingVeil(this);
    m_veil->hide();
    // Qt delivers FocusIn before it emits focusChanged, so during a FocusIn event m_focusInside
    // still tells where the focus was before. eventFilter() depends on this to recognise an entry
    // from outside.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget*, QWidget* now) { m_focusInside = isInside(now, viewport()); });
    regroup();
}

GalleryView::~GalleryView()
{
    // Focus moves as the children go; this is no longer a gallery by then.
    disconnect(m_focusWatch);
}

std::vector<BatchGroup> GalleryView::groupedSlideshows()
{
    return BatchGroup::group(m_slideshows->results());
}

// Runs a pending regroup at once, so that keyboard and scroll code does not work on an outdated
// layout. The queued call still arrives later and merely regroups again.
const GalleryLayout& GalleryView::layoutNow()
{
    if (m_regroupScheduled)
        regroup();
    return m_layout;
}

// The pointer leads into m_groups and is valid only until the next regroup().
const BatchGroup* GalleryView::groupNamed(const QString& name) const
{
    for (const BatchGroup& group : m_groups)
        if (group.key == name)
            return &group;
    return nullptr;
}

void GalleryView::scheduleRegroup()
{
    // A generation inserts many records in one turn: regroup once after it.
    if (m_regroupScheduled)
        return;
    m_regroupScheduled = true;
    // Queuing also keeps m_groups unchanged while a caller is still walking one of its vectors.
    QMetaObject::invokeMethod(this, &GalleryView::regroup, Qt::QueuedConnection);
}

void GalleryView::regroup()
{
    // Cleared first, so a change that arrives during the work below queues another pass.
    m_regroupScheduled = false;
    m_groups = groupedSlideshows();

    // Cards and headers of what is gone go; the rest stay and redraw only
    // when what they show changed.
    std::unordered_set<const Slideshow*> present;
    for (const BatchGroup& group : m_groups)
        for (const auto& slideshow : group.value)
            present.insert(slideshow.get());
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (!present.count(it.key())) {
            retire(it.value());
            it = m_cards.erase(it);
        } else {
            it.value()->refresh();
            ++it;
        }
    }
    // Headers are matched by name alone: one stays as long as some group bears its name, even if
    // the slideshows in it are all different.
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        if (const BatchGroup* group = groupNamed(it.key())) {
            it.value()->setCount(int(group->value.size()));
            ++it;
        } else {
            retire(it.value());
            it = m_headers.erase(it);
        }
    }
    m_emptyState->setVisible(m_groups.empty());
    // A slideshow deleted elsewhere takes its open editor with it.
    if (m_editor && m_selectedSlideshow && m_selectedSlideshow->isDeleted())
        m_editor->reject();
    // Must come last, as it reads the new m_groups and places the widgets that were kept.
    relayout();
}

// The order matters. Setting the scroll bar's range can clamp its value, which calls
// scrollContentsBy() and so updateVisible() straight away; m_layout must be new by then. The whole
// viewport is repainted because the card shadows are drawn on it.
void GalleryView::relayout()
{
    m_layoutWidth = viewport()->width();
    m_layout = GalleryLayout::compute(m_groups, m_layoutWidth, BatchHeader::headerHeight());
    updateScrollBar();
    updateVisible();
    viewport()->update();
}

void GalleryView::updateScrollBar()
{
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    // The largest value is the content that does not fit: a height of 1500 with a page of 600
    // gives 900. Shorter content gives 0, so nothing scrolls.
    verticalScrollBar()->setRange(0, std::max(0, m_layout.height - page));
}

// Brings the widgets into line with the scroll offset. Between the build and keep bounds an
// existing widget is placed but a missing one is not made. It is safe to repeat, since a second
// call at the same offset finds its widgets in the maps.
void GalleryView::updateVisible()
{
    const int top = verticalScrollBar()->value();
    const int page = std::max(1, viewport()->height());
    // Built a little ahead of the screen; kept until well past it, so a
    // small scroll back and forth makes nothing anew.
    const QRect build(0, top - page / 2, viewport()->width(), page * 2);
    // With top 1000 and a page of 600, build covers 700 to 1900, half a page beyond each edge of
    // the screen, and keep covers -200 to 2800, two pages beyond.
    const QRect keep(0, top - page * 2, viewport()->width(), page * 5);

    std::unordered_set<const QWidget*> wanted;
    for (std::size_t s = 0; s < m_layout.sections.size(); ++s) {
        const GalleryLayout::Section& section = m_layout.sections[s];
        const int bottom = section.itemCount ? m_layout.items[section.firstItem + section.itemCount - 1].rect.bottom()
                                             : section.header.bottom();
        // A section wholly outside is skipped without looking at its items, which keeps long
        // galleries cheap to scroll.
        if (bottom < keep.top() || section.header.top() > keep.bottom())
            continue;
        const BatchGroup& group = m_groups[s];
        if (section.header.intersects(keep)) {
            BatchHeader* header = m_headers.value(group.key);
            if (!header && section.header.intersects(build))
                header = makeHeader(group.key);
            if (header) {
                header->setCount(int(group.value.size()));
                // The layout is in content coordinates; subtracting the scroll offset gives the
                // place in the viewport.
                header->setGeometry(section.header.translated(0, -top));
                wanted.insert(header);
            }
        }
        for (std::size_t i = section.firstItem; i < section.firstItem + section.itemCount; ++i) {
            const GalleryLayout::Item& item = m_layout.items[i];
            if (!item.rect.intersects(keep))
                continue;
            const auto& slideshow = group.value[item.index];
            SlideshowCard* card = m_cards.value(slideshow.get());
            if (!card && item.rect.intersects(build))
                card = makeCard(slideshow);
            if (card) {
                card->setBaseGeometry(item.rect.translated(0, -top));
                wanted.insert(card);
            }
        }
    }
    // What scrolled far away goes, unless it holds the keyboard focus.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        // Retiring the focused card would lose the user's place, and Tab and the arrows start from
        // it.
        if (!wanted.count(it.value()) && !it.value()->hasFocus()) {
            retire(it.value());
            it = m_cards.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_headers.begin(); it != m_headers.end();) {
        // In a header it is a button that has the focus, so the test looks inside the header.
        if (!wanted.count(it.value()) && !isInside(focusWidget(), it.value())) {
            retire(it.value());
            it = m_headers.erase(it);
        } else {
            ++it;
        }
    }
}

// Call this only when m_cards has no entry for the slideshow: insert() would replace the entry and
// leave the earlier card untracked on screen. The key is a bare pointer, while m_groups holds the
// shared one.
SlideshowCard* GalleryView::makeCard(const std::shared_ptr<Slideshow>& slideshow)
{
    auto* card = new SlideshowCard(slideshow, viewport());
    connect(card, &SlideshowCard::activated, this, &GalleryView::openSlideshow);
    connect(card, &SlideshowCard::deleteRequested, this, &GalleryView::deleteSlideshow);
    // The shadow lies on the viewport, outside the card, so a change of lift has to repaint that
    // area there.
    connect(card, &SlideshowCard::liftChanged, this,
            [this](SlideshowCard* lifted) { viewport()->update(lifted->shadowBounds()); });
    card->installEventFilter(this);
    m_cards.insert(slideshow.get(), card);
    // A child added to a parent that is already visible stays hidden until it is shown.
    card->show();
    return card;
}

// The handlers look the group up by name at the time of the click, because m_groups is rebuilt
// during a header's life and a captured group would go stale. If the name has no group by then,
// the click does nothing.
BatchHeader* GalleryView::makeHeader(const QString& name)
{
    auto* header = new BatchHeader(name, viewport());
    connect(header, &BatchHeader::exportRequested, this, [this](const QString& group) {
        if (const BatchGroup* found = groupNamed(group))
            exportBatch(found->value, group);
    });
    connect(header, &BatchHeader::deleteRequested, this, [this](const QString& group) {
        if (const BatchGroup* found = groupNamed(group))
            confirmDeleteBatch(group, found->value);
    });
    // The filter sits on the buttons, as they and not the header receive the focus.
    header->exportButton()->installEventFilter(this);
    header->deleteButton()->installEventFilter(this);
    m_headers.insert(name, header);
    header->show();
    return header;
}

// Shadows are painted by the viewport, which Qt draws before its children, so they fall beneath
// all cards, neighbours included.
void GalleryView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Palette::windowBackground());
    for (SlideshowCard* card : std::as_const(m_cards))
        if (card->isVisible() && card->shadowBounds().intersects(event->rect()))
            SlideshowCard::paintShadow(painter, card->baseGeometry(), card->lift());
}

void GalleryView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeOverlays();
    // Columns depend on the width alone; a change of height only alters the page and what is near
    // the screen.
    if (viewport()->width() != m_layoutWidth) {
        m_layoutWidth = viewport()->width();
        relayout();
    } else {
        updateScrollBar();
        updateVisible();
    }
}

void GalleryView::placeOverlays()
{
    m_emptyState->setGeometry(rect());
    m_veil->setGeometry(rect());
    m_emptyState->raise();
    // Raised last, so that the veil covers the empty state too.
    m_veil->raise();
}

void GalleryView::scrollContentsBy(int dx, int dy)
{
    // Scrolling the viewport moves its child widgets along with the pixels; updateVisible() then
    // sets exact places and fills in what came near.
    viewport()->scroll(dx, dy);
    updateVisible();
}

// Scrolls as little as needed, leaving some padding. For a rectangle from 700 to 949 with top 0
// and a page of 600, the choice is min(676, 373) = 373, which shows its bottom. For one from 700
// to 1499 it is min(676, 923) = 676, so something taller than the page shows its top.
void GalleryView::ensureContentVisible(const QRect& contentRect)
{
    QScrollBar* bar = verticalScrollBar();
    const int top = bar->value();
    const int page = viewport()->height();
    if (contentRect.top() < top)
        bar->setValue(contentRect.top() - GalleryLayout::padding);
    else if (contentRect.bottom() > top + page)
        bar->setValue(std::min(contentRect.top() - GalleryLayout::padding,
                               contentRect.bottom() - page + GalleryLayout::padding));
}

void GalleryView::scrollToSlideshow(const Slideshow* slideshow)
{
    layoutNow();
    for (const GalleryLayout::Item& item : m_layout.items)
        if (m_groups[item.group].value[item.index].get() == slideshow) {
            ensureContentVisible(item.rect);
            // If the offset did not change, the scroll bar sent no signal, so the widgets are
            // brought up to date here.
            updateVisible();
            return;
        }
}

bool GalleryView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* card = qobject_cast<SlideshowCard*>(watched);
        // Arrow keys can carry the keypad modifier, so it is ignored; with any other modifier the
        // key is left alone.
        if (card && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
                if (SlideshowCard* target = arrowTarget(card, key->key()))
                    target->setFocus(Qt::OtherFocusReason);
                // Consumed even without a target, so an arrow at the edge does not go on to scroll
                // the area.
                return true;
            default:
                break;
            }
        }
    }
    if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Tabbing in from outside lands on the first (or, backwards, the
        // last) stop on screen, not wherever the widget chain happens to be.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!m_focusInside && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
            m_focusInside = true;
            QWidget* entry = firstOnScreen(reason == Qt::TabFocusReason);
            if (entry && entry != widget) {
                // A focus change is still being delivered at this point, so the move to the entry
                // widget waits for the event loop.
                QMetaObject::invokeMethod(
                    entry, [entry, reason] { entry->setFocus(reason); }, Qt::QueuedConnection);
                return false;
            }
        }
        const QRect inViewport(widget->mapTo(viewport(), QPoint(0, 0)), widget->size());
        // mapTo() gives viewport coordinates; adding the scroll offset makes them content
        // coordinates, as ensureContentVisible() expects.
        ensureContentVisible(inViewport.translated(0, verticalScrollBar()->value()));
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

// Lists the Tab stops from the layout, whether or not their widgets exist. In a section, part 0 is
// the export button, part 1 the delete button and part 2 + i card i, so three cards give parts 0
// to 4.
std::vector<GalleryView::FocusSlot> GalleryView::focusOrder() const
{
    std::vector<FocusSlot> order;
    // The counts can differ inside regroup(), after m_groups is replaced and before relayout().
    if (m_layout.sections.size() != m_groups.size())
        return order;
    for (std::size_t s = 0; s < m_layout.sections.size(); ++s)
        for (std::size_t part = 0; part < 2 + m_layout.sections[s].itemCount; ++part)
            order.push_back({s, part});
    return order;
}

QRect GalleryView::slotRect(const FocusSlot& slot) const
{
    const GalleryLayout::Section& section = m_layout.sections[slot.section];
    return slot.part < 2 ? section.header : m_layout.items[section.firstItem + slot.part - 2].rect;
}

// Without build it only looks, and gives null for a stop that has no widget; with build it makes
// the missing card or header.
QWidget* GalleryView::slotWidget(const FocusSlot& slot, bool build)
{
    const BatchGroup& group = m_groups[slot.section];
    if (slot.part < 2) {
        BatchHeader* header = m_headers.value(group.key);
        if (!header && build)
            header = makeHeader(group.key);
        if (!header)
            return nullptr;
        return slot.part == 0 ? static_cast<QWidget*>(header->exportButton()) : header->deleteButton();
    }
    const auto& slideshow = group.value[slot.part - 2];
    SlideshowCard* card = m_cards.value(slideshow.get());
    return card || !build ? card : makeCard(slideshow);
}

QWidget* GalleryView::focusNeighbour(QWidget* current, bool next)
{
    const std::vector<FocusSlot> order = focusOrder();
    int at = -1;
    // Searched without building, or a single Tab press could create every card before the current
    // one.
    for (std::size_t i = 0; i < order.size() && at < 0; ++i)
        if (slotWidget(order[i], false) == current)
            at = int(i);
    if (at < 0)
        return nullptr;
    const int target = at + (next ? 1 : -1);
    if (target < 0 || target >= int(order.size()))
        return nullptr;
    const FocusSlot& slot = order[std::size_t(target)];
    // Scrolling first lets updateVisible() build and place the target. The current widget survives
    // this because it has the focus.
    ensureContentVisible(slotRect(slot));
    updateVisible();
    return slotWidget(slot, true);
}

QWidget* GalleryView::firstOnScreen(bool fromTop)
{
    const QRect visible(0, verticalScrollBar()->value(), viewport()->width(), viewport()->height());
    std::vector<FocusSlot> order = focusOrder();
    // Reversing also swaps the parts of a section, so going backwards meets its cards first, then
    // delete, then export.
    if (!fromTop)
        std::reverse(order.begin(), order.end());
    for (const FocusSlot& slot : order)
        if (slotRect(slot).intersects(visible))
            return slotWidget(slot, true);
    return nullptr;
}

// Finds the card an arrow key leads to, scrolls it into view and returns it; null means there is
// nowhere to go. Left, Right, Home and End step through the flat item list and so cross section
// borders, while Up and Down go by rows.
SlideshowCard* GalleryView::arrowTarget(const SlideshowCard* current, int key)
{
    layoutNow();
    const std::vector<GalleryLayout::Item>& items = m_layout.items;
    std::size_t at = items.size();
    for (std::size_t i = 0; i < items.size() && at == items.size(); ++i)
        if (m_cards.value(m_groups[items[i].group].value[items[i].index].get()) == current)
            at = i;
    if (at == items.size())
        return nullptr;

    // Rows across all sections, as [first, end) into the items.
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    std::size_t row = 0;
    // Each section starts a new row. With 3 columns, sections of 4 and 2 cards give [0, 3), [3, 4)
    // and [4, 6).
    for (const GalleryLayout::Section& section : m_layout.sections)
        for (std::size_t first = 0; first < section.itemCount; first += std::size_t(m_layout.columns)) {
            const std::size_t begin = section.firstItem + first;
            const std::size_t end = section.firstItem + std::min(section.itemCount, first + std::size_t(m_layout.columns));
            if (at >= begin && at < end)
                row = rows.size();
            rows.emplace_back(begin, end);
        }
    // Above or below: the card in that row at the nearest column.
    const auto inRow = [&](std::size_t r) {
        // A shorter row is clamped to its last card: in the rows above, Down from item 2 gives
        // min(3 + 2, 4 - 1) = 3, and Down from there gives min(4 + 0, 5) = 4.
        return std::min(rows[r].first + (at - rows[row].first), rows[r].second - 1);
    };

    std::size_t target = at;
    switch (key) {
    case Qt::Key_Left:
        if (at == 0)
            return nullptr;
        target = at - 1;
        break;
    case Qt::Key_Right:
        target = at + 1;
        break;
    case Qt::Key_Up:
        if (row == 0)
            return nullptr;
        target = inRow(row - 1);
        break;
    case Qt::Key_Down:
        if (row + 1 >= rows.size())
            return nullptr;
        target = inRow(row + 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = items.size() - 1;
        break;
    default:
        return nullptr;
    }
    // Catches Right on the last card.
    if (target >= items.size())
        return nullptr;
    const GalleryLayout::Item& item = items[target];
    ensureContentVisible(item.rect);
    updateVisible();
    // Parts from 2 up are always cards, which makes the cast valid.
    return static_cast<SlideshowCard*>(slotWidget({item.group, 2 + item.index}, true));
}

// QWidget passes Tab up through the parents, so presses on cards and header buttons arrive here.
// Inside the viewport the order comes from the layout, since Qt's focus chain follows the order in
// which widgets were made, and that depends on scrolling.
bool GalleryView::focusNextPrevChild(bool next)
{
    layoutNow();
    QWidget* current = focusWidget();
    if (!isInside(current, viewport()))
        return QAbstractScrollArea::focusNextPrevChild(next);
    if (QWidget* neighbour = focusNeighbour(current, next)) {
        neighbour->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Past either end: on to the first widget outside the gallery.
    for (QWidget* w = next ? current->nextInFocusChain() : current->previousInFocusChain(); w && w != current;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // Testing against the gallery itself, not its viewport, also passes over the overlays and
        // the scroll bar.
        if (!isInside(w, this) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window()) && w->isEnabled()) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // With nothing to go to outside, the key is still used up and the focus stays.
    return true;
}

void GalleryView::openSlideshow(const std::shared_ptr<Slideshow>& slideshow)
{
    // One editor at a time: a second activation is ignored while one is open.
    if (m_editor || !slideshow)
        return;
    m_selectedSlideshow = slideshow;
    m_editor = new SlideshowDetailView(m_context, slideshow, this);
    // open() returns at once, so the cleanup belongs to the finished signal, however the dialog
    // ends.
    connect(m_editor, &QDialog::finished, this, [this] {
        m_selectedSlideshow.reset();
        if (m_editor)
            m_editor->deleteLater();
        m_editor = nullptr;
    });
    m_editor->open();
    emit editorOpened(m_editor);
}

// The card is not touched here; it goes in the regroup that follows the query's change.
void GalleryView::deleteSlideshow(const std::shared_ptr<Slideshow>& slideshow)
{
    if (slideshow && slideshow->isInserted())
        m_context.remove(slideshow);
}

void GalleryView::confirmDeleteBatch(const QString& name, const std::vector<std::shared_ptr<Slideshow>>& slideshows)
{
    if (m_deleteAlert)
        return;
    // A copy, because the argument leads into m_groups and a regroup may replace that while the
    // alert is open. Slideshows that join the batch meanwhile are not deleted.
    m_batchToDelete = BatchGroup{name, slideshows};
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("deleteBatchAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(QStringLiteral("Delete Batch?"));
    alert->setText(QStringLiteral("Delete Batch?"));
    // The count is filled in before the name, so a name that itself contains "%1" is left as it
    // is.
    alert->setInformativeText(QStringLiteral("Are you sure you want to delete all %1 slideshows in '%2'? This action "
                                             "cannot be undone.")
                                  .arg(slideshows.size())
                                  .arg(name));
    alert->setAccessibleName(QStringLiteral("Delete Batch?"));
    QPushButton* destroy = alert->addButton(QStringLiteral("Delete ") + name, QMessageBox::DestructiveRole);
    destroy->setObjectName(QStringLiteral("confirmDeleteBatchButton"));
    destroy->setAccessibleName(destroy->text());
    QPushButton* cancel = alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDeleteBatchButton"));
    cancel->setAccessibleName(cancel->text());
    // Return and Escape both lead to Cancel, so deleting takes a deliberate choice.
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    connect(alert, &QMessageBox::buttonClicked, this, [this, destroy](QAbstractButton* clicked) {
        if (clicked == destroy && m_batchToDelete)
            deleteBatch(m_batchToDelete->value);
    });
    connect(alert, &QDialog::finished, this, [this] { m_deleteAlert = nullptr; });
    m_deleteAlert = alert;
    alert->open();
}

void GalleryView::deleteBatch(const std::vector<std::shared_ptr<Slideshow>>& slideshows)
{
    for (const auto& slideshow : slideshows)
        deleteSlideshow(slideshow);
}

void GalleryView::exportBatch(const std::vector<std::shared_ptr<Slideshow>>& slideshows, const QString& name)
{
    // The callback may come after the gallery is gone; the QPointer is null by then and the call
    // is dropped.
    QPointer<GalleryView> self(this);
    ExportPanel::exportBatch(slideshows, name, this, [self](bool exporting) {
        if (self)
            self->setExporting(exporting);
    });
}

void GalleryView::setExporting(bool exporting)
{
    m_isExporting = exporting;
    m_veil->setVisible(exporting);
    if (exporting)
        m_veil->raise();
}

} // namespace fw
