#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace fw {

// The centred "Cancel" / "Save" pair at the foot of a small naming sheet.
// Cancel rejects the sheet; Save is the default button, so Return presses it.
// What Save does is the caller's to connect.
struct SheetButtons {
    QPushButton* cancel = nullptr;
    QPushButton* save = nullptr;

    static SheetButtons addTo(QDialog* sheet, QBoxLayout* layout, const QString& cancelObjectName,
                              const QString& saveObjectName);
};

} // namespace fw
