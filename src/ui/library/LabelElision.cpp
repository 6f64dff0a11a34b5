/*
 * Cuts a label's text with an ellipsis to fit its width, and cuts it afresh from the stored full
 * text on each resize or font change. The full text stays available as tooltip and accessible
 * name.
 */
#include "ui/library/LabelElision.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

namespace fw::LabelElision {

namespace {

constexpr int minimumWidth = 40;

class Elider final : public QObject {
public:
    explicit Elider(QLabel* label) : QObject(label), m_label(label)
    {
        // An explicit minimum lets a layout shrink the label below the width of its text, which is
        // what makes eliding possible.
        label->setMinimumWidth(minimumWidth);
        label->setWordWrap(false);
        label->installEventFilter(this);
    }

    void setFullText(const QString& text)
    {
        m_fullText = text;
        m_label->setAccessibleName(text);
        m_label->setToolTip(text);
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_label && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
            update();
        return QObject::eventFilter(watched, event);
    }

private:
    void update()
    {
        const int width = m_label->contentsRect().width();
        const QString shown = QFontMetrics(m_label->font()).elidedText(m_fullText, Qt::ElideRight, width);
        // Setting the text can cause another resize and so another update(); skipping equal text
        // ends that circle.
        if (m_label->text() != shown)
            m_label->setText(shown);
    }

    QLabel* m_label;
    QString m_fullText;
};

} // namespace

void setElidedText(QLabel* label, const QString& fullText)
{
    auto* elider = label->findChild<Elider*>(QString(), Qt::FindDirectChildrenOnly);
    if (!elider)
        elider = new Elider(label);
    elider->setFullText(fullText);
}

} // namespace fw::LabelElision
