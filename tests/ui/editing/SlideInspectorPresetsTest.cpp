/*
 * Checks the preset section of the slide inspector: listing, saving, applying and deleting stored
 * styles. Tests show a slide first, put presets into the shared context, and then work the menu,
 * the buttons and the save sheet through key and mouse events. Results are read from three places:
 * the slide's fields, the presets fetched from the context, and the fixture's log of property
 * writes. The log is cleared just before an action where the exact writes matter, because setup on
 * a shown slide is logged too.
 */
#include "InspectorFixture.h"

#include "core/model/ColorHex.h"
#include "core/rendering/SystemColors.h"
#include "ui/common/ColorOptionPicker.h"
#include "ui/common/Palette.h"
#include "ui/common/TintedActionLabel.h"
#include "ui/editing/SavePresetSheet.h"
#include "ui/editing/SlidePresetsSection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace fw {
namespace {

using test::InspectorFixture;

class SlidePresets : public InspectorFixture {
protected:
    // The style is set before the slide is shown, so the inspector starts out with the rows that
    // belong to it.
    std::shared_ptr<Slide> showSlide(TextStyle style = TextStyle::boxed)
    {
        auto slideshow = makeSlideshow(1, QStringLiteral("p"));
        auto slide = slideshow->slides()[0];
        slide->setTextStyle(style);
        show(slide, slideshow);
        return slide;
    }

    // Stores a preset whose six position and scale values all differ, so a test that applies it
    // notices two swapped fields. A larger secondsAgo makes the preset older and so puts it lower
    // in the menu.
    std::shared_ptr<SlidePreset> storedPreset(const QString& name, TextStyle style, const QString& hex,
                                              qint64 secondsAgo = 0)
    {
        auto source = makeSlide(QStringLiteral("src"), style);
        source->setBoxColorHex(hex);
        source->setTextX(0.25);
        source->setTextY(0.35);
        source->setTextScale(2.0);
        source->setSubtitleX(0.45);
        source->setSubtitleY(0.55);
        source->setSubtitleScale(0.75);
        auto preset = SlidePreset::create(*source, name);
        // The time is set before the insert, so the menu can place the preset correctly as soon as
        // it learns of it.
        preset->setCreatedAt(QDateTime::currentDateTime().addSecs(-secondsAgo));
        context->insert(preset);
        return preset;
    }

    // Needs a live inspector, so a slide must be shown before this or the lookups below are used.
    SlidePresetsSection& section() const { return *inspector->presetsSection(); }
    QComboBox* menu() const { return find<QComboBox>(QStringLiteral("presetPicker")); }
    // Reads the rows from the combo box itself, so the tests compare what the user sees and not
    // the section's own list.
    QStringList menuRows() const
    {
        QStringList rows;
        for (int i = 0; i < menu()->count(); ++i)
            rows << menu()->itemText(i);
        return rows;
    }
    // Opens the sheet by keyboard. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    SavePresetSheet* openSheet()
    {
        auto* save = find<QPushButton>(QStringLiteral("savePresetButton"));
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Space);
        SavePresetSheet* sheet = section().saveSheet();
        EXPECT_TRUE(sheet && sheet->isVisible());
        return sheet;
    }
};

// With nothing stored the menu keeps its "None" row, and neither button has a preset to act on.
TEST_F(SlidePresets, NoPresetsOffersNoneWithDisabledGreyButtons)
{
    showSlide();
    EXPECT_EQ(menuRows(), QStringList{QStringLiteral("None")});
    EXPECT_EQ(menu()->accessibleName(), QStringLiteral("Preset"));
    for (const char* name : {"applyPresetButton", "deletePresetButton"}) {
        auto* button = find<TintedActionLabel>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->foreground(), Palette::secondaryLabel());
        EXPECT_EQ(button->background(), SystemColors::systemGray(0.1));
    }
}

TEST_F(SlidePresets, SavingTrimsSpacesAndTabsStoresTheStyleAndSelectsIt)
{
    auto slide = showSlide(TextStyle::neon);
    slide->setTextX(0.3);
    slide->setBoxColorHex(QStringLiteral("11223344"));
    // Sixty seconds old, so the preset saved below must be listed above it.
    storedPreset(QStringLiteral("Older"), TextStyle::classic, QStringLiteral("000000"), 60);

    SavePresetSheet* sheet = openSheet();
    EXPECT_EQ(sheet->size(), QSize(300, 150));
    EXPECT_EQ(sheet->nameField()->placeholderText(), QStringLiteral("Preset Name"));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    QTest::keyClicks(sheet->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    // Return with only spaces saves nothing.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    // The one preset is "Older", put in by the test itself.
    EXPECT_EQ(context->fetch<SlidePreset>().size(), 1u);

    sheet->nameField()->clear();
    // Trimming works on the ends alone: the space inside "Bold Look" has to survive.
    QTest::keyClicks(sheet->nameField(), QStringLiteral("\t  Bold Look  \t"));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());

    const auto presets = context->fetch<SlidePreset>();
    ASSERT_EQ(presets.size(), 2u);
    // Nothing in the test selects the new preset, so the section must have done so when the sheet
    // saved.
    auto saved = section().selectedPreset();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name(), QStringLiteral("Bold Look"));
    EXPECT_EQ(saved->textStyle(), TextStyle::neon);
    EXPECT_EQ(saved->boxColorHex(), QStringLiteral("11223344"));
    EXPECT_EQ(saved->textX(), 0.3);
    EXPECT_EQ(menuRows(), (QStringList{QStringLiteral("None"), QStringLiteral("Bold Look"), QStringLiteral("Older")}));
    // Row 0 is "None" and the newest preset comes next, so the saved one sits at row 1.
    EXPECT_EQ(menu()->currentIndex(), 1);
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("applyPresetButton"))->isEnabled());

    // Apply straight after writes the same values back: nothing changes.
    writes.clear();
    QTest::mouseClick(find<QPushButton>(QStringLiteral("applyPresetButton")), Qt::LeftButton);
    EXPECT_TRUE(writesTo(*slide).empty());

    // The sheet opens empty again; Escape cancels without saving.
    sheet = openSheet();
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());
    QTest::keyClicks(sheet->nameField(), QStringLiteral("Never"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    // Still "Older" and "Bold Look"; the typed "Never" was dropped.
    EXPECT_EQ(context->fetch<SlidePreset>().size(), 2u);
}

TEST_F(SlidePresets, NamesTrimOnlySpacesAndTabs)
{
    EXPECT_EQ(SavePresetSheet::trimmedName(QStringLiteral("  word  ")), QStringLiteral("word"));
    EXPECT_EQ(SavePresetSheet::trimmedName(QStringLiteral("\tword\t")), QStringLiteral("word"));
    // A newline is not trimmed, and trimming stops at it, so the space before the last newline
    // stays as well.
    EXPECT_EQ(SavePresetSheet::trimmedName(QStringLiteral("\nword \n")), QStringLiteral("\nword \n"));
    EXPECT_EQ(SavePresetSheet::trimmedName(QStringLiteral(" \t ")), QString());
}

// Apply copies style, colour text, two positions and two scales, and leaves the slide's text
// alone. What ends up in boxColorHex depends on whether the same colour row is on screen before
// and after, which the cases spell out.
TEST_F(SlidePresets, ApplyWritesTheEightFieldsAndTheColourRowRule)
{
    struct Case {
        TextStyle slideStyle;
        TextStyle presetStyle;
        QString presetHex;
        QString storedHex;  // boxColorHex after Apply
        const char* rowAfter; // picker on screen after Apply, or null
    };
    // The watcher's text has capital letters and no alpha part for an opaque colour: "ff0000" and
    // "FF0000FF" both become "FF0000". Where the watcher does not write, the preset's spelling is
    // kept, as in "ff0000".
    const Case cases[] = {
        // Same row before and after: the row's watcher writes the colour as hex text.
        {TextStyle::boxed, TextStyle::boxed, QStringLiteral("ff0000"), QStringLiteral("FF0000"), "boxColorPicker"},
        {TextStyle::classic, TextStyle::classic, QStringLiteral("FF0000FF"), QStringLiteral("FF0000"), "borderPicker"},
        // A row that comes on screen only takes the colour; the preset's text stays.
        {TextStyle::boxed, TextStyle::classic, QStringLiteral("ff0000"), QStringLiteral("ff0000"), "borderPicker"},
        {TextStyle::modern, TextStyle::boxed, QStringLiteral("ff0000"), QStringLiteral("ff0000"), "boxColorPicker"},
        // No row after: the preset's text unchanged.
        {TextStyle::boxed, TextStyle::neon, QStringLiteral("ff0000"), QStringLiteral("ff0000"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presetHex.toStdString() + " " + TextStyles::rawValue(c.presetStyle).toStdString());
        // The case before leaves the shared colour red. Without this reset, applying another red
        // preset would not change it, and the watcher would have nothing to react to.
        boxColor.setValue(QColor(Qt::white));
        auto slide = showSlide(c.slideStyle);
        slide->setText(QStringLiteral("keep"));
        auto preset = storedPreset(QStringLiteral("P"), c.presetStyle, c.presetHex);
        // Presets of earlier cases stay in the context under the same name "P", so the choice is
        // made by object and not by name.
        section().setSelectedPreset(preset);
        // Drops the writes made by the setup above, so the log holds what Apply does and nothing
        // else.
        writes.clear();
        QTest::mouseClick(find<QPushButton>(QStringLiteral("applyPresetButton")), Qt::LeftButton);

        EXPECT_EQ(slide->textStyle(), c.presetStyle);
        EXPECT_EQ(slide->boxColorHex(), c.storedHex);
        EXPECT_EQ(slide->textX(), 0.25);
        EXPECT_EQ(slide->textY(), 0.35);
        EXPECT_EQ(slide->textScale(), 2.0);
        EXPECT_EQ(slide->subtitleX(), 0.45);
        EXPECT_EQ(slide->subtitleY(), 0.55);
        EXPECT_EQ(slide->subtitleScale(), 0.75);
        EXPECT_EQ(slide->text(), QStringLiteral("keep"));
        EXPECT_EQ(hexFromColor(boxColor.value()), QStringLiteral("FF0000"));
        EXPECT_EQ(section().selectedPreset(), preset);
        // A null rowAfter means that both rows must be absent.
        for (const char* row : {"boxColorPicker", "borderPicker"})
            EXPECT_EQ(inspector->findChild<QWidget*>(QString::fromLatin1(row)) != nullptr,
                      c.rowAfter && QByteArray(row) == c.rowAfter)
                << row;
        // The preset's fields in the order apply writes them, then the watcher's write.
        std::vector<Property> expected{Property::textX,     Property::textY,         Property::subtitleX,
                                       Property::subtitleY, Property::textScale,     Property::subtitleScale};
        // A field set to the value it already has is not expected in the log, so textStyle appears
        // when the style really changes. Boxed to boxed gives six layout writes and two of
        // boxColorHex; boxed to classic gives six, then textStyle, then one of boxColorHex.
        if (c.slideStyle != c.presetStyle)
            expected.push_back(Property::textStyle);
        expected.push_back(Property::boxColorHex);
        if (c.storedHex != c.presetHex)
            expected.push_back(Property::boxColorHex);
        EXPECT_EQ(writesTo(*slide), expected);
        // The colour is shared between cases, so an inspector left alive would still react to the
        // next case's reset. The pointer is cleared because the fixture must not keep one to a
        // deleted widget.
        delete inspector;
        inspector = nullptr;
    }
}

// Deleting a preset resets the choice, but a slide holds its own copies of the values, so an
// applied style outlives its preset.
TEST_F(SlidePresets, DeleteReturnsToNoneAndSlidesKeepTheirFields)
{
    auto slide = showSlide(TextStyle::modern);
    storedPreset(QStringLiteral("Old"), TextStyle::neon, QStringLiteral("AA0000"), 10);
    storedPreset(QStringLiteral("New"), TextStyle::classic, QStringLiteral("00AA00"), 0);
    EXPECT_EQ(menuRows(), (QStringList{QStringLiteral("None"), QStringLiteral("New"), QStringLiteral("Old")}));

    // Down in the closed menu picks the next row, as a click would.
    menu()->setFocus();
    // From "None" at row 0, the first press reaches "New" at row 1 and the second "Old" at row 2.
    QTest::keyClick(menu(), Qt::Key_Down);
    QTest::keyClick(menu(), Qt::Key_Down);
    ASSERT_TRUE(section().selectedPreset());
    EXPECT_EQ(section().selectedPreset()->name(), QStringLiteral("Old"));
    auto* apply = find<TintedActionLabel>(QStringLiteral("applyPresetButton"));
    auto* remove = find<TintedActionLabel>(QStringLiteral("deletePresetButton"));
    EXPECT_EQ(apply->foreground(), SystemColors::systemBlue());
    EXPECT_EQ(remove->foreground(), SystemColors::systemRed());
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(slide->textStyle(), TextStyle::neon);

    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    EXPECT_EQ(context->fetch<SlidePreset>().size(), 1u);
    EXPECT_EQ(menuRows(), (QStringList{QStringLiteral("None"), QStringLiteral("New")}));
    EXPECT_EQ(menu()->currentIndex(), 0);
    EXPECT_FALSE(section().selectedPreset());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(slide->textStyle(), TextStyle::neon);
    // Neon has no colour row, so the preset's text was stored as it was.
    EXPECT_EQ(slide->boxColorHex(), QStringLiteral("AA0000"));
}

// The section watches the context: inserts, deletes, new times and new names have to reach the
// menu without the inspector being told. Two presets share a name here to show that rows are tied
// to objects.
TEST_F(SlidePresets, MenuFollowsInsertsAndDeletesMadeElsewhere)
{
    showSlide();
    auto a = storedPreset(QStringLiteral("Same"), TextStyle::boxed, QStringLiteral("000000"), 30);
    auto b = storedPreset(QStringLiteral("Same"), TextStyle::neon, QStringLiteral("000000"), 20);
    EXPECT_EQ(menuRows(), (QStringList{QStringLiteral("None"), QStringLiteral("Same"), QStringLiteral("Same")}));
    // The list has no entry for "None", so its index is one less than the menu row: b, the newer,
    // is entry 0 and row 1, and a is entry 1 and row 2.
    EXPECT_EQ(section().presets()[0], b);
    section().setSelectedPreset(a);
    EXPECT_EQ(menu()->currentIndex(), 2);

    // A newer one heads the list; the choice stays on its preset.
    storedPreset(QStringLiteral("Newest"), TextStyle::classic, QStringLiteral("000000"), 0);
    EXPECT_EQ(menuRows()[1], QStringLiteral("Newest"));
    // The new first row pushes a from row 2 to row 3, so the index must move for the choice to
    // stay the same.
    EXPECT_EQ(menu()->currentIndex(), 3);
    // Presets saved within one clock tick still list newest first.
    auto sameTick1 = storedPreset(QStringLiteral("T1"), TextStyle::classic, QStringLiteral("000000"), 0);
    auto sameTick2 = storedPreset(QStringLiteral("T2"), TextStyle::classic, QStringLiteral("000000"), 0);
    // With equal times the preset inserted later, T2, must come first. The time is changed after
    // the insert, so the menu also has to follow that.
    sameTick2->setCreatedAt(sameTick1->createdAt());
    EXPECT_EQ(menuRows()[1], QStringLiteral("T2"));

    // Deleting the chosen preset elsewhere leaves nothing chosen.
    context->remove(a);
    // The names are equal, so the count shows that one of the two rows went, not which.
    EXPECT_EQ(menuRows().count(QStringLiteral("Same")), 1);
    EXPECT_FALSE(section().selectedPreset());
    EXPECT_EQ(menu()->currentIndex(), 0);
    // A renamed preset shows its new name.
    b->setName(QStringLiteral("Renamed"));
    EXPECT_TRUE(menuRows().contains(QStringLiteral("Renamed")));
}

// The choice belongs to the section and not to the slide, so Apply after a switch writes to the
// slide now shown and leaves the earlier one alone.
TEST_F(SlidePresets, TheChosenPresetStaysWhenAnotherSlideIsShown)
{
    auto slideshow = makeSlideshow(2, QStringLiteral("s"));
    show(slideshow->slides()[0], slideshow);
    auto preset = storedPreset(QStringLiteral("Keep"), TextStyle::modern, QStringLiteral("123456"));
    section().setSelectedPreset(preset);
    inspector->setSlide(slideshow->slides()[1], slideshow);
    EXPECT_EQ(section().selectedPreset(), preset);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("applyPresetButton")), Qt::LeftButton);
    EXPECT_EQ(slideshow->slides()[1]->textStyle(), TextStyle::modern);
    EXPECT_EQ(slideshow->slides()[0]->textStyle(), TextStyle::classic);
}

} // namespace
} // namespace fw
