/*
 * Shows one centred label, owned through Qt's parent chain, and keeps the model context by
 * reference without taking ownership of it.
 */
#include "library/AssetLibraryView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fw {

AssetLibraryView::AssetLibraryView(ModelContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("assetLibraryView"));
    setAccessibleName(QStringLiteral("Assets"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Assets"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace fw
