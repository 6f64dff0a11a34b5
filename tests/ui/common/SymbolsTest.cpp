/*
 * Checks that each listed symbol name leads to a theme icon that really draws something, and that
 * an unknown name still gets a visible fallback. A pixel scan stands behind both tests, because an
 * icon object can exist and yet paint nothing.
 */
#include "ui/common/Symbols.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

namespace fw {
namespace {

bool hasVisiblePixels(const QIcon& icon)
{
    // An icon without a pixmap gives an empty image; the loops then do not run and the answer is
    // false.
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST(Symbols, EveryNameResolvesInTheTheme)
{
    // The names the sidebar and the common buttons cannot do without.
    for (const char* name : {"photo.stack", "folder", "rectangle.split.2x1", "wand.and.stars", "plus", "trash",
                             "checkmark.circle.fill", "square.and.arrow.up"})
        EXPECT_TRUE(Symbols::names().contains(QString::fromLatin1(name))) << name;

    for (const QString& symbol : Symbols::names()) {
        const QString themeName = Symbols::themeIconName(symbol);
        const QIcon icon = Symbols::icon(symbol);
        // Asked separately from the pixels, because a fallback icon would pass the pixel check and
        // hide a missing theme entry.
        EXPECT_TRUE(QIcon::hasThemeIcon(themeName)) << symbol.toStdString() << " -> " << themeName.toStdString();
        EXPECT_TRUE(hasVisiblePixels(icon)) << symbol.toStdString();
    }
}

TEST(Symbols, AnUnknownNameStillGivesAVisibleIcon)
{
    // The empty theme name is how a caller can tell a miss, as the icon itself is never null here.
    EXPECT_TRUE(Symbols::themeIconName(QStringLiteral("no.such.symbol")).isEmpty());
    const QIcon icon = Symbols::icon(QStringLiteral("no.such.symbol"));
    EXPECT_FALSE(icon.isNull());
    EXPECT_TRUE(hasVisiblePixels(icon));
}

} // namespace
} // namespace fw
