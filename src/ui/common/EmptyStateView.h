#pragma once

#include <QWidget>

class QLabel;

namespace fw {

// The centred "nothing here" message of a screen or pane: a large symbol, a
// title and an optional description, in the secondary colour. Takes any size.
class EmptyStateView final : public QWidget {
    Q_OBJECT
public:
    EmptyStateView(const QString& title, const QString& symbol, const QString& description = {},
                   QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    QString symbol() const { return m_symbol; }

private:
    QString m_symbol;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
};

} // namespace fw
