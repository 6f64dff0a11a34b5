#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace fw {

// The header of one gallery section: the batch name, its count + " items",
// and the "Export Batch" and red icon-only "Delete" buttons.
class BatchHeader final : public QWidget {
    Q_OBJECT
public:
    explicit BatchHeader(const QString& name, QWidget* parent = nullptr);

    QString name() const { return m_name; }
    void setCount(int count);
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* countLabel() const { return m_countLabel; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* deleteButton() const { return m_delete; }
    // Every header has the same height.
    static int headerHeight();

signals:
    void exportRequested(const QString& name);
    void deleteRequested(const QString& name);

private:
    QString m_name;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace fw
