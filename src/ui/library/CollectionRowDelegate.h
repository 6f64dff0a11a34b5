#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace fw {

// One row of the collections list: a blue folder, the name, and at the far
// end the number of assets in the secondary colour.
class CollectionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CollectionRowDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPixmap m_folder;         // blue
    QPixmap m_selectedFolder; // in the selection's text colour
};

} // namespace fw
