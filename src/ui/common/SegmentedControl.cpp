/*
 * Keeps a row of checkable buttons in step with m_current. Clicks and arrow keys both end in
 * pick(), which moves the selection and then emits activated(); setCurrentIndex() alone is silent
 * and suits changes made by code. No button group is used: setCurrentIndex() rewrites the checked
 * state of each button, which also allows none to be selected.
 */
#include "ui/common/SegmentedControl.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace fw {

SegmentedControl::SegmentedControl(const QString& title, const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_title(title)
{
    setAccessibleName(title);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_titleLabel = new QLabel(title, this);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setObjectName(QStringLiteral("segmentedControlTitle"));
    m_titleLabel->setContentsMargins(0, 0, 8, 0);
    m_titleLabel->hide();
    layout->addWidget(m_titleLabel);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels[i], this);
        button->setCheckable(true);
        // Inside a dialog a push button is auto-default unless told otherwise, and Return could
        // then press a segment.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(labels[i]);
        // Ignoring the width hint and giving each segment the same stretch shares the row evenly,
        // whatever the label lengths.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        // The floor is half the label's text width, so a label 60 pixels wide lets its segment
        // shrink to 30.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(labels[i]) / 2);
        button->installEventFilter(this);
        // A click on the selected segment must not unselect it: pick() sets it again.
        connect(button, &QPushButton::clicked, this, [this, i] { pick(i); });
        layout->addWidget(button, 1);
        m_segments.push_back(button);
    }
    nameSegments();
    // Callers usually name the control after construction, so the segments are renamed whenever
    // that name changes.
    connect(this, &QObject::objectNameChanged, this, &SegmentedControl::nameSegments);
}

void SegmentedControl::setCurrentIndex(int index)
{
    // With three segments, index 3 becomes -1 and the loop below unchecks them all.
    if (index < 0 || index >= count())
        index = -1;
    m_current = index;
    for (int i = 0; i < count(); ++i)
        m_segments[size_t(i)]->setChecked(i == index);
}

void SegmentedControl::setTitleShown(bool shown)
{
    m_titleLabel->setVisible(shown);
}

QPushButton* SegmentedControl::segment(int index) const
{
    return index >= 0 && index < count() ? m_segments[size_t(index)] : nullptr;
}

void SegmentedControl::pick(int index)
{
    // The selection moves first, so a slot on activated() already reads the new currentIndex().
    setCurrentIndex(index);
    emit activated(index);
}

bool SegmentedControl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int step = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
        if (step != 0 && key->modifiers() == Qt::NoModifier) {
            const auto it = std::find(m_segments.begin(), m_segments.end(), watched);
            if (it != m_segments.end()) {
                // The step counts from the segment that received the key, which need not be the
                // selected one.
                const int next = int(it - m_segments.begin()) + step;
                if (next >= 0 && next < count()) {
                    m_segments[size_t(next)]->setFocus(Qt::TabFocusReason);
                    pick(next);
                }
                // Plain arrows are consumed even at the ends, where there is no wrapping: Left on
                // segment 0 gives -1 and changes nothing.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SegmentedControl::nameSegments()
{
    // A control named "mode" gets "modeSegment0", "modeSegment1" and so on.
    const QString base = objectName().isEmpty() ? QStringLiteral("segmentedControl") : objectName();
    for (int i = 0; i < count(); ++i)
        m_segments[size_t(i)]->setObjectName(base + QStringLiteral("Segment") + QString::number(i));
}

} // namespace fw
