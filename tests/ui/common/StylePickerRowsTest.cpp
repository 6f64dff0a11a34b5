/*
 * Checks the shared style controls: the option tables, the segmented pickers, the tinted button,
 * the symbol tinting and the palette colours. The pickers are driven with real key presses and
 * clicks, and their effect is read from signals or from the bound colour. The painted parts are
 * grabbed and compared with a blend worked out by hand. Keyboard tests need their window shown and
 * active first, as focus depends on it. One test replaces the application palette and puts it back
 * at its end.
 */
#include "core/model/ColorHex.h"
#include "ui/common/ColorBinding.h"
#include "ui/common/ColorOptionPicker.h"
#include "ui/common/Divider.h"
#include "ui/common/Palette.h"
#include "ui/common/StylePickerRows.h"
#include "ui/common/Symbols.h"
#include "ui/common/TextStylePicker.h"
#include "ui/common/TintedActionLabel.h"

#include "core/rendering/SystemColors.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace fw {
namespace {

using StylePickerRows::sameColor;

TEST(StylePickerRows, OptionRowsInOrderWithTheirColours)
{
    EXPECT_EQ(StylePickerRows::textStyleOption(TextStyle::classic), QStringLiteral("Classic"));
    EXPECT_EQ(StylePickerRows::textStyleOption(TextStyle::neon), QStringLiteral("Neon"));

    const auto box = StylePickerRows::boxColorOptions();
    ASSERT_EQ(box.size(), 2u);
    EXPECT_EQ(box[0].label, QStringLiteral("White"));
    EXPECT_EQ(hexFromColor(box[0].color), QStringLiteral("FFFFFF"));
    EXPECT_EQ(box[1].label, QStringLiteral("Black"));
    EXPECT_EQ(hexFromColor(box[1].color), QStringLiteral("000000"));

    const auto border = StylePickerRows::borderOptions();
    ASSERT_EQ(border.size(), 2u);
    EXPECT_EQ(border[0].label, QStringLiteral("Border"));
    EXPECT_EQ(hexFromColor(border[0].color), QStringLiteral("000000"));
    EXPECT_EQ(border[1].label, QStringLiteral("No Border"));
    // Border and No Border are both black and differ in alpha alone, which is why the clear colour
    // is written with eight digits and the opaque one with six.
    EXPECT_EQ(hexFromColor(border[1].color), QStringLiteral("00000000"));
}

TEST(StylePickerRows, ColoursCompareByValueNotBySpec)
{
    EXPECT_TRUE(sameColor(colorFromHex(QStringLiteral("000000")), QColor(Qt::black)));
    EXPECT_TRUE(sameColor(colorFromHex(QStringLiteral("00000000")), QColor(Qt::transparent)));
    // QColor's own == also compares the colour model, so black in HSV is unequal to black in RGB;
    // sameColor must look past that.
    EXPECT_TRUE(sameColor(QColor(Qt::black).toHsv(), QColor(Qt::black)));
    EXPECT_FALSE(sameColor(QColor(Qt::black), QColor(Qt::transparent)));
    // An invalid colour matches another invalid one but not black, although its components may
    // read as zero.
    EXPECT_FALSE(sameColor(QColor(), QColor(Qt::black)));
    EXPECT_TRUE(sameColor(QColor(), QColor()));
}

TEST(TextStylePicker, OneSegmentPerStyleAndKeyboardPicks)
{
    TextStylePicker picker(QStringLiteral("Style"));
    // Set after construction, yet the segments checked below must carry names built from it, such
    // as stylePickerSegment0.
    picker.setObjectName(QStringLiteral("stylePicker"));
    ASSERT_EQ(picker.count(), 4);
    EXPECT_EQ(picker.accessibleName(), QStringLiteral("Style"));
    const QStringList labels{QStringLiteral("Classic"), QStringLiteral("Boxed"), QStringLiteral("Modern"),
                             QStringLiteral("Neon")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(picker.segment(i)->text(), labels[i]);
        EXPECT_EQ(picker.segment(i)->accessibleName(), labels[i]);
        EXPECT_EQ(picker.segment(i)->objectName(), QStringLiteral("stylePickerSegment%1").arg(i));
    }
    picker.setStyle(TextStyle::boxed);
    EXPECT_EQ(picker.style(), TextStyle::boxed);

    // Attached after setStyle, so the counts below cover the user's picks and not the initial
    // value.
    QSignalSpy picked(&picker, &TextStylePicker::picked);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Focus and key handling depend on an active window, and being exposed does not guarantee
    // that.
    QApplication::setActiveWindow(&picker);

    // Right from "Boxed" picks "Modern"; Right again "Neon"; Right at the end stays.
    picker.segment(1)->setFocus();
    QTest::keyClick(picker.segment(1), Qt::Key_Right);
    QTest::keyClick(picker.segment(2), Qt::Key_Right);
    QTest::keyClick(picker.segment(3), Qt::Key_Right);
    // Three presses but two picks: Right on the last segment neither wraps round nor reports
    // again.
    ASSERT_EQ(picked.count(), 2);
    EXPECT_EQ(picked[0][0].value<TextStyle>(), TextStyle::modern);
    EXPECT_EQ(picked[1][0].value<TextStyle>(), TextStyle::neon);
    EXPECT_EQ(picker.style(), TextStyle::neon);
    // Focus moves along with the selection, so the next arrow key starts from the picked segment.
    EXPECT_TRUE(picker.segment(3)->hasFocus());

    // Space on a focused segment picks it; a click on the selected one keeps it selected.
    picker.segment(0)->setFocus();
    QTest::keyClick(picker.segment(0), Qt::Key_Space);
    EXPECT_EQ(picker.style(), TextStyle::classic);
    QTest::mouseClick(picker.segment(0), Qt::LeftButton);
    EXPECT_EQ(picker.style(), TextStyle::classic);
    EXPECT_TRUE(picker.segment(0)->isChecked());
    // Space gave the third pick and the click the fourth: clicking the segment already selected
    // still reports a pick, even though the style stays the same.
    EXPECT_EQ(picked.count(), 4);
}

TEST(ColorOptionPicker, FollowsAndWritesItsBinding)
{
    // Declared before the picker, so it outlives the picker that is bound to it.
    ColorBinding binding(QColor(Qt::white));
    ColorOptionPicker picker(QStringLiteral("Border"), StylePickerRows::borderOptions());
    picker.bind(&binding);
    // White is none of the border rows: nothing selected.
    EXPECT_EQ(picker.currentIndex(), -1);

    // A write from outside must move the selection: this value is the No Border row, index 1.
    binding.setValue(colorFromHex(QStringLiteral("00000000")));
    EXPECT_EQ(picker.currentIndex(), 1);

    QSignalSpy changed(&binding, &ColorBinding::changed);
    // The opposite direction: a click on the Border row writes its colour into the binding.
    QTest::mouseClick(picker.segment(0), Qt::LeftButton);
    EXPECT_EQ(hexFromColor(binding.value()), QStringLiteral("000000"));
    ASSERT_EQ(changed.count(), 1);
    // Picking the row already selected changes nothing, so no change is reported.
    QTest::mouseClick(picker.segment(0), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker.currentIndex(), 0);
}

TEST(TintedActionLabel, DrawsTheTintBehindItsTextAndRunsFromTheKeyboard)
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* label = new TintedActionLabel(QStringLiteral("square.on.square"), QStringLiteral("Apply Style to All Slides"),
                                        SystemColors::systemBlue());
    layout->addWidget(label);
    host.resize(300, 80);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    EXPECT_EQ(label->accessibleName(), QStringLiteral("Apply Style to All Slides"));
    // Full width of its column, 8 points of padding above and below the text line.
    const QMargins margins = layout->contentsMargins();
    EXPECT_EQ(label->width(), host.width() - margins.left() - margins.right());
    // The 16 is 8 above plus 8 below a single line of text.
    EXPECT_EQ(label->sizeHint().height(), label->fontMetrics().height() + 16);

    const QImage image = label->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // A spot left of the centred content, inside the rounded shape: blue at 20 % over the host.
    const QColor probe = image.pixelColor(QPoint(int(12 * ratio), int(label->height() / 2 * ratio)));
    const QColor window = host.palette().color(QPalette::Window);
    const QColor blue = SystemColors::systemBlue();
    // Source-over at 20 %: a channel of 255 over 240 gives 51 + 192 = 243. The cast drops the
    // fraction, which the tolerance of 3 absorbs.
    const auto mix = [](int under, int over) { return int(over * 0.2 + under * 0.8); };
    EXPECT_NEAR(probe.red(), mix(window.red(), blue.red()), 3);
    EXPECT_NEAR(probe.green(), mix(window.green(), blue.green()), 3);
    EXPECT_NEAR(probe.blue(), mix(window.blue(), blue.blue()), 3);

    QSignalSpy clicked(label, &QPushButton::clicked);
    QApplication::setActiveWindow(&host);
    label->setFocus();
    QTest::keyClick(label, Qt::Key_Return);
    QTest::keyClick(label, Qt::Key_Space);
    // One click for Return and one for Space; neither key may be ignored or count twice.
    EXPECT_EQ(clicked.count(), 2);
}

TEST(Symbols, TintedKeepsTheShapeInOneColour)
{
    const QImage image = Symbols::tinted(Symbols::icon(QStringLiteral("trash")), QSize(16, 16), 2.0, QColor(255, 59, 48));
    // A size of 16 points at a ratio of 2 gives 32 pixels a side.
    ASSERT_EQ(image.size(), QSize(32, 32));
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Faint pixels at the edges are skipped, since their colour is less exact once alpha
            // has been divided out.
            if (c.alpha() < 200)
                continue;
            ++covered;
            EXPECT_NEAR(c.red(), 255, 2);
            EXPECT_NEAR(c.green(), 59, 2);
            EXPECT_NEAR(c.blue(), 48, 2);
        }
    // Some pixels must be solid but not the whole square, or the tint would have flooded the
    // shape.
    EXPECT_GT(covered, 10);
    EXPECT_LT(covered, 32 * 32);
}

TEST(Palette, DividerAndEmphasisFollowTheAppearance)
{
    // The palette belongs to the whole application. The checks in the loop are non-fatal, so the
    // restore at the end is reached even when one fails.
    const QPalette saved = QApplication::palette();
    for (bool dark : {false, true}) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        palette.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(20, 20, 20));
        // Mid is the same in both rounds, so a change in the divider comes from the dark or light
        // decision.
        palette.setColor(QPalette::Mid, QColor(160, 160, 160));
        QApplication::setPalette(palette);
        EXPECT_EQ(Palette::isDark(), dark);
        if (dark) {
            EXPECT_EQ(Palette::emphasisLabel(), QColor(Qt::white));
            // rgb() leaves alpha out, so the hue is compared here and the 10 % strength on the
            // next line.
            EXPECT_EQ(Palette::divider().rgb(), QColor(Qt::white).rgb());
            EXPECT_NEAR(Palette::divider().alphaF(), 0.1, 0.01);
        } else {
            EXPECT_EQ(Palette::emphasisLabel(), QColor(20, 20, 20));
            EXPECT_EQ(Palette::divider(), QColor(160, 160, 160));
        }
        Divider divider;
        divider.resize(40, 1);
        const QImage image = divider.grab().toImage();
        const QColor over = Palette::divider();
        const QColor under = palette.color(QPalette::Window);
        const qreal a = over.alphaF();
        // Dark: 255 * 0.1 + 30 * 0.9 = 52.5. Light: the divider is opaque, so 160 comes through
        // unchanged.
        EXPECT_NEAR(image.pixelColor(20, 0).red(), over.red() * a + under.red() * (1 - a), 3) << dark;
    }
    QApplication::setPalette(saved);
}

} // namespace
} // namespace fw
