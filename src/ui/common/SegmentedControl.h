#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

namespace fw {

// A row of segments of which at most one is selected: one checkable push
// button per label, side by side. A selection may be "none" (index -1).
//
// Keyboard: every segment is a tab stop; Space picks the focused one, Left and
// Right pick the neighbour (focus follows). Screen readers see a group named
// `title`, each segment named by its label, checkable and pressable.
// Object names: the control's is given by the caller; segments are
// "<controlName>Segment<index>" (follow the control's name).
class SegmentedControl : public QWidget {
    Q_OBJECT
public:
    SegmentedControl(const QString& title, const QStringList& labels, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    // Shows the title as a text before the segments (hidden by default).
    void setTitleShown(bool shown);
    QLabel* titleLabel() const { return m_titleLabel; }
    int count() const { return int(m_segments.size()); }
    // -1 when no segment is selected.
    int currentIndex() const { return m_current; }
    // Shows the given segment as selected (-1 or out of range: none). Emits nothing.
    void setCurrentIndex(int index);
    QPushButton* segment(int index) const;

signals:
    // The user picked a segment (click, Space, arrow keys), also the one
    // already selected. The selection shows it already.
    void activated(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pick(int index);
    void nameSegments();

    QString m_title;
    QLabel* m_titleLabel = nullptr;
    std::vector<QPushButton*> m_segments;
    int m_current = -1;
};

} // namespace fw
