/*
 * Maps each screen to the fixed title and symbol name of its sidebar row. Neither switch has a
 * default, so compilers that warn about unhandled enum values point out a new screen; a value
 * outside the enum gives an empty string.
 */
#include "core/app/AppScreen.h"

namespace fw {

QString appScreenTitle(AppScreen screen)
{
    switch (screen) {
    case AppScreen::assets:
        return QStringLiteral("Assets");
    case AppScreen::collections:
        return QStringLiteral("Collections");
    case AppScreen::slideshows:
        return QStringLiteral("Slideshows");
    }
    return {};
}

QString appScreenSymbol(AppScreen screen)
{
    switch (screen) {
    case AppScreen::assets:
        return QStringLiteral("photo.stack");
    case AppScreen::collections:
        return QStringLiteral("folder");
    case AppScreen::slideshows:
        return QStringLiteral("rectangle.split.2x1");
    }
    return {};
}

} // namespace fw
