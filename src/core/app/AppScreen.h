#pragma once

#include <QString>
#include <array>

namespace fw {

// The main screens, in sidebar order.
enum class AppScreen { assets, collections, slideshows };

inline constexpr std::array<AppScreen, 3> allAppScreens{AppScreen::assets, AppScreen::collections,
                                                        AppScreen::slideshows};

// The sidebar row's title ("Assets", "Collections", "Slideshows").
QString appScreenTitle(AppScreen screen);
// The row's system-symbol name (see Symbols).
QString appScreenSymbol(AppScreen screen);

} // namespace fw
