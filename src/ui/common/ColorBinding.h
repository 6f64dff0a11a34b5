#pragma once

#include <QColor>
#include <QObject>

namespace fw {

// A colour owned by a host view and shared with the panels it shows (the
// editor sheet's box colour, the generator page's box colour): the host keeps
// the object alive for as long as its panels; panels read value(), write with
// setValue() and follow changed(). Main thread only.
class ColorBinding final : public QObject {
    Q_OBJECT
public:
    explicit ColorBinding(const QColor& initial = QColor(Qt::white), QObject* parent = nullptr)
        : QObject(parent), m_value(initial)
    {
    }

    QColor value() const { return m_value; }
    // Stores the colour; emits changed() only when it differs from the value
    // held (StylePickerRows::sameColor), so setting the same colour is silent.
    void setValue(const QColor& color);

signals:
    void changed(const QColor& value);

private:
    QColor m_value;
};

} // namespace fw
