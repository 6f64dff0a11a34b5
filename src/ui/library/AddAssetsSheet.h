#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace fw {

class AssetGridModel;
class AssetGridView;
class CollectionDetailView;
class EmptyStateView;

// The "Add Assets" sheet of a collection: tiles of every asset not in the
// collection, ticked and unticked by a click, with "Cancel" and "Add". The
// ticks belong to the detail view; the sheet shows them and follows the
// store while it is open. Window-modal over the detail's window.
class AddAssetsSheet final : public QDialog {
    Q_OBJECT
public:
    explicit AddAssetsSheet(CollectionDetailView& detail);

    QLabel* titleLabel() const { return m_title; }
    AssetGridView* grid() const { return m_grid; }
    AssetGridModel* gridModel() const { return m_model; }
    EmptyStateView* noAvailableAssetsView() const { return m_empty; }
    bool showsNoAvailableAssets() const;
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* addButton() const { return m_add; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    CollectionDetailView& m_detail;
    QLabel* m_title = nullptr;
    QStackedWidget* m_stack = nullptr;
    EmptyStateView* m_empty = nullptr;
    AssetGridView* m_grid = nullptr;
    AssetGridModel* m_model = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace fw
