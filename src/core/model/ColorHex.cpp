#include "core/model/ColorHex.h"

#include <QTextBoundaryFinder>
#include <cmath>
#include <cstdint>
#include <limits>

namespace fw {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Like a hexadecimal text scanner: blanks and line breaks skipped, optional
// 0x/0X, then digits up to the first other character. Saturates on overflow;
// no digits gives 0.
std::uint64_t scanLeadingHex(const QString& s)
{
    qsizetype i = 0;
    // Removing a "#" can leave blanks in front ("# FF0000"); the scanner skips them.
    while (i < s.size() && s[i].isSpace())
        ++i;
    if (s.size() - i >= 3 && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X') && hexDigitValue(s[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        const int d = hexDigitValue(s[i]);
        if (d < 0)
            break;
        if (value > (std::numeric_limits<std::uint64_t>::max() >> 4))
            overflow = true;
        value = (value << 4) | std::uint64_t(d);
    }
    return overflow ? std::numeric_limits<std::uint64_t>::max() : value;
}

qsizetype characterCount(const QString& s)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// Truncates toward zero; the tiny tolerance keeps c = k/255 from landing on k-1
// through floating-point error.
int truncatedComponent(double c)
{
    return int(std::trunc(c * 255.0 + (c >= 0 ? 1e-9 : -1e-9)));
}

} // namespace

QColor colorFromHex(const QString& text)
{
    QString cleaned = text.trimmed();
    cleaned.remove(QLatin1Char('#'));
    const std::uint64_t n = scanLeadingHex(cleaned);
    int r, g, b, a;
    if (characterCount(cleaned) == 8) {
        r = int((n >> 24) & 0xFF);
        g = int((n >> 16) & 0xFF);
        b = int((n >> 8) & 0xFF);
        a = int(n & 0xFF);
    } else {
        r = int((n >> 16) & 0xFF);
        g = int((n >> 8) & 0xFF);
        b = int(n & 0xFF);
        a = 255;
    }
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a / 255.0));
}

QString hexFromColor(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("FFFFFF");
    const QColor rgb = color.toRgb();
    const int r = truncatedComponent(rgb.redF());
    const int g = truncatedComponent(rgb.greenF());
    const int b = truncatedComponent(rgb.blueF());
    const int a = truncatedComponent(rgb.alphaF());
    auto hex2 = [](int v) { return QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0')); };
    if (a > 254)
        return hex2(r) + hex2(g) + hex2(b);
    return hex2(r) + hex2(g) + hex2(b) + hex2(a);
}

} // namespace fw
