/*
 * Builds the row above a batch of cards and reports clicks on its two buttons. The constructor
 * lays out name, count and buttons once; later only the count changes, through setCount(). The
 * signals carry just the batch name, so the receiver must look up the slideshows itself when a
 * click arrives. Since the gallery places headers by arithmetic, headerHeight() supplies their
 * height without a real header being made first.
 */
#include "ui/gallery/BatchHeader.h"

#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace fw {

namespace {

// SourceIn keeps the alpha already in the pixmap and replaces its colour, so the symbol's shape
// survives in the given tint. The pixmap's rect() counts device pixels while the painter works in
// logical ones, so at ratio 2 the fill reaches past the edges and is clipped.
QIcon tintedIcon(const QString& symbol, const QColor& colour)
{
    QPixmap pixmap = Symbols::icon(symbol).pixmap(QSize(16, 16), 2.0);
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), colour);
    return QIcon(pixmap);
}

QPushButton* smallButton(const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    QFont f = button->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    button->setFont(f);
    return button;
}

} // namespace

BatchHeader::BatchHeader(const QString& name, QWidget* parent) : QWidget(parent), m_name(name)
{
    setObjectName(QStringLiteral("batchHeader"));
    setAccessibleName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_nameLabel = new QLabel(name, this);
    m_nameLabel->setObjectName(QStringLiteral("batchName"));
    // With the default format Qt would interpret a batch name containing tags as rich text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    QFont title = m_nameLabel->font();
    title.setPointSizeF(title.pointSizeF() * 1.4);
    title.setBold(true);
    m_nameLabel->setFont(title);
    layout->addWidget(m_nameLabel);

    m_countLabel = new QLabel(this);
    m_countLabel->setObjectName(QStringLiteral("batchCount"));
    Palette::setTextColor(m_countLabel, Palette::secondaryLabel());
    layout->addWidget(m_countLabel);
    layout->addStretch(1);

    m_export = smallButton(QStringLiteral("exportBatchButton"), this);
    m_export->setText(QStringLiteral("Export Batch"));
    m_export->setIcon(Symbols::icon(QStringLiteral("square.and.arrow.up")));
    m_export->setAccessibleName(QStringLiteral("Export Batch"));
    // The buttons read the same in each header; the description tells a screen reader which batch
    // is meant.
    m_export->setAccessibleDescription(name);
    layout->addWidget(m_export);

    m_delete = smallButton(QStringLiteral("deleteBatchButton"), this);
    m_delete->setIcon(tintedIcon(QStringLiteral("trash"), QColor(255, 59, 48)));
    m_delete->setAccessibleName(QStringLiteral("Delete"));
    m_delete->setAccessibleDescription(name);
    m_delete->setToolTip(QStringLiteral("Delete"));
    layout->addWidget(m_delete);

    connect(m_export, &QPushButton::clicked, this, [this] { emit exportRequested(m_name); });
    connect(m_delete, &QPushButton::clicked, this, [this] { emit deleteRequested(m_name); });
}

void BatchHeader::setCount(int count)
{
    const QString text = QString::number(count) + QStringLiteral(" items");
    m_countLabel->setText(text);
    m_countLabel->setAccessibleName(text);
}

int BatchHeader::headerHeight()
{
    // Measured on a throwaway header at the first call and then reused, so a QApplication must
    // already exist.
    static const int height = BatchHeader(QStringLiteral("Batch")).sizeHint().height();
    return height;
}

} // namespace fw
