/*
 * Shows a scrolling column of slide thumbnails while holding widgets only for the rows near the
 * visible part. setEntries stores the data and runs layoutRows, which sizes the column, drops rows
 * that went out of range, builds missing ones and passes content to the rest through updateRow.
 * Scrolling and viewport resizes lead to the same layoutRows. A click or an arrow key leaves as
 * rowActivated; the strip does not change its own current index, so the owner has to answer with
 * setCurrentIndex. Each row turns being current into an emphasis value, driven by a spring, that
 * scales its thumbnail, outline and shadow.
 */
#include "ui/generator/SlideStripView.h"

#include "core/model/AspectRatio.h"
#include "core/model/Asset.h"
#include "ui/common/Fonts.h"
#include "ui/common/Palette.h"
#include "ui/common/SpringAnimation.h"
#include "ui/editing/LiveSlideThumbnail.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>
#include <cmath>

namespace fw {

namespace {

// Sizes at emphasis 1. A lifted thumbnail is 122.4 high, 1.2 beyond its plain edge on each side,
// so with the 4 pixel shadow it still fits inside the row's margin of 8.
constexpr double outlineWidth = 3.0;
constexpr double shadowRadius = 4.0;
constexpr double liftedScale = 1.02;

// The height is fixed and the width follows the ratio: 9 by 16 units would give 120 * 9 / 16 =
// 67.5. The result can be fractional, so row sizes round it up.
double thumbnailWidth(AspectRatio ratio)
{
    const QSizeF units = AspectRatios::units(ratio);
    return StripRow::thumbnailHeight * units.width() / units.height();
}

// Distance between the tops of two neighbouring thumbnails, 120 + 16 = 136. A row widget is also
// 136 high (120 plus two margins of 8), so neighbouring rows touch without overlapping.
int rowPitch()
{
    return StripRow::thumbnailHeight + SlideStripView::rowSpacing;
}

} // namespace

StripRow::StripRow(int index, QWidget* parent)
    : QAbstractButton(parent), m_index(index), m_animation(new SpringAnimation(this))
{
    setObjectName(QStringLiteral("slideStripRow%1").arg(index));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    // Starting values only: layoutRows calls updateRow on a new row in the same pass that builds
    // it.
    m_thumbnail = new LiveSlideThumbnail(QString(), QString(), nullptr, TextStyle::classic, AspectRatio::tiktok,
                                         Qt::black, {0.5, 0.5}, 1.0, {0.5, 0.8}, 1.0, this);
    // The thumbnail covers most of the row; without this it would receive the clicks meant for the
    // button.
    m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_thumbnail->setFocusPolicy(Qt::NoFocus);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this] { setEmphasis(m_animation->current()); });
}

void StripRow::setValues(const SlideContent& content, std::shared_ptr<Asset> asset, AspectRatio ratio)
{
    // The index counts from 0, the spoken number from 1. The slide text is filled in last, so a
    // percent marker typed by the user is not taken for a placeholder.
    const QString name = QStringLiteral("Slide %1: %2").arg(m_index + 1).arg(content.text);
    if (accessibleName() != name)
        setAccessibleName(name);
    if (ratio != m_ratio) {
        m_ratio = ratio;
        updateGeometry();
    }
    // Rows whose entry did not change keep their picture: a keystroke
    // repaints only the row it touches.
    const SlideContent& shown = m_thumbnail->content();
    // The style part is compared through the base class, the two texts on their own, and the asset
    // by pointer rather than by its content.
    const bool same = shown.text == content.text && shown.subtitle == content.subtitle &&
                      static_cast<const SlideStyle&>(shown) == static_cast<const SlideStyle&>(content) &&
                      m_thumbnail->asset() == asset && m_thumbnail->aspectRatio() == ratio;
    if (!same)
        m_thumbnail->setValues(content, std::move(asset), ratio);
    m_thumbnail->setGeometry(thumbnailRect(m_emphasis).toRect());
}

QSize StripRow::sizeHint() const
{
    return QSize(int(std::ceil(thumbnailWidth(m_ratio))) + 2 * margin, thumbnailHeight + 2 * margin);
}

// The early return lets layoutRows call this on each pass without restarting a running spring.
// Without animation the emphasis is also set directly, so the row is right at once.
void StripRow::setCurrent(bool current, bool animated)
{
    if (current == m_current)
        return;
    m_current = current;
    const double target = current ? 1.0 : 0.0;
    if (!animated) {
        m_animation->jumpTo(target);
        setEmphasis(target);
        return;
    }
    m_animation->animateTo(target);
}

// Grows around the row's centre, so the lift spreads evenly to all sides and the neighbours stay
// where they are.
QRectF StripRow::thumbnailRect(double emphasis) const
{
    const double scale = 1.0 + (liftedScale - 1.0) * emphasis;
    const QSizeF size(thumbnailWidth(m_ratio) * scale, thumbnailHeight * scale);
    const QPointF centre = QRectF(rect()).center();
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

// Outline and shadow are painted around the thumbnail's geometry, so moving the thumbnail must be
// followed by a repaint of the row.
void StripRow::setEmphasis(double emphasis)
{
    m_emphasis = emphasis;
    m_thumbnail->setGeometry(thumbnailRect(emphasis).toRect());
    update();
}

void StripRow::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    m_thumbnail->setGeometry(thumbnailRect(m_emphasis).toRect());
}

// A row does not know its neighbours, so Up and Down are handed to the strip. They must not reach
// QAbstractButton, which would move the focus by its own rules. Space does go there and presses
// the button.
void StripRow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        emit neighbourRequested(m_index, -1);
        return;
    case Qt::Key_Down:
        emit neighbourRequested(m_index, +1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        click();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void StripRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(m_thumbnail->geometry());
    // Skips plain rows and values at or below zero, which also keeps the division by reach away
    // from zero.
    if (m_emphasis > 0.001) {
        // A soft shadow: rings of falling opacity out to the radius.
        const double reach = shadowRadius * std::max(m_emphasis, 0.0);
        // Each ring is a filled shape, so the inner ones add to the outer ones and the shadow
        // darkens towards the thumbnail. At full emphasis the alphas are 4, 8, 12 and 16 from the
        // outside in.
        for (int i = int(std::ceil(reach)); i >= 1; --i) {
            QColor ring(0, 0, 0, int(84 * (1.0 - double(i) / (reach + 1)) / reach));
            painter.setPen(Qt::NoPen);
            painter.setBrush(ring);
            painter.drawRoundedRect(frame.adjusted(-i, -i, i, i), 8 + i, 8 + i);
        }
        // An emphasis above 1 may thicken the outline, but to no more than 4.5.
        const double width = outlineWidth * std::clamp(m_emphasis, 0.0, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 122, 255), width));
        // A pen is centred on its path; moving the path out by half the width puts the inner edge
        // of the outline on the thumbnail's edge.
        painter.drawRoundedRect(frame.adjusted(-width / 2, -width / 2, width / 2, width / 2), 8, 8);
    }
    // Focus and being current are separate states, so the focus frame is drawn whatever the
    // emphasis is.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5, Qt::DashLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }
}

SlideStripView::SlideStripView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("slideStripView"));
    setAccessibleName(QStringLiteral("Slides"));
    Palette::fillBackground(this, Palette::controlBackground());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(QStringLiteral("Slides"), this);
    header->setObjectName(QStringLiteral("slidesHeader"));
    QFont font = Fonts::caption(header->font());
    font.setWeight(QFont::DemiBold);
    header->setFont(font);
    Palette::setTextColor(header, Palette::secondaryLabel());
    header->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(header);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("slideStripScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // layoutRows sizes the column itself and places the rows by hand; the column has no layout.
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("slideStripColumn"));
    m_scroll->setWidget(m_column);
    // The rows take the focus themselves; a focused scroll area shows nothing.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_scroll, 1);

    // The width decides how rows are centred and the height decides which rows exist, so a resize
    // needs a new layout.
    m_scroll->viewport()->installEventFilter(this);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &SlideStripView::layoutRows);
}

bool SlideStripView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutRows();
    return QWidget::eventFilter(watched, event);
}

void SlideStripView::setEntries(const std::vector<SlideTextPair>& entries, const PreviewAssetMapping& mapping,
                                const SlideContent& look, AspectRatio ratio)
{
    m_entries = entries;
    m_mapping = mapping;
    m_look = look;
    m_ratio = ratio;
    layoutRows();
}

// Rows already built spring to their new state. An index outside the list is stored, marks no row
// and does not scroll.
void SlideStripView::setCurrentIndex(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    for (auto& [i, row] : m_rows)
        row->setCurrent(i == index, true);
    // The margin of 68 + 8 = 76 around the row's centre is more than half its height of 136, so
    // the whole row comes into view with 8 pixels to spare.
    if (index >= 0 && index < count())
        m_scroll->ensureVisible(m_column->width() / 2, rowGeometry(index).center().y(), 0,
                                rowPitch() / 2 + StripRow::margin);
}

// Computed from the index alone, so it also works for rows that are not built. Index 2 gives y =
// 12 + 2 * 136 - 8 = 276, which puts the thumbnail's top at 284.
QRect SlideStripView::rowGeometry(int index) const
{
    const int width = int(std::ceil(thumbnailWidth(m_ratio))) + 2 * StripRow::margin;
    const int x = std::max(0, (m_column->width() - width) / 2);
    const int y = padding + index * rowPitch() - StripRow::margin;
    return QRect(x, y, width, StripRow::thumbnailHeight + 2 * StripRow::margin);
}

StripRow* SlideStripView::row(int index) const
{
    const auto it = m_rows.find(index);
    return it == m_rows.end() ? nullptr : it->second;
}

// The row's index must be below count(), as there is no check here; layoutRows removes rows past
// the end first.
void SlideStripView::updateRow(StripRow* row)
{
    const SlideTextPair& entry = m_entries[std::size_t(row->index())];
    SlideContent content = m_look;
    content.text = entry.main;
    content.subtitle = entry.subtitle;
    const auto asset = m_mapping.find(row->index());
    row->setValues(content, asset == m_mapping.end() ? nullptr : asset->second, m_ratio);
    row->setGeometry(rowGeometry(row->index()));
}

void SlideStripView::layoutRows()
{
    const int n = count();
    const int viewportHeight = m_scroll->viewport()->height();
    // Three entries give 24 + 3 * 136 - 16 = 416, with no spacing after the last. This stays ahead
    // of the loops and of reading the scroll position: a shorter column can move the scroll bar,
    // which calls layoutRows again.
    m_column->resize(m_scroll->viewport()->width(), n > 0 ? 2 * padding + n * rowPitch() - rowSpacing : 0);

    // The rows on screen, and two either side so arrow keys find a neighbour.
    const int top = m_scroll->verticalScrollBar()->value();
    // With top 500 and a viewport 600 high, the range is 488 / 136 - 2 = 1 to 1088 / 136 + 2 = 10.
    // With no entries last is -1, so all rows are removed and none is built.
    const int first = std::max(0, (top - padding) / rowPitch() - 2);
    const int last = std::min(n - 1, (top + viewportHeight - padding) / rowPitch() + 2);
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        const bool keep = it->first >= first && it->first <= last;
        // A focused row survives being scrolled away, so the keyboard focus is not lost, but it
        // goes once its entry no longer exists.
        if (keep || (it->second->hasFocus() && it->first < n)) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_rows.erase(it);
    }
    bool built = false;
    for (int i = first; i <= last; ++i) {
        // The lookup adds a null slot for a missing index, and the reference writes the new row
        // into it.
        StripRow*& row = m_rows[i];
        if (!row) {
            row = new StripRow(i, m_column);
            // Set without animation, so the current row does not spring up again when it scrolls
            // back into view.
            row->setCurrent(i == m_current, false);
            connect(row, &QAbstractButton::clicked, this, [this, i] { emit rowActivated(i); });
            connect(row, &StripRow::neighbourRequested, this, &SlideStripView::focusRow);
            row->show();
            built = true;
        }
    }
    // Rows made later would otherwise join the end of the window's tab order,
    // after the whole settings panel: keep them where the strip stands.
    if (built) {
        // Qt orders only focusable widgets: start from the nearest tab stop
        // in front of the strip.
        QWidget* previous = previousInFocusChain();
        // Also steps over widgets inside the strip, and stops if the chain comes round to the
        // strip itself.
        while (previous && previous != this && (!(previous->focusPolicy() & Qt::TabFocus) || isAncestorOf(previous)))
            previous = previous->previousInFocusChain();
        if (previous == this)
            previous = nullptr;
        // The map is sorted by index, so relinking the whole chain also puts rows built above the
        // older ones in their place. Without a tab stop in front, the first row becomes the
        // anchor.
        for (auto& [i, row] : m_rows) {
            if (!previous) {
                previous = row;
                continue;
            }
            QWidget::setTabOrder(previous, row);
            previous = row;
        }
    }
    for (auto& [i, row] : m_rows) {
        updateRow(row);
        row->setCurrent(i == m_current, true);
    }
}

// Steps past either end are ignored, with no wrapping. The order matters: the owner selects first,
// then the target is scrolled into range and layoutRows builds it, so that row(next) can find it
// to focus.
void SlideStripView::focusRow(int index, int step)
{
    const int next = index + step;
    if (next < 0 || next >= count())
        return;
    emit rowActivated(next);
    m_scroll->ensureVisible(m_column->width() / 2, rowGeometry(next).center().y(), 0,
                            rowPitch() / 2 + StripRow::margin);
    layoutRows();
    if (StripRow* target = row(next))
        target->setFocus(Qt::TabFocusReason);
}

} // namespace fw
