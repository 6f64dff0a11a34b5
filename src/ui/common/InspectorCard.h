#pragma once

#include <QFrame>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace fw {

// A titled card: a small upper-case caption above a softly filled, rounded,
// outlined box holding the content. Looks the same wherever it is used.
class InspectorCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 12;
    static constexpr int padding = 16;
    static constexpr qreal cornerRadius = 10.0;
    static constexpr qreal outlineWidth = 1.0;

    explicit InspectorCard(const QString& title, QWidget* content = nullptr, QWidget* parent = nullptr);

    // The title as given; the caption shows it upper-cased.
    QString title() const { return m_title; }
    QLabel* caption() const { return m_caption; }
    QWidget* box() const { return m_box; }

    // Puts content into the box (the card takes ownership, replacing any
    // earlier content).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

private:
    QString m_title;
    QLabel* m_caption = nullptr;
    QWidget* m_box = nullptr;
    QVBoxLayout* m_boxLayout = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace fw
