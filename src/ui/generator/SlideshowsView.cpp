#include "ui/generator/SlideshowsView.h"

#include <QLabel>
#include <QVBoxLayout>

namespace fw {

SlideshowsView::SlideshowsView(ModelContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("slideshowsView"));
    setAccessibleName(QStringLiteral("Slideshows"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Slideshows"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
}

} // namespace fw
