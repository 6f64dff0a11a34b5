/*
 * Adds a centred row with two buttons to a sheet's layout and hands both back so the caller can
 * connect Save. The sheet owns the buttons; the returned struct only points at them.
 */
#include "ui/common/SheetButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace fw {

SheetButtons SheetButtons::addTo(QDialog* sheet, QBoxLayout* layout, const QString& cancelObjectName,
                                 const QString& saveObjectName)
{
    SheetButtons made;
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    made.cancel = new QPushButton(QStringLiteral("Cancel"), sheet);
    made.cancel->setObjectName(cancelObjectName);
    made.cancel->setAccessibleName(QStringLiteral("Cancel"));
    // An auto-default button becomes the default while focused, which would take Return away from
    // Save.
    made.cancel->setAutoDefault(false);
    made.save = new QPushButton(QStringLiteral("Save"), sheet);
    made.save->setObjectName(saveObjectName);
    made.save->setAccessibleName(QStringLiteral("Save"));
    made.save->setDefault(true);
    // Equal stretches on both sides keep the pair centred.
    row->addStretch(1);
    row->addWidget(made.cancel);
    row->addWidget(made.save);
    row->addStretch(1);
    layout->addLayout(row);
    // Escape rejects through QDialog itself.
    QObject::connect(made.cancel, &QPushButton::clicked, sheet, &QDialog::reject);
    return made;
}

} // namespace fw
