#pragma once

#include <QFont>

namespace fw {

// The few text styles of the panels, derived from a widget's own font so they
// follow the user's font settings.
namespace Fonts {

// Small captions and labels: about three quarters of the body size.
QFont caption(const QFont& body);
// Section headings: the body size, semibold.
QFont headline(const QFont& body);

} // namespace Fonts
} // namespace fw
