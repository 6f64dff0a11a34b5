/*
 * Presents a text block to screen readers and carries out their actions through the same methods
 * that end a drag or a pinch, so the host receives the same signals. Action names, key bindings
 * and effects have to agree: moveNames gives the order left, right, up, down, and the lists of
 * arrows and steps are indexed by it.
 */
#include "ui/editing/DraggableTextAccessible.h"

#include "ui/editing/DraggableTextView.h"

#include <QAccessibleWidget>

namespace fw {
namespace {

class BlockAccessible : public QAccessibleWidget {
public:
    explicit BlockAccessible(DraggableTextView* view) : QAccessibleWidget(view, QAccessible::StaticText) {}

    DraggableTextView* block() const { return static_cast<DraggableTextView*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return block()->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (block()->isEditable())
            names << pressAction() << increaseAction() << decreaseAction() << moveNames();
        return names;
    }

    QStringList keyBindingsForAction(const QString& name) const override
    {
        if (name == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("F2")};
        if (name == increaseAction())
            return {QStringLiteral("Ctrl++")};
        if (name == decreaseAction())
            return {QStringLiteral("Ctrl+-")};
        static const QStringList arrows{QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Up"),
                                        QStringLiteral("Down")};
        const qsizetype move = moveNames().indexOf(name);
        if (move >= 0)
            return {arrows.at(move)};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

    void doAction(const QString& name) override
    {
        DraggableTextView* b = block();
        // A read-only block offers none of the extra actions, and one being edited refuses moves
        // and scaling, so both leave the name to the base class.
        if (!b->isEditable() || b->isFocused()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        // In points of the container: with a width of 200 and x at 0.5, Move Right gives (100 +
        // 10) / 200 = 0.55.
        static const QPointF steps[] = {{-10, 0}, {10, 0}, {0, -10}, {0, 10}};
        const qsizetype move = moveNames().indexOf(name);
        if (name == pressAction())
            b->beginEditing(std::nullopt);
        else if (name == increaseAction())
            b->pinchEnded(DraggableTextView::keyScaleStep);
        else if (name == decreaseAction())
            b->pinchEnded(1.0 / DraggableTextView::keyScaleStep);
        else if (move >= 0)
            b->dragEnded(steps[move]);
        else
            QAccessibleWidget::doAction(name);
    }

    static QStringList moveNames()
    {
        return {DraggableTextView::tr("Move Left"), DraggableTextView::tr("Move Right"),
                DraggableTextView::tr("Move Up"), DraggableTextView::tr("Move Down")};
    }
};

} // namespace

QAccessibleInterface* DraggableTextAccessible::create(const QString& className, QObject* object)
{
    // Null for another class lets Qt go on to its other factories, and the widget check comes
    // before the cast. The interface returned belongs to Qt's accessibility cache.
    if (className == QLatin1String("fw::DraggableTextView") && object && object->isWidgetType())
        return new BlockAccessible(static_cast<DraggableTextView*>(object));
    return nullptr;
}

} // namespace fw
