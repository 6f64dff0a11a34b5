#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace fw {

// A label of a system symbol followed by a text, both in the palette's window
// text colour (the primary label colour); in the caption font when `caption`
// is true, else in the inherited font.
// The accessible name is the text.
class SymbolLabel final : public QWidget {
    Q_OBJECT
public:
    SymbolLabel(const QString& text, const QString& symbol, bool caption, QWidget* parent = nullptr);

    QString text() const;
    QString symbol() const { return m_symbol; }
    QLabel* textLabel() const { return m_text; }
    QWidget* iconView() const { return m_icon; }

private:
    QString m_symbol;
    QWidget* m_icon = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace fw
