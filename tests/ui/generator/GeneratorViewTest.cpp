/*
 * Exercises the generator settings panel through its real widgets and checks both directions of
 * the binding: a click or keystroke must reach the SlideshowGenerator, and a change made on the
 * SlideshowGenerator must reach the widgets. Each test starts with a fresh settings object on the
 * fixture's model context and a panel that works on that object. Assets and collections go in
 * through the same context, so the asset count and the button state must follow the model. No test
 * waits between an action and its check, so updates have to arrive within the call itself.
 */
#include "core/generation/SlideshowGenerator.h"
#include "core/model/Collection.h"
#include "ui/common/InspectorCard.h"
#include "ui/generator/GeneratorView.h"
#include "ui/library/ScreenFixture.h"
#include "core/rendering/SystemColors.h"

#include "ui/common/ColorOptionPicker.h"
#include "ui/common/TextStylePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// The panel is built from a reference to the settings, and the settings from the fixture's
// context, so each object has to outlive the one made after it.
class GeneratorViewTest : public fw::test::ScreenFixture {
protected:
    std::unique_ptr<SlideshowGenerator> settings;
    std::unique_ptr<GeneratorView> panel;

    // The base SetUp runs first because context() is needed to build the settings. The panel is
    // shown because isVisible() is false for every child of a hidden window, which would fail the
    // row and field checks.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        settings = std::make_unique<SlideshowGenerator>(context());
        panel = std::make_unique<GeneratorView>(*settings);
        panel->resize(320, 900);
        panel->show();
    }
    // Releases in the reverse order of SetUp, so the panel never outlives the settings it refers
    // to, nor the settings their context.
    void TearDown() override
    {
        panel.reset();
        settings.reset();
        ScreenFixture::TearDown();
    }
    QPushButton* button() const { return panel->generateButton(); }
    // Picks a source as a user would. QComboBox emits activated() only for user interaction, not
    // for setCurrentIndex(), so the signal is emitted by hand.
    void chooseSource(int index)
    {
        QComboBox* picker = panel->sourcePicker();
        picker->setCurrentIndex(index);
        emit picker->activated(index);
    }
};

TEST_F(GeneratorViewTest, CardsComeInOrder)
{
    const QStringList titles{QStringLiteral("AI Generation"), QStringLiteral("Asset Source"),
                             QStringLiteral("Canvas Size"),   QStringLiteral("Parameters"),
                             QStringLiteral("Visual Style"),  QStringLiteral("Content Template")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(panel->card(i)->title(), titles[i]);
    // An index past the last card gives null instead of failing.
    EXPECT_EQ(panel->card(6), nullptr);
}

TEST_F(GeneratorViewTest, EmptySourceAsksForAssetsWhateverTheMode)
{
    for (bool ai : {false, true}) {
        settings->setAiMode(ai);
        // With a key present, the missing assets are the only reason left for the disabled button,
        // so "Add Assets First" must win in AI mode too.
        settings->setOpenAiApiKey(QStringLiteral("k"));
        EXPECT_EQ(button()->text(), QStringLiteral("Add Assets First"));
        EXPECT_EQ(panel->generateButtonSymbol(), QStringLiteral("exclamationmark.triangle"));
        EXPECT_EQ(panel->generateButtonBackground(), QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f));
        EXPECT_FALSE(button()->isEnabled());
        EXPECT_EQ(panel->availableAssetsLabel()->text(), QStringLiteral("0 assets available"));
    }
}

// Walks one panel through its states in order: an asset without AI, a higher count, AI without a
// key, then AI with a key. Each step builds on the one before, so the steps can't be reordered.
TEST_F(GeneratorViewTest, ButtonTitlesColoursAndTheKeyRule)
{
    addAsset(QStringLiteral("a.png"));
    EXPECT_EQ(panel->availableAssetsLabel()->text(), QStringLiteral("1 asset available"));
    EXPECT_EQ(button()->text(), QStringLiteral("Generate 1 ")); // the trailing space stays
    EXPECT_EQ(panel->generateButtonBackground(), QColor(0, 122, 255));
    EXPECT_TRUE(button()->isEnabled());

    panel->bulkCountSlider()->setValue(3);
    EXPECT_DOUBLE_EQ(settings->bulkCount(), 3);
    EXPECT_EQ(panel->bulkCountLabel()->text(), QStringLiteral("3"));

    panel->aiToggle()->click();
    EXPECT_TRUE(settings->isAiMode());
    EXPECT_TRUE(panel->aiFields()->isVisible());
    EXPECT_EQ(button()->text(), QStringLiteral("Generate 3 with AI"));
    EXPECT_EQ(panel->generateButtonSymbol(), QStringLiteral("sparkles"));
    EXPECT_EQ(panel->generateButtonBackground(), SystemColors::systemPurple());
    // The asset is still there, so it is the empty key that holds the button back now.
    EXPECT_FALSE(button()->isEnabled());

    EXPECT_EQ(panel->apiKeyField()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(panel->apiKeyField()->placeholderText(), QStringLiteral("Enter API Key"));
    // A single space is enough to enable the button: the rule is that the key isn't empty, and the
    // text is neither trimmed nor checked.
    QTest::keyClicks(panel->apiKeyField(), QStringLiteral(" "));
    EXPECT_EQ(settings->openAiApiKey(), QStringLiteral(" "));
    EXPECT_TRUE(button()->isEnabled());

    addAsset(QStringLiteral("b.png"));
    EXPECT_EQ(panel->availableAssetsLabel()->text(), QStringLiteral("2 assets available"));
}

TEST_F(GeneratorViewTest, HidingTheAiFieldsKeepsTheirValues)
{
    panel->aiToggle()->click();
    QTest::keyClicks(panel->batchNameField(), QStringLiteral("Quotes"));
    QTest::keyClicks(panel->apiKeyField(), QStringLiteral("sk-1"));
    panel->customPromptEditor()->setPlainText(QStringLiteral("Be brief"));
    EXPECT_EQ(panel->batchNameField()->placeholderText(), QStringLiteral("e.g. Motivation Quotes"));

    // Switching AI off only hides the fields. Their values must stay both in the settings and in
    // the widgets, which the third click brings back into view.
    panel->aiToggle()->click();
    EXPECT_FALSE(settings->isAiMode());
    EXPECT_FALSE(panel->aiFields()->isVisible());
    EXPECT_EQ(settings->batchName(), QStringLiteral("Quotes"));
    EXPECT_EQ(settings->openAiApiKey(), QStringLiteral("sk-1"));
    EXPECT_EQ(settings->customPrompt(), QStringLiteral("Be brief"));
    panel->aiToggle()->click();
    EXPECT_EQ(panel->batchNameField()->text(), QStringLiteral("Quotes"));
    EXPECT_EQ(panel->apiKeyField()->text(), QStringLiteral("sk-1"));
}

TEST_F(GeneratorViewTest, EachClickOnGenerateAsksOnce)
{
    addAsset(QStringLiteral("a.png"));
    int asked = 0;
    QObject::connect(panel.get(), &GeneratorView::generateRequested, [&] { ++asked; });
    QTest::mouseClick(button(), Qt::LeftButton);
    QTest::mouseClick(button(), Qt::LeftButton);
    button()->setFocus();
    // Space presses a focused button, so the keyboard route counts as well: two mouse clicks and
    // one key press make 3.
    QTest::keyClick(button(), Qt::Key_Space);
    EXPECT_EQ(asked, 3);
}

TEST_F(GeneratorViewTest, SourceMenuListsAllAssetsFirstThenCollectionsById)
{
    // Both collections share a name, so neither the item text nor a lookup by name can tell them
    // apart. Only the row can, and the asset placed in the second one makes the counts differ: 0
    // for row 1, 1 for row 2.
    auto first = Collection::create(QStringLiteral("Same"));
    auto second = Collection::create(QStringLiteral("Same"));
    context().insert(first);
    context().insert(second);
    auto asset = addAsset(QStringLiteral("a.png"));
    asset->setCollection(second);

    QComboBox* picker = panel->sourcePicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("All Assets"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("Same"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Same"));

    chooseSource(1);
    EXPECT_EQ(settings->selectedCollection(), first);
    EXPECT_EQ(panel->availableAssetsLabel()->text(), QStringLiteral("0 assets available"));
    EXPECT_EQ(button()->text(), QStringLiteral("Add Assets First"));
    chooseSource(2);
    EXPECT_EQ(settings->selectedCollection(), second);
    EXPECT_EQ(panel->availableAssetsLabel()->text(), QStringLiteral("1 asset available"));
    chooseSource(0);
    // "All Assets" is represented by a null collection.
    EXPECT_EQ(settings->selectedCollection(), nullptr);
}

TEST_F(GeneratorViewTest, AspectRatioMenuShowsDisplayNames)
{
    QComboBox* picker = panel->aspectRatioPicker();
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("TikTok (9:16)"));
    EXPECT_EQ(picker->itemText(1), QStringLiteral("Instagram (4:5)"));
    EXPECT_EQ(picker->itemText(2), QStringLiteral("Square (1:1)"));
    picker->setCurrentIndex(2);
    emit picker->activated(2);
    EXPECT_EQ(settings->selectedAspectRatio(), AspectRatio::square);
    // The reverse direction: a change on the settings moves the picker, here to row 1, without any
    // signal from the widget.
    settings->setSelectedAspectRatio(AspectRatio::instagram);
    EXPECT_EQ(picker->currentIndex(), 1);
}

TEST_F(GeneratorViewTest, InfoButtonOpensThePopover)
{
    panel->aiToggle()->click();
    panel->apiKeyInfoButton()->click();
    // Stops the test here if no popover was made, since the next lines dereference it.
    ASSERT_TRUE(panel->apiKeyInfoPopover());
    EXPECT_TRUE(panel->apiKeyInfoPopover()->isVisible());
    EXPECT_EQ(panel->apiKeyInfoPopover()->width(), 250);
}

} // namespace

namespace {

// Both rows edit the same boxColor: the border row under classic, the box colour row under boxed.
// The panel alone doesn't change the colour when the style changes, so the clear colour chosen by
// "No Border" is still there after the switch to boxed.
TEST_F(GeneratorViewTest, StyleRowsFollowTheStyleAndPickIntoTheBoxColour)
{
    EXPECT_EQ(panel->stylePicker()->currentIndex(), 0); // classic
    EXPECT_TRUE(panel->borderRow()->isVisible());
    EXPECT_FALSE(panel->boxColorRow()->isVisible());
    EXPECT_EQ(panel->borderPicker()->currentIndex(), 0); // black: "Border"
    panel->borderPicker()->segment(1)->click();
    EXPECT_EQ(settings->boxColor().alpha(), 0); // "No Border"

    panel->stylePicker()->segment(1)->click();
    EXPECT_EQ(settings->selectedStyle(), TextStyle::boxed);
    EXPECT_TRUE(panel->boxColorRow()->isVisible());
    EXPECT_FALSE(panel->borderRow()->isVisible());
    EXPECT_EQ(panel->boxColorPicker()->currentIndex(), -1); // clear is neither white nor black
    settings->setBoxColor(Qt::white);
    EXPECT_EQ(panel->boxColorPicker()->currentIndex(), 0);

    // These two styles use neither row. They are set on the settings, not the picker, so row
    // visibility has to follow the model.
    for (TextStyle style : {TextStyle::modern, TextStyle::neon}) {
        settings->setSelectedStyle(style);
        EXPECT_FALSE(panel->boxColorRow()->isVisible());
        EXPECT_FALSE(panel->borderRow()->isVisible());
    }
    EXPECT_EQ(settings->boxColor(), QColor(Qt::white)); // hiding a row keeps the colour
}

} // namespace
