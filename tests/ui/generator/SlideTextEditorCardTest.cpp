/*
 * Checks the card in which slide text is typed, its validity badge, its repair tools and the text
 * size sliders. The text lives in SlideshowGenerator::textInput: the editor and the tool buttons
 * write it, and the badge, the tools' enabled state and the editor follow it, whoever made the
 * change. The sliders share the same settings object and must cope with scales beyond their own
 * range.
 */
#include "core/generation/SlideJSONTools.h"
#include "core/generation/SlideshowGenerator.h"
#include "core/model/ModelContext.h"
#include "ui/generator/SlideTextEditorCard.h"
#include "ui/generator/TextSizeSliders.h"
#include "ui/generator/PanelRows.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// The members are built in the order they are declared and destroyed in reverse, so the card goes
// before the settings and the settings before the context. Keep this order when adding members.
class SlideTextEditorCardTest : public ::testing::Test {
protected:
    std::unique_ptr<ModelContext> context = ModelContext::inMemory();
    SlideshowGenerator settings{*context};
    SlideTextEditorCard card{settings};

    void SetUp() override { card.show(); }
    bool toolsEnabled() const
    {
        return card.prettifyButton()->isEnabled() && card.fixNewlinesButton()->isEnabled() &&
               card.clearButton()->isEnabled();
    }
    // Not the negation of toolsEnabled(): with only some of the three buttons enabled both return
    // false, so a mixed state fails either check.
    bool toolsDisabled() const
    {
        return !card.prettifyButton()->isEnabled() && !card.fixNewlinesButton()->isEnabled() &&
               !card.clearButton()->isEnabled();
    }
};

TEST_F(SlideTextEditorCardTest, ConstantTextsHaveTheirLengthsAndTheExampleIsValid)
{
    // size() counts UTF-16 units, so any edit to these texts, even to white space, changes the
    // expected numbers.
    EXPECT_EQ(SlideTextEditorCard::placeholderText().size(), 126);
    EXPECT_EQ(SlideTextEditorCard::exampleText().size(), 176);
    EXPECT_EQ(parseSlides(SlideTextEditorCard::exampleText()).size(), 2u);
    EXPECT_EQ(card.editor()->placeholderText(), SlideTextEditorCard::placeholderText());
}

TEST_F(SlideTextEditorCardTest, EmptyTextShowsPlaceholderNoBadgeAndDisablesTheTools)
{
    // click() does nothing on a disabled button, so this relies on the card starting with
    // non-empty default text.
    card.clearButton()->click();
    EXPECT_EQ(settings.textInput(), QString());
    EXPECT_TRUE(card.editor()->toPlainText().isEmpty()); // the placeholder shows on an empty editor
    EXPECT_FALSE(card.badge()->isVisible());
    EXPECT_TRUE(toolsDisabled());
    EXPECT_TRUE(card.libraryButton()->isEnabled());
    EXPECT_TRUE(card.exampleButton()->isEnabled());
}

TEST_F(SlideTextEditorCardTest, TypingWritesTheSettingOnEveryKeystroke)
{
    card.clearButton()->click();
    card.editor()->setFocus();
    // Two spaces count as text: the badge appears and the tools are enabled, although nothing can
    // be parsed. Prettify must then leave the input exactly as it was.
    QTest::keyClicks(card.editor(), QStringLiteral("  "));
    EXPECT_EQ(settings.textInput(), QStringLiteral("  "));
    EXPECT_TRUE(card.badge()->isVisible());
    EXPECT_EQ(card.badgeWord(), QStringLiteral("Invalid"));
    EXPECT_TRUE(toolsEnabled());
    card.prettifyButton()->click();
    EXPECT_EQ(settings.textInput(), QStringLiteral("  "));
}

TEST_F(SlideTextEditorCardTest, BadgeFollowsTheTextAndTheToolsRepairIt)
{
    struct Case {
        const char* text;
        const char* word;
    };
    // Unknown keys are accepted at both levels, while plain lines, a number as "main" and a raw
    // line break inside a string are not. The order matters: the steps after the loop work on the
    // last case.
    const Case cases[] = {
        {"{\"slides\": [{\"main\": \"a\"}]}", "Valid"},
        {"{\"slides\": [{\"main\": \"a\", \"x\": 1}], \"extra\": true}", "Valid"},
        {"one\ntwo", "Invalid"},
        {"{\"slides\": [{\"main\": 3}]}", "Invalid"},
        {"{\"slides\": [{\"main\": \"line\nbreak\"}]}", "Invalid"},
    };
    for (const Case& c : cases) {
        settings.setTextInput(QString::fromUtf8(c.text));
        EXPECT_EQ(card.editor()->toPlainText(), QString::fromUtf8(c.text));
        EXPECT_EQ(card.badgeWord(), QString::fromUtf8(c.word)) << c.text;
    }
    // The last case holds a raw line break inside "main".
    card.fixNewlinesButton()->click();
    // The raw break has become the two characters backslash and n, which JSON allows inside a
    // string.
    EXPECT_EQ(settings.textInput(), QStringLiteral("{\"slides\": [{\"main\": \"line\\nbreak\"}]}"));
    EXPECT_EQ(card.badgeWord(), QStringLiteral("Valid"));

    card.prettifyButton()->click();
    EXPECT_TRUE(settings.textInput().contains(QLatin1Char('\n')));
    // Prettify adds line breaks between the elements only. The escaped one inside "main" still
    // parses to a real line break.
    EXPECT_EQ(parseSlides(settings.textInput()).front().main, QStringLiteral("line\nbreak"));
}

TEST_F(SlideTextEditorCardTest, ExampleReplacesAnyTextWithoutAskingAndClearEmptiesIt)
{
    settings.setTextInput(QStringLiteral("something typed"));
    card.exampleButton()->click();
    EXPECT_EQ(settings.textInput(), SlideTextEditorCard::exampleText());
    EXPECT_EQ(card.badgeWord(), QStringLiteral("Valid"));
    card.clearButton()->click();
    EXPECT_TRUE(settings.textInput().isEmpty());
    EXPECT_TRUE(toolsDisabled());
}

TEST_F(SlideTextEditorCardTest, LibraryButtonAsksForTheLibrary)
{
    int asked = 0;
    QObject::connect(&card, &SlideTextEditorCard::libraryRequested, [&] { ++asked; });
    card.libraryButton()->setFocus();
    QTest::keyClick(card.libraryButton(), Qt::Key_Space);
    EXPECT_EQ(asked, 1);
}

TEST(PanelRowsTest, ScaleReadoutCutsTowardZero)
{
    EXPECT_EQ(PanelRows::scaleReadout(1.005), QStringLiteral("100%"));
    EXPECT_EQ(PanelRows::scaleReadout(0.5), QStringLiteral("50%"));
    EXPECT_EQ(PanelRows::scaleReadout(3.0), QStringLiteral("300%"));
    EXPECT_EQ(PanelRows::scaleReadout(4.5), QStringLiteral("450%"));
    // This value tells cutting from rounding: 0.999 gives 99.9, which is cut to 99 where rounding
    // would show 100.
    EXPECT_EQ(PanelRows::scaleReadout(0.999), QStringLiteral("99%"));
}

TEST_F(SlideTextEditorCardTest, SizeSlidersWriteScalesAndAPinchedScaleKeepsItsValue)
{
    TextSizeSliders* sliders = card.textSizeSliders();
    // The slider counts in thousandths, so 1005 stands for a scale of 1.005, and the readout cuts
    // that to 100%.
    sliders->mainTextSlider()->setValue(1005);
    EXPECT_DOUBLE_EQ(settings.templateTextScale(), 1.005);
    EXPECT_EQ(sliders->mainTextReadout()->text(), QStringLiteral("100%"));

    settings.setTemplateTextScale(4.5); // pinched on the preview
    EXPECT_EQ(sliders->mainTextReadout()->text(), QStringLiteral("450%"));
    // 4.5 lies beyond the slider, so the handle rests at its end. That clamped position must not
    // be written back, or merely showing a pinched scale would shrink it.
    EXPECT_EQ(sliders->mainTextSlider()->value(), sliders->mainTextSlider()->maximum());
    EXPECT_DOUBLE_EQ(settings.templateTextScale(), 4.5);

    sliders->subtitleSlider()->setFocus();
    sliders->subtitleSlider()->setValue(sliders->subtitleSlider()->maximum());
    EXPECT_DOUBLE_EQ(settings.templateSubtitleScale(), 3.0);
    EXPECT_EQ(sliders->subtitleReadout()->text(), QStringLiteral("300%"));
    // Home moves a slider to its minimum, which is a scale of 0.5.
    QTest::keyClick(sliders->subtitleSlider(), Qt::Key_Home);
    EXPECT_DOUBLE_EQ(settings.templateSubtitleScale(), 0.5);
}

} // namespace
