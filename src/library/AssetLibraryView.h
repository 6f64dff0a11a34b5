#pragma once

#include <QWidget>

namespace fw {

class ModelContext;

// The Assets screen of the detail column.
class AssetLibraryView final : public QWidget {
    Q_OBJECT
public:
    explicit AssetLibraryView(ModelContext& context, QWidget* parent = nullptr);

private:
    ModelContext& m_context;
};

} // namespace fw
