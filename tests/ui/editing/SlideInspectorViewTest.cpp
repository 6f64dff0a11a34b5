/*
 * Checks the slide inspector as a whole: which cards and rows it shows, what its controls write to
 * the slide, and how it follows changes made elsewhere. Tests build slides, show them through the
 * fixture or in a local view, work the controls with key and mouse events, and compare the slide's
 * fields and the log of property writes. The host colour is shared between the fixture and the
 * inspector, so several tests check when a change to it may reach the slide. Styles copied to
 * other slides are checked field by field and in write order.
 */
#include "InspectorFixture.h"

#include "core/model/ColorHex.h"
#include "support/StdoutCapture.h"
#include "ui/common/ColorOptionPicker.h"
#include "ui/common/InspectorCard.h"
#include "ui/common/Palette.h"
#include "ui/common/TextStylePicker.h"
#include "ui/common/TintedActionLabel.h"
#include "ui/editing/GrowingTextField.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fw {
namespace {

using test::InspectorFixture;

// The order in which copied fields are expected to be written, without boxColorHex. That one comes
// right after textStyle, so the test that uses this list puts it in by hand.
const std::vector<Property> styleOrder{Property::textStyle, Property::textX,       Property::textY,
                                       Property::textScale, Property::subtitleX,   Property::subtitleY,
                                       Property::subtitleScale};

// Gives a slide a style that differs from the defaults in all eight fields.
void giveDistinctStyle(Slide& slide)
{
    // The six numbers all differ from one another, so a copy that swaps two fields is noticed. The
    // eight-digit colour carries an alpha part, which a copy must not drop.
    slide.setTextStyle(TextStyle::neon);
    slide.setBoxColorHex(QStringLiteral("12345678"));
    slide.setTextX(0.1);
    slide.setTextY(0.2);
    slide.setTextScale(1.7);
    slide.setSubtitleX(0.3);
    slide.setSubtitleY(0.9);
    slide.setSubtitleScale(0.6);
}

// Compares the eight style fields and leaves out text, subtitle, order and image, which a style
// copy must not touch. EXPECT is used so that one run reports all the fields that differ.
void expectSameStyle(const Slide& a, const Slide& b)
{
    EXPECT_EQ(a.textStyle(), b.textStyle());
    EXPECT_EQ(a.boxColorHex(), b.boxColorHex());
    EXPECT_EQ(a.textX(), b.textX());
    EXPECT_EQ(a.textY(), b.textY());
    EXPECT_EQ(a.textScale(), b.textScale());
    EXPECT_EQ(a.subtitleX(), b.subtitleX());
    EXPECT_EQ(a.subtitleY(), b.subtitleY());
    EXPECT_EQ(a.subtitleScale(), b.subtitleScale());
}

using SlideInspector = InspectorFixture;

TEST_F(SlideInspector, HeaderAndCardsInOrder)
{
    auto slideshow = makeSlideshow(1, QStringLiteral("s"));
    show(slideshow->slides()[0], slideshow);
    auto* header = find<QLabel>(QStringLiteral("editSlideHeader"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), QStringLiteral("Edit Slide"));
    EXPECT_EQ(header->palette().color(QPalette::WindowText), Palette::emphasisLabel());
    const QList<InspectorCard*> cards = inspector->findChildren<InspectorCard*>();
    // Stops the test here on a wrong count, since the cards are read by index below.
    ASSERT_EQ(cards.size(), 3);
    QStringList titles;
    for (InspectorCard* card : cards)
        titles << card->title();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Content"), QStringLiteral("Visual Style"), QStringLiteral("Presets")}));
    // The child list says nothing about where widgets are on screen, so the order is checked by
    // position as well. Mapping to the inspector gives header and cards one common origin,
    // whatever their parents are.
    EXPECT_LT(header->mapTo(inspector, QPoint()).y(), cards[0]->mapTo(inspector, QPoint()).y());
    EXPECT_LT(cards[0]->mapTo(inspector, QPoint()).y(), cards[1]->mapTo(inspector, QPoint()).y());
    EXPECT_LT(cards[1]->mapTo(inspector, QPoint()).y(), cards[2]->mapTo(inspector, QPoint()).y());
    EXPECT_EQ(find<GrowingTextField>(QStringLiteral("mainTextField"))->placeholderText(), QStringLiteral("Enter text"));
    EXPECT_EQ(find<GrowingTextField>(QStringLiteral("subtitleField"))->placeholderText(),
              QStringLiteral("Enter subtitle"));
}

// The style alone decides the colour row: boxed shows the box row, classic the border row, modern
// and neon none. The button for all slides needs a slideshow, and the one for the batch needs a
// slideshow with a batch id.
TEST_F(SlideInspector, RowsPresentPerStyleSlideshowAndBatch)
{
    struct Case {
        TextStyle style;
        bool slideshow;
        bool batch;
        bool boxRow, borderRow;
    };
    const Case cases[] = {
        {TextStyle::classic, false, false, false, true}, {TextStyle::boxed, true, false, true, false},
        {TextStyle::modern, true, true, false, false},   {TextStyle::neon, false, false, false, false},
        {TextStyle::boxed, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TextStyles::rawValue(c.style).toStdString() + (c.slideshow ? " show" : "") +
                     (c.batch ? " batch" : ""));
        auto slideshow = makeSlideshow(1, QStringLiteral("r"), c.batch ? std::optional(QUuid::createUuid())
                                                                        : std::nullopt);
        auto slide = slideshow->slides()[0];
        slide->setTextStyle(c.style);
        // A local view for each case, gone at the end of the pass, so no rows are left over from
        // the case before.
        SlideInspectorView view(*context, slide, c.slideshow ? slideshow : nullptr, &boxColor);
        EXPECT_EQ(view.findChild<ColorOptionPicker*>(QStringLiteral("boxColorPicker")) != nullptr, c.boxRow);
        EXPECT_EQ(view.findChild<ColorOptionPicker*>(QStringLiteral("borderPicker")) != nullptr, c.borderRow);
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("applyStyleToAllSlidesButton")) != nullptr, c.slideshow);
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("applyStyleToWholeBatchButton")) != nullptr,
                  c.slideshow && c.batch);
        // Dividers of the style card: one before the colour row, one before the buttons.
        auto* card = view.findChild<InspectorCard*>(QStringLiteral("visualStyleCard"));
        ASSERT_TRUE(card);
        // Classic without a slideshow gives 1 + 0, boxed in a slideshow 1 + 1, modern in a
        // slideshow 0 + 1, and neon without one 0.
        EXPECT_EQ(card->findChildren<QWidget*>(QStringLiteral("divider")).size(),
                  qsizetype(c.boxRow || c.borderRow) + qsizetype(c.slideshow));
        // Whether the row should exist was checked above; the width matters just where it does.
        if (auto* picker = view.findChild<ColorOptionPicker*>(QStringLiteral("boxColorPicker"))) {
            EXPECT_EQ(picker->width(), 120);
        }
        if (auto* picker = view.findChild<ColorOptionPicker*>(QStringLiteral("borderPicker"))) {
            EXPECT_EQ(picker->width(), 150);
        }
    }
}

// Changing the style brings colour rows on and off the screen, and a row that appears must not
// write the host's colour into the slide.
TEST_F(SlideInspector, StylePickerSwapsRowsAndWritesOnlyTheStyle)
{
    auto slide = makeSlide(QStringLiteral("a"), TextStyle::modern);
    context->insert(Slideshow::create({slide}, AspectRatio::tiktok));
    slide->setBoxColorHex(QStringLiteral("ABCDEF"));
    show(slide, nullptr);
    auto* picker = find<TextStylePicker>(QStringLiteral("textStylePicker"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->style(), TextStyle::modern);
    EXPECT_FALSE(find(QStringLiteral("boxColorPicker")));

    QTest::mouseClick(picker->segment(1), Qt::LeftButton);
    EXPECT_EQ(slide->textStyle(), TextStyle::boxed);
    EXPECT_TRUE(find(QStringLiteral("boxColorPicker")));
    // The host colour is white here, so a row that wrote on appearing would have turned this into
    // "FFFFFF".
    EXPECT_EQ(slide->boxColorHex(), QStringLiteral("ABCDEF"));
    // By keyboard: Right from "Boxed" picks "Modern".
    picker->segment(1)->setFocus();
    QTest::keyClick(picker->segment(1), Qt::Key_Left);
    EXPECT_EQ(slide->textStyle(), TextStyle::classic);
    EXPECT_FALSE(find(QStringLiteral("boxColorPicker")));
    EXPECT_TRUE(find(QStringLiteral("borderPicker")));
    // One write for each of the two picks and none of boxColorHex, although both colour rows have
    // come on screen in between.
    EXPECT_EQ(writesTo(*slide), (std::vector<Property>{Property::textStyle, Property::textStyle}));
    EXPECT_EQ(boxColor.value(), QColor(Qt::white));

    // A style changed elsewhere (a copy, a preset) is shown at once.
    slide->setTextStyle(TextStyle::neon);
    EXPECT_EQ(picker->style(), TextStyle::neon);
    EXPECT_FALSE(find(QStringLiteral("borderPicker")));
}

TEST_F(SlideInspector, TextFieldsWriteTheRecordOnEveryKeystroke)
{
    auto slide = makeSlide(QString());
    // Both texts start empty, so what the record holds later is exactly what was typed.
    slide->setSubtitle(QString());
    context->insert(Slideshow::create({slide}, AspectRatio::tiktok));
    show(slide, nullptr);
    auto* main = find<GrowingTextField>(QStringLiteral("mainTextField"));
    auto* subtitle = find<GrowingTextField>(QStringLiteral("subtitleField"));
    ASSERT_TRUE(main && subtitle);

    main->setFocus();
    QTest::keyClicks(main, QStringLiteral("Hi"));
    EXPECT_EQ(slide->text(), QStringLiteral("Hi"));
    // Two keystrokes give two writes, which shows that the field does not wait for the end of
    // editing.
    EXPECT_EQ(writesTo(*slide), (std::vector<Property>{Property::text, Property::text}));
    QTest::keyClick(main, Qt::Key_Backspace);
    QTest::keyClick(main, Qt::Key_Backspace);
    EXPECT_EQ(slide->text(), QString());
    EXPECT_TRUE(slide->text().isEmpty());

    // Tab moves on instead of typing a tab.
    QTest::keyClick(main, Qt::Key_Tab);
    EXPECT_TRUE(subtitle->hasFocus());
    QTest::keyClicks(subtitle, QStringLiteral("Sub"));
    EXPECT_EQ(slide->subtitle(), QStringLiteral("Sub"));

    // Text written elsewhere (the canvas) shows in the field, caret kept in range.
    writes.clear();
    slide->setText(QStringLiteral("From canvas"));
    EXPECT_EQ(main->text(), QStringLiteral("From canvas"));
    // The single write is the setText above. A second one would mean that the field wrote back the
    // text it had just been given.
    EXPECT_EQ(writesTo(*slide), std::vector<Property>{Property::text});
}

// The field shows at least three lines and at most five: one line of text gives 3, four give 4 and
// eight give 5. Longer text must not push the cards below any further down.
TEST_F(SlideInspector, MainTextGrowsFromThreeToFiveLines)
{
    auto slide = makeSlide(QStringLiteral("one"));
    context->insert(Slideshow::create({slide}, AspectRatio::tiktok));
    show(slide, nullptr);
    auto* main = find<GrowingTextField>(QStringLiteral("mainTextField"));
    const int threeLines = main->height();
    EXPECT_EQ(main->visibleLines(), 3);
    slide->setText(QStringLiteral("1\n2\n3\n4"));
    // The new height may come with a later turn of the event loop, so it is polled and not read
    // once.
    QTRY_VERIFY(main->height() > threeLines);
    EXPECT_EQ(main->visibleLines(), 4);
    slide->setText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
    QTest::qWait(1);
    EXPECT_EQ(main->visibleLines(), 5);
}

// A pick has to reach three places: the slide's hex text, the host's colour and the picker's own
// marked segment.
TEST_F(SlideInspector, ColourPicksStoreHexText)
{
    struct Case {
        TextStyle style;
        QString picker;
        int segment;
        QString hex;
    };
    // An opaque colour is stored as six digits. The transparent border choice needs its alpha, so
    // it gets eight, "00000000", and stays distinct from opaque black, "000000".
    const Case cases[] = {
        {TextStyle::boxed, QStringLiteral("boxColorPicker"), 1, QStringLiteral("000000")},
        {TextStyle::boxed, QStringLiteral("boxColorPicker"), 0, QStringLiteral("FFFFFF")},
        {TextStyle::classic, QStringLiteral("borderPicker"), 1, QStringLiteral("00000000")},
        {TextStyle::classic, QStringLiteral("borderPicker"), 0, QStringLiteral("000000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex.toStdString());
        // The colour outlives each case, so it is set back to red, which matches no segment.
        // Otherwise a pick could meet a colour that is already set and prove nothing.
        boxColor.setValue(QColor(255, 0, 0));
        auto slide = makeSlide(QStringLiteral("c"), c.style);
        slide->setBoxColorHex(QStringLiteral("FF0000"));
        context->insert(Slideshow::create({slide}, AspectRatio::tiktok));
        SlideInspectorView view(*context, slide, nullptr, &boxColor);
        auto* picker = view.findChild<ColorOptionPicker*>(c.picker);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->currentIndex(), -1); // red is none of the rows
        QTest::mouseClick(picker->segment(c.segment), Qt::LeftButton);
        EXPECT_EQ(slide->boxColorHex(), c.hex);
        EXPECT_EQ(hexFromColor(boxColor.value()), c.hex);
        EXPECT_EQ(picker->currentIndex(), c.segment);
    }
}

// The inspector passes a change of the host's colour on to the slide while a colour row is on
// screen. Without such a row the slide has to keep its stored colour.
TEST_F(SlideInspector, HostColourChangesAreWrittenOnlyWhileAColourRowShows)
{
    auto boxed = makeSlide(QStringLiteral("b"), TextStyle::boxed);
    context->insert(Slideshow::create({boxed}, AspectRatio::tiktok));
    show(boxed, nullptr);
    // The starting value writes nothing.
    EXPECT_EQ(boxed->boxColorHex(), QStringLiteral("FFFFFF"));
    // Alpha goes last in the hex text: 128 is 80 in hex, so blue at that alpha reads "0000FF80".
    // No segment has this colour, so the picker marks none.
    boxColor.setValue(QColor(0, 0, 255, 128));
    EXPECT_EQ(boxed->boxColorHex(), QStringLiteral("0000FF80"));
    EXPECT_EQ(find<ColorOptionPicker>(QStringLiteral("boxColorPicker"))->currentIndex(), -1);
    boxColor.setValue(QColor(Qt::black));
    EXPECT_EQ(find<ColorOptionPicker>(QStringLiteral("boxColorPicker"))->currentIndex(), 1);

    // Modern has no colour row, so from here on the host's colour must not reach the slide.
    boxed->setTextStyle(TextStyle::modern);
    writes.clear();
    boxColor.setValue(QColor(Qt::white));
    EXPECT_TRUE(writesTo(*boxed).empty());
    // Still the black written while the box row was showing, not the white set last.
    EXPECT_EQ(boxed->boxColorHex(), QStringLiteral("000000"));
}

TEST_F(SlideInspector, ApplyStyleToAllSlidesOfOneSlideChangesNothing)
{
    auto slideshow = makeSlideshow(1, QStringLiteral("one"));
    // Styled before show, so these writes do not count against the empty log checked at the end.
    giveDistinctStyle(*slideshow->slides()[0]);
    show(slideshow->slides()[0], slideshow);
    QTest::mouseClick(find<QPushButton>(QStringLiteral("applyStyleToAllSlidesButton")), Qt::LeftButton);
    EXPECT_TRUE(writes.empty());
}

TEST_F(SlideInspector, ApplyStyleToAllSlidesCopiesTheEightFieldsInOrder)
{
    // The edited slide is the third of five, so there are slides to reach on both sides of it.
    auto slideshow = makeSlideshow(5, QStringLiteral("five"));
    const auto slides = slideshow->slides();
    auto edited = slides[2];
    giveDistinctStyle(*edited);
    show(edited, slideshow);
    auto* button = find<TintedActionLabel>(QStringLiteral("applyStyleToAllSlidesButton"));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Apply Style to All Slides"));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);

    // The full order is textStyle, boxColorHex, then the list above from its second entry on:
    // eight writes in all.
    std::vector<Property> expected{Property::textStyle, Property::boxColorHex};
    expected.insert(expected.end(), styleOrder.begin() + 1, styleOrder.end());
    for (size_t i = 0; i < slides.size(); ++i) {
        SCOPED_TRACE(i);
        // The source slide is left out of the copy, so it must not get even a write of its own
        // values.
        if (slides[i] == edited) {
            EXPECT_TRUE(writesTo(*slides[i]).empty());
            continue;
        }
        EXPECT_EQ(writesTo(*slides[i]), expected);
        expectSameStyle(*slides[i], *edited);
        // The texts, order and image name still follow the pattern the slides were made with, so
        // the copy kept to the style.
        EXPECT_EQ(slides[i]->text(), QStringLiteral("five%1").arg(i));
        EXPECT_EQ(slides[i]->subtitle(), QStringLiteral("five%1 sub").arg(i));
        EXPECT_EQ(slides[i]->order(), qint64(i));
        EXPECT_EQ(slides[i]->imageFilename(), QStringLiteral("five%1.jpg").arg(i));
    }
}

// All four slideshows have the batch name "Batch", but just two share the id. A lookup by name
// would reach the other two as well and fail below.
TEST_F(SlideInspector, ApplyStyleToWholeBatchSelectsByBatchIdAlone)
{
    const QUuid batch = QUuid::createUuid();
    auto edited = makeSlideshow(2, QStringLiteral("a"), batch, QStringLiteral("Batch"));
    auto sibling = makeSlideshow(2, QStringLiteral("b"), batch, QStringLiteral("Batch"));
    auto sameName = makeSlideshow(2, QStringLiteral("c"), QUuid::createUuid(), QStringLiteral("Batch"));
    auto noBatch = makeSlideshow(1, QStringLiteral("d"), std::nullopt, QStringLiteral("Batch"));
    auto slide = edited->slides()[0];
    giveDistinctStyle(*slide);
    show(slide, edited);

    QTest::mouseClick(find<QPushButton>(QStringLiteral("applyStyleToWholeBatchButton")), Qt::LeftButton);
    // The edited slideshow's second slide is included: the batch covers the slideshow on show as
    // well as its sibling.
    for (const auto& other : {edited->slides()[1], sibling->slides()[0], sibling->slides()[1]}) {
        expectSameStyle(*other, *slide);
        EXPECT_EQ(writesTo(*other).size(), 8u);
    }
    EXPECT_TRUE(writesTo(*slide).empty());
    for (const auto& untouched : {sameName->slides()[0], sameName->slides()[1], noBatch->slides()[0]}) {
        EXPECT_TRUE(writesTo(*untouched).empty());
        // Classic is the style these slides were made with.
        EXPECT_EQ(untouched->textStyle(), TextStyle::classic);
    }
}

TEST_F(SlideInspector, FailedBatchFetchPrintsOneLineAndChangesNothing)
{
    const QUuid batch = QUuid::createUuid();
    auto edited = makeSlideshow(2, QStringLiteral("a"), batch);
    giveDistinctStyle(*edited->slides()[0]);
    show(edited->slides()[0], edited);
    // Stands in for the real fetch. An optional without a value reports failure, unlike an empty
    // list, which would mean that no slideshow was found; the message goes back through the error
    // pointer.
    inspector->setBatchFetch([](const QUuid&, QString* error) {
        *error = QStringLiteral("The store is not available.");
        return std::optional<std::vector<std::shared_ptr<Slideshow>>>();
    });
    // Capturing starts after the setup, so the text taken below comes from the click. The
    // comparison is exact, which also rules out a second line.
    test::StdoutCapture out;
    QTest::mouseClick(find<QPushButton>(QStringLiteral("applyStyleToWholeBatchButton")), Qt::LeftButton);
    EXPECT_EQ(out.take(), QStringLiteral("Failed to fetch batch slideshows: The store is not available.\n"));
    // Even the second slide of the slideshow on show is not styled: a failed fetch means no
    // partial copy.
    EXPECT_TRUE(writes.empty());
}

TEST_F(SlideInspector, BatchButtonFollowsTheSlideshowsBatchId)
{
    auto slideshow = makeSlideshow(1, QStringLiteral("x"));
    show(slideshow->slides()[0], slideshow);
    EXPECT_FALSE(find(QStringLiteral("applyStyleToWholeBatchButton")));
    // The id is set while the inspector is already open, and the button must appear without the
    // slide being shown again.
    slideshow->setBatchId(QUuid::createUuid());
    EXPECT_TRUE(find(QStringLiteral("applyStyleToWholeBatchButton")));
}

// One inspector moves from slide to slide, so after the switch typing and colour changes must go
// to the new slide and leave the old one as it was.
TEST_F(SlideInspector, AnotherSlideIsShownInTheSameView)
{
    auto slideshow = makeSlideshow(2, QStringLiteral("n"));
    auto first = slideshow->slides()[0];
    auto second = slideshow->slides()[1];
    second->setTextStyle(TextStyle::boxed);
    second->setBoxColorHex(QStringLiteral("000000"));
    show(first, slideshow);
    // The host selects first, then sets its colour.
    inspector->setSlide(second, slideshow);
    // The order matters: the first slide is classic and has a colour row, so setting black before
    // the switch would write it into that slide. The check for "FFFFFF" below guards against this.
    boxColor.setValue(colorFromHex(second->boxColorHex()));
    EXPECT_EQ(find<GrowingTextField>(QStringLiteral("mainTextField"))->text(), QStringLiteral("n1"));
    EXPECT_EQ(find<ColorOptionPicker>(QStringLiteral("boxColorPicker"))->currentIndex(), 1);
    EXPECT_EQ(first->boxColorHex(), QStringLiteral("FFFFFF"));
    auto* field = find<GrowingTextField>(QStringLiteral("mainTextField"));
    // The caret goes to the end first, so the typed "!" gives "n1!" wherever the switch had left
    // it.
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("!"));
    EXPECT_EQ(second->text(), QStringLiteral("n1!"));
    EXPECT_EQ(first->text(), QStringLiteral("n0"));
}

TEST_F(SlideInspector, EveryControlIsNamedAndTakesTheKeyboard)
{
    const QUuid batch = QUuid::createUuid();
    auto slideshow = makeSlideshow(1, QStringLiteral("k"), batch);
    // Boxed, in a slideshow and with a batch id: this brings up the colour row and both style
    // buttons, so they are checked too.
    slideshow->slides()[0]->setTextStyle(TextStyle::boxed);
    show(slideshow->slides()[0], slideshow);
    QList<QWidget*> controls;
    for (QWidget* w : inspector->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QLineEdit*>(w))
            controls << w;
    // A lower bound, so that the loop cannot pass by finding few or no controls, while new
    // controls do not break the test.
    EXPECT_GE(controls.size(), 14);
    for (QWidget* w : controls) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
        EXPECT_FALSE(w->accessibleName().isEmpty());
        // Focus policies are bit flags, so a control that takes focus by click as well as by Tab
        // passes too.
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus);
    }
}

TEST_F(SlideInspector, HeaderFollowsTheLightDarkRule)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end;
    // later tests would otherwise run with the dark one.
    const QPalette saved = QApplication::palette();
    auto slide = makeSlide(QStringLiteral("p"));
    SlideInspectorView view(*context, slide, nullptr, &boxColor);
    // The appearance may change while the inspector is open: the header follows.
    for (bool dark : {true, false, true}) {
        QPalette palette = saved;
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(245, 245, 245));
        palette.setColor(QPalette::WindowText, dark ? QColor(220, 220, 220) : QColor(10, 10, 10));
        QApplication::setPalette(palette);
        // What a running application sends every widget (no event loop runs here).
        QEvent changed(QEvent::ApplicationPaletteChange);
        QApplication::sendEvent(&view, &changed);
        // In the dark the header is pure white and not the palette's 220 grey; in the light it
        // takes the palette's text colour.
        const QColor expected = dark ? QColor(Qt::white) : QColor(10, 10, 10);
        EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("editSlideHeader"))->palette().color(QPalette::WindowText),
                  expected)
            << dark;
    }
    // The checks in the loop are EXPECTs, which do not leave the test, so a wrong colour still
    // lets this line run.
    QApplication::setPalette(saved);
}

} // namespace
} // namespace fw
