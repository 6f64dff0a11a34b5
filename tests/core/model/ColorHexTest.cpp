/*
 * Checks the conversion between hex text and QColor in both directions. A table of texts with
 * their expected channels drives colorFromHex, and separate tests cover character counting, the
 * text hexFromColor writes, and texts sent through both functions. When reading, the number of
 * characters left after "#" is removed picks the layout, while the digits supply the value. When
 * writing, an opaque color gives six digits and a translucent one eight, with alpha last.
 */
#include "core/model/ColorHex.h"

#include <gtest/gtest.h>

namespace fw {
namespace {

struct ReadCase {
    const char* text;
    int r, g, b, a;
};

// gtest finds this by argument-dependent lookup, so a failing case is shown by its text instead of
// as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ColorFromHexTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ColorFromHexTest, ReadsChannels)
{
    const ReadCase c = GetParam();
    const QColor color = colorFromHex(QString::fromUtf8(c.text));
    EXPECT_EQ(color.red(), c.r) << c.text;
    EXPECT_EQ(color.green(), c.g) << c.text;
    EXPECT_EQ(color.blue(), c.b) << c.text;
    EXPECT_EQ(color.alpha(), c.a) << c.text;
}

// Example: "0x00FF00" has eight characters and the value 0x0000FF00, so the eight-digit layout
// gives blue FF and alpha 00. "FF00000" has seven, so the low 24 bits of 0x0FF00000 give red F0.
INSTANTIATE_TEST_SUITE_P(Cases, ColorFromHexTest,
                         ::testing::Values(ReadCase{"FFFFFF", 255, 255, 255, 255},
                                           ReadCase{"#FFFFFF", 255, 255, 255, 255},
                                           ReadCase{"  ffffff \n", 255, 255, 255, 255},
                                           ReadCase{"ff#ffff", 255, 255, 255, 255},
                                           ReadCase{"", 0, 0, 0, 255},
                                           // three digits are not expanded
                                           ReadCase{"FFF", 0, 15, 255, 255},
                                           ReadCase{"FF000080", 255, 0, 0, 128},
                                           ReadCase{"FF0000", 255, 0, 0, 255},
                                           // eight characters, fewer digits: eight-digit layout of the leading number
                                           ReadCase{"12 34567", 0, 0, 0, 0x12},
                                           // nine to sixteen digits: low 24 bits
                                           ReadCase{"123456789", 0x45, 0x67, 0x89, 255},
                                           ReadCase{"ABCDEF0123456789", 0x45, 0x67, 0x89, 255},
                                           // "0x" prefix counts as characters
                                           ReadCase{"0x00FF00", 0x00, 0x00, 0xFF, 0x00},
                                           ReadCase{"zzz", 0, 0, 0, 255},
                                           // blanks left behind by a removed "#" are skipped, yet counted
                                           ReadCase{"# FF0000", 255, 0, 0, 255},
                                           ReadCase{"# 1234567", 0x01, 0x23, 0x45, 0x67},
                                           // seven characters: six-digit layout
                                           ReadCase{"FF00000", 0xF0, 0x00, 0x00, 255}));

// Reading stops at the é with 0x0FF00008, whose last byte is the alpha 08. Counting UTF-8 bytes
// would give nine, and the layout for longer texts would report alpha 255.
TEST(ColorHexText, CountsCharactersNotBytes)
{
    // Seven digits and one two-byte character: eight characters.
    EXPECT_EQ(colorFromHex(QStringLiteral("FF00008é")).alpha(), 0x08);
}

TEST(ColorHexText, WritesTruncatedUpperCase)
{
    EXPECT_EQ(hexFromColor(QColor(255, 255, 255)), "FFFFFF");
    EXPECT_EQ(hexFromColor(QColor(0, 0, 0)), "000000");
    // 0.5 * 255 is 127.5, which is cut to 127 (7F); rounding would give 80.
    EXPECT_EQ(hexFromColor(QColor::fromRgbF(0, 0, 0, 0.5f)), "0000007F");
    EXPECT_EQ(hexFromColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), "7F7F7F");
    EXPECT_EQ(hexFromColor(QColor(10, 20, 30, 254)), "0A141EFE");
    // An invalid color is written as white, although its channels read as black.
    EXPECT_EQ(hexFromColor(QColor()), "FFFFFF");
}

TEST(ColorHexText, RoundTripsStoredText)
{
    for (const char* text : {"FFFFFF", "000000", "0A141E", "FF000080", "12345678", "ABCDEF01", "7F7F7F7F"})
        EXPECT_EQ(hexFromColor(colorFromHex(QString::fromLatin1(text))), QString::fromLatin1(text));
    // An alpha of FF is dropped, so fully opaque eight-digit text comes back with six digits.
    EXPECT_EQ(hexFromColor(colorFromHex(QStringLiteral("abcdefff"))), "ABCDEF");
    for (int v = 0; v < 256; ++v) {
        // arg() replaces all four %1 with the same byte, so each channel meets each value from 00
        // to FF. A conversion that lost one step through truncation would fail here.
        const QString text = QStringLiteral("%1%1%1%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
        const QString expected = v == 255 ? text.left(6) : text;
        ASSERT_EQ(hexFromColor(colorFromHex(text)), expected);
    }
}

} // namespace
} // namespace fw
