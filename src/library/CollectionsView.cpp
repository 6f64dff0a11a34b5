/*
 * Fills the widget with a single centred label that Qt's parent chain deletes, and holds the model
 * context as a reference it does not own.
 */
#include "library/CollectionsView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fw {

CollectionsView::CollectionsView(ModelContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("collectionsView"));
    setAccessibleName(QStringLiteral("Collections"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Collections"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace fw
