#pragma once

#include <QWidget>

namespace fw {

class ModelContext;

// The Collections screen of the detail column.
class CollectionsView final : public QWidget {
    Q_OBJECT
public:
    explicit CollectionsView(ModelContext& context, QWidget* parent = nullptr);

private:
    ModelContext& m_context;
};

} // namespace fw
