/*
 * Checks a titled card by its font, its geometry and its painted pixels. The layout tests show a
 * card and measure the gaps around its content, while the painting test grabs a host window and
 * compares chosen points with colours worked out from the palette. The two helpers serve that
 * comparison: one computes what a translucent fill looks like over the window, the other allows
 * for rounding in each channel.
 */
#include "ui/common/InspectorCard.h"

#include "ui/common/Palette.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace fw {
namespace {

// Composites `over` onto an opaque `under`.
QColor blend(const QColor& under, const QColor& over)
{
    // The result is opaque: with alpha 0.5, a red of 1.0 over 0.0 gives 0.5.
    const qreal a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)),
                            float(over.greenF() * a + under.greenF() * (1 - a)),
                            float(over.blueF() * a + under.blueF() * (1 - a)));
}

void expectNear(const QColor& actual, const QColor& expected, int tolerance, const char* where)
{
    // Each channel is compared by itself and alpha is left out, so both colours should be opaque.
    EXPECT_LE(std::abs(actual.red() - expected.red()), tolerance) << where;
    EXPECT_LE(std::abs(actual.green() - expected.green()), tolerance) << where;
    EXPECT_LE(std::abs(actual.blue() - expected.blue()), tolerance) << where;
}

TEST(InspectorCard, CaptionShowsTheTitleUpperCased)
{
    InspectorCard card(QStringLiteral("Text Style & size"));
    EXPECT_EQ(card.title(), QStringLiteral("Text Style & size"));
    EXPECT_EQ(card.caption()->text(), QStringLiteral("TEXT STYLE & SIZE"));
    EXPECT_EQ(card.caption()->textFormat(), Qt::PlainText);
    const QFont font = card.caption()->font();
    EXPECT_EQ(font.weight(), QFont::Medium);
    EXPECT_DOUBLE_EQ(font.letterSpacing(), 0.5);
    EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
    // Compared with the application's default font, so the test holds whatever size the platform
    // uses.
    EXPECT_LT(font.pointSizeF(), QFont().pointSizeF());
    EXPECT_EQ(card.caption()->palette().color(QPalette::WindowText), Palette::secondaryLabel());
}

TEST(InspectorCard, EveryContentSitsWithTheSamePadding)
{
    // The card's box becomes the parent of the content, so each content is deleted with the card
    // at the end of its round.
    for (QWidget* content : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("Hello")),
                                                             new QPushButton(QStringLiteral("A wide button"))}) {
        InspectorCard card(QStringLiteral("Card"), content);
        card.resize(300, card.sizeHint().height());
        card.show();
        // Lets the event loop run so that the layout has placed the content before it is measured.
        QTest::qWait(1);
        const QRect inBox = content->geometry();
        EXPECT_EQ(content->parentWidget(), card.box());
        EXPECT_EQ(inBox.topLeft(), QPoint(InspectorCard::padding, InspectorCard::padding));
        // QRect::right() is the last pixel inside, hence the extra 1: content ending at pixel 287
        // in a box 300 wide leaves 300 - 287 - 1 = 12.
        EXPECT_EQ(card.box()->width() - inBox.right() - 1, InspectorCard::padding);
        EXPECT_EQ(card.box()->height() - inBox.bottom() - 1, InspectorCard::padding);
        // Caption above the box, 12 apart.
        EXPECT_EQ(card.box()->y() - card.caption()->geometry().bottom() - 1, InspectorCard::spacing);
    }
}

TEST(InspectorCard, BoxIsFilledRoundedAndOutlined)
{
    QWidget host;
    host.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&host);
    auto* content = new QWidget;
    content->setFixedSize(120, 60);
    auto* card = new InspectorCard(QStringLiteral("Card"), content);
    layout->addWidget(card);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    const QImage image = host.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect box(card->box()->mapTo(&host, QPoint(0, 0)), card->box()->size());
    // The grab is in device pixels while the geometry is in points: at a ratio of 2, point (8, 30)
    // is read at pixel (16, 60).
    const auto at = [&](QPoint p) { return image.pixelColor(QPointF(p * ratio).toPoint()); };

    const QColor window = Palette::windowBackground();
    QColor fill = Palette::controlBackground();
    fill.setAlphaF(0.5f);
    // Inside the box, beside the content: the half-transparent fill.
    expectNear(at(box.topLeft() + QPoint(8, box.height() / 2)), blend(window, fill), 3, "fill");
    // The middle of the top edge: the separator outline.
    expectNear(at(QPoint(box.center().x(), box.top())), Palette::separator(), 40, "outline");
    // The very corner lies outside the 10-point radius: untouched background.
    expectNear(at(box.topLeft()), window, 3, "corner");
    // bottomRight() is still a pixel of the box, so it shows the window just because the corner is
    // rounded away.
    expectNear(at(box.bottomRight()), window, 3, "corner");
}

} // namespace
} // namespace fw
