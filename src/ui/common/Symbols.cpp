/*
 * Turns symbol names into icons and paints icons in one colour. A lookup goes through the table to
 * a theme icon name, then to the icon theme, then to the theme's missing-image icon and last to a
 * ring drawn here, so icon() has something to show even without a theme. The theme itself is set
 * up once, on the first call of icon(). tinted() does not depend on the table and returns an image
 * for the caller to draw.
 */
#include "ui/common/Symbols.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

namespace fw::Symbols {

namespace {

// Built on the first call and then shared. Several symbols can lead to the same icon, such as
// folder and folder.fill, so the mapping cannot be turned round.
const QHash<QString, QString>& table()
{
    // Symbolic Adwaita names: monochrome like the symbols they stand for.
    static const QHash<QString, QString> names{
        {QStringLiteral("arrow.down.circle"), QStringLiteral("go-down-symbolic")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("folder-download-symbolic")},
        {QStringLiteral("arrow.left"), QStringLiteral("go-previous-symbolic")},
        {QStringLiteral("books.vertical"), QStringLiteral("accessories-dictionary-symbolic")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("emblem-ok-symbolic")},
        {QStringLiteral("chevron.left"), QStringLiteral("pan-start-symbolic")},
        {QStringLiteral("chevron.right"), QStringLiteral("pan-end-symbolic")},
        {QStringLiteral("clock"), QStringLiteral("document-open-recent-symbolic")},
        {QStringLiteral("doc.text"), QStringLiteral("text-x-generic-symbolic")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("dialog-warning-symbolic")},
        {QStringLiteral("folder"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("folder.badge.plus"), QStringLiteral("folder-new-symbolic")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder-symbolic")},
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information-symbolic")},
        {QStringLiteral("paintbrush"), QStringLiteral("applications-graphics-symbolic")},
        {QStringLiteral("paintpalette"), QStringLiteral("preferences-color-symbolic")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic-symbolic")},
        {QStringLiteral("photo.badge.plus"), QStringLiteral("insert-image-symbolic")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("image-x-generic-symbolic")},
        {QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("emblem-photos-symbolic")},
        {QStringLiteral("photo.stack"), QStringLiteral("folder-pictures-symbolic")},
        {QStringLiteral("plus"), QStringLiteral("list-add-symbolic")},
        {QStringLiteral("plus.rectangle.on.rectangle"), QStringLiteral("tab-new-symbolic")},
        {QStringLiteral("rectangle.portrait.and.arrow.forward"), QStringLiteral("document-send-symbolic")},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("view-dual-symbolic")},
        {QStringLiteral("sparkles"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("document-save-symbolic")},
        {QStringLiteral("square.and.arrow.up"), QStringLiteral("send-to-symbolic")},
        {QStringLiteral("square.on.square"), QStringLiteral("edit-copy-symbolic")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("view-paged-symbolic")},
        {QStringLiteral("star.fill"), QStringLiteral("starred-symbolic")},
        {QStringLiteral("text.alignleft"), QStringLiteral("format-justify-left-symbolic")},
        {QStringLiteral("text.bubble"), QStringLiteral("chat-message-new-symbolic")},
        {QStringLiteral("text.quote"), QStringLiteral("format-text-plaintext-symbolic")},
        {QStringLiteral("textformat"), QStringLiteral("format-text-rich-symbolic")},
        {QStringLiteral("textformat.size"), QStringLiteral("zoom-in-symbolic")},
        {QStringLiteral("textformat.size.smaller"), QStringLiteral("zoom-out-symbolic")},
        {QStringLiteral("trash"), QStringLiteral("user-trash-symbolic")},
        {QStringLiteral("wand.and.stars"), QStringLiteral("applications-science-symbolic")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("window-close-symbolic")},
    };
    return names;
}

// Offscreen and bare sessions report no theme and search no icon folders;
// Adwaita from the standard data folders is the theme we ship with.
void ensureTheme()
{
    // The initialiser of a static local runs once, so later calls cost only a check.
    static const bool done = [] {
        QStringList paths = QIcon::themeSearchPaths();
        const QStringList dataIcons =
            QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                      QStandardPaths::LocateDirectory);
        // Appended, so folders Qt already searches keep their priority, and a folder already
        // listed is not added twice.
        for (const QString& folder : dataIcons)
            if (!paths.contains(folder))
                paths.append(folder);
        QIcon::setThemeSearchPaths(paths);
        // A theme reported by the desktop is kept; only an empty name or the bare hicolor base
        // theme is replaced. Adwaita also serves as the fallback for names the chosen theme lacks.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)done;
}

// Draws a grey ring on a transparent 32 by 32 pixmap. The circle runs from 4 to 28 and the pen is
// 2.5 wide, so its outer edge lies at 2.75 and 29.25, inside the pixmap.
QIcon placeholderIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128), 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(4, 4, 24, 24));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// QHash gives its keys in no fixed order, so a caller that needs one must sort them.
QStringList names()
{
    return table().keys();
}

QString themeIconName(const QString& symbol)
{
    return table().value(symbol);
}

QIcon icon(const QString& symbol)
{
    ensureTheme();
    const QString name = themeIconName(symbol);
    if (!name.isEmpty()) {
        QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull())
            return themed;
    }
    // Reached both for a symbol absent from the table and for a name the theme cannot supply.
    QIcon missing = QIcon::fromTheme(QStringLiteral("image-missing-symbolic"));
    return missing.isNull() ? placeholderIcon() : missing;
}

QImage tinted(const QIcon& icon, QSize size, qreal devicePixelRatio, const QColor& color)
{
    QImage image = icon.pixmap(size, devicePixelRatio).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // SourceIn puts in the new colour and multiplies its alpha by the alpha already there: a
    // half-covered edge pixel becomes half-transparent red for an opaque red, and empty pixels
    // stay empty. This relies on the alpha channel that the conversion above provides.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

} // namespace fw::Symbols
