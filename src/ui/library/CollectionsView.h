#pragma once

#include "core/model/LiveQuery.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QListView;
class QMenu;
class QSplitter;
class QToolButton;
class QVBoxLayout;

namespace fw {

class Collection;
class CollectionDetailView;
class CollectionListModel;
class EmptyStateView;
class ModelContext;
class NewCollectionDialog;

// The Collections screen of the detail column: the list of collections,
// newest first, beside the selected collection's detail ("Select a
// Collection" while none is selected). Creates collections from a typed name
// and deletes them from the list; their assets stay, without a collection.
class CollectionsView final : public QWidget {
    Q_OBJECT
public:
    explicit CollectionsView(ModelContext& context, QWidget* parent = nullptr);
    ~CollectionsView() override;

    std::shared_ptr<Collection> selectedCollection() const { return m_selectedCollection; }
    void setSelectedCollection(const std::shared_ptr<Collection>& collection);

    bool isCreatingCollection() const;
    QString newCollectionName() const { return m_newCollectionName; }
    // Opens the "New Collection" alert (window-modal, returns at once).
    void presentNewCollection();
    void createCollection();
    // Deletes the collections at these positions of the list.
    void deleteCollections(const QList<int>& positions);

    QListView* list() const { return m_list; }
    CollectionListModel* listModel() const { return m_model; }
    QToolButton* newCollectionButton() const { return m_newButton; }
    NewCollectionDialog* newCollectionDialog() const;
    // The detail pane's content: a CollectionDetailView or the placeholder.
    QWidget* detail() const { return m_detail; }
    // The context menu of the row under a list viewport point; null
    // elsewhere. The caller shows it (it deletes itself when closed).
    QMenu* contextMenuAt(const QPoint& viewportPoint);

private:
    void reload();
    void syncListSelection();
    void onListSelectionChanged();
    void showDetail();
    void deleteSelectedRows();

    ModelContext& m_context;
    LiveQuery<Collection>* m_collections = nullptr;
    QString m_newCollectionName;
    std::shared_ptr<Collection> m_selectedCollection;
    bool m_syncingSelection = false;

    QSplitter* m_splitter = nullptr;
    QListView* m_list = nullptr;
    CollectionListModel* m_model = nullptr;
    QToolButton* m_newButton = nullptr;
    QAction* m_deleteAction = nullptr;
    QPointer<NewCollectionDialog> m_newCollectionDialog;
    QWidget* m_detailPane = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_detail = nullptr;
};

} // namespace fw
