/*
 * Drives the template library dialog through its buttons, rows and save sheet, and checks what
 * reaches an in-memory model and the slide text. The fixture plays the editor: the dialog gets one
 * function that returns `text` and one that replaces it, so saving reads the fixture's string and
 * loading overwrites it. Templates come in either through the sheet or straight into the context,
 * and the list has to follow both ways. The date test at the end needs no dialog.
 */
#include "core/model/ModelContext.h"
#include "ui/common/EmptyStateView.h"
#include "ui/generator/ContentLibraryView.h"
#include "ui/generator/SaveTemplateSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace fw;

namespace {

// Members are destroyed in reverse order, so `library`, declared last, goes first, while the
// context, text and host it was built on still exist.
class ContentLibraryViewTest : public ::testing::Test {
protected:
    std::unique_ptr<ModelContext> context = ModelContext::inMemory();
    QString text = QStringLiteral("current slide text");
    QWidget host;
    std::unique_ptr<ContentLibraryView> library;

    void SetUp() override { open(); }
    // May be called again within a test: the new dialog is built before the assignment destroys
    // the old one, and both work on the same context and text.
    void open()
    {
        library = std::make_unique<ContentLibraryView>(
            *context, [this] { return text; }, [this](const QString& t) { text = t; }, &host);
        library->show();
    }
    // Fetches anew on each call, so a check sees the model itself and not what the dialog shows.
    std::vector<std::shared_ptr<ContentTemplate>> templates() const { return context->fetch<ContentTemplate>(); }
    // With `creating` the sheet has a content editor for new text; without it the sheet takes the
    // current slide text and contentEditor() is null.
    SaveTemplateSheet* openSheet(bool creating)
    {
        (creating ? library->createNewButton() : library->saveCurrentButton())->click();
        return library->saveSheet();
    }
    // The pane is asked for anew each time because its widget depends on the selection. An empty
    // result means something other than a placeholder is shown.
    QString detailPlaceholderTitle() const
    {
        auto* placeholder = qobject_cast<EmptyStateView*>(library->detailPane());
        return placeholder ? placeholder->title() : QString();
    }
    // The name is read from the widget set on the row, not from the item's own text. The row must
    // exist, as nothing here checks for null.
    QString rowName(int row) const
    {
        auto* label = library->list()->itemWidget(library->list()->item(row))->findChild<QLabel*>(
            QStringLiteral("templateRowName"));
        return label->text();
    }
};

TEST_F(ContentLibraryViewTest, EmptyLibraryShowsBothPlaceholdersAndOnlyTheSaveButtons)
{
    EXPECT_TRUE(library->listPlaceholder()->isVisible());
    EXPECT_EQ(static_cast<EmptyStateView*>(library->listPlaceholder())->title(), QStringLiteral("No Templates"));
    EXPECT_EQ(detailPlaceholderTitle(), QStringLiteral("Select a Template"));
    EXPECT_FALSE(library->deleteButton()->isVisible());
    EXPECT_FALSE(library->loadButton()->isVisible());
    EXPECT_TRUE(library->createNewButton()->isVisible());
    EXPECT_TRUE(library->saveCurrentButton()->isVisible());
    EXPECT_GE(library->minimumWidth(), 800);
    EXPECT_GE(library->minimumHeight(), 500);
}

// Spaces and tabs at the ends do not count, for the name or the content, but line breaks in the
// content do. Save is enabled only if something is left of each.
TEST_F(ContentLibraryViewTest, SaveSheetSizesAndTrimmingRules)
{
    SaveTemplateSheet* sheet = openSheet(false);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), QSize(300, 150));
    EXPECT_EQ(sheet->contentEditor(), nullptr);
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->nameField()->setText(QStringLiteral(" \t "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->cancelButton()->click();
    EXPECT_TRUE(templates().empty());

    sheet = openSheet(true);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->size(), QSize(450, 400));
    EXPECT_TRUE(sheet->nameField()->text().isEmpty()); // cleared on each opening
    sheet->nameField()->setText(QStringLiteral("Name"));
    // Blanks alone leave nothing after trimming, so Save stays off even with a valid name; the two
    // line breaks set next are enough to turn it on.
    sheet->contentEditor()->setPlainText(QStringLiteral(" \t\t "));
    EXPECT_FALSE(sheet->saveButton()->isEnabled());
    sheet->contentEditor()->setPlainText(QStringLiteral("\n\n"));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    // Return in the name field has to save just as a click would, and the stored name loses its
    // outer blanks: "  Quotes \t" becomes "Quotes".
    sheet->nameField()->setText(QStringLiteral("  Quotes \t"));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return); // the default button
    QCoreApplication::processEvents();
    ASSERT_EQ(templates().size(), 1u);
    EXPECT_EQ(templates().front()->name(), QStringLiteral("Quotes"));
    EXPECT_EQ(templates().front()->content(), QStringLiteral("\n\n")); // line breaks are not trimmed
    EXPECT_EQ(library->selectedTemplate(), templates().front());
    // The sheet may be either gone or merely hidden after saving; both pass.
    EXPECT_FALSE(library->saveSheet() && library->saveSheet()->isVisible());
}

TEST_F(ContentLibraryViewTest, SaveCurrentStoresTheSlideTextEvenWhenEmpty)
{
    // Unlike the sheet for new content, saving the current text asks only for a name, so empty
    // slide text is accepted.
    text.clear();
    SaveTemplateSheet* sheet = openSheet(false);
    sheet->nameField()->setText(QStringLiteral("A"));
    EXPECT_TRUE(sheet->saveButton()->isEnabled());
    sheet->saveButton()->click();
    ASSERT_EQ(templates().size(), 1u);
    EXPECT_EQ(templates().front()->content(), QString());

    // Only the outer blanks go: the two leading spaces and the trailing tab are dropped, while the
    // space after the colon stays.
    text = QStringLiteral("  {\"slides\": []}\t");
    sheet = openSheet(false);
    sheet->nameField()->setText(QStringLiteral("B"));
    sheet->saveButton()->click();
    // Two templates exist now, so the new one is reached through the selection, which moves to
    // whatever was just saved.
    EXPECT_EQ(library->selectedTemplate()->content(), QStringLiteral("{\"slides\": []}"));
}

// Names need not be unique. The rows read alike, so only the content of the selected template can
// prove the order.
TEST_F(ContentLibraryViewTest, TwoTemplatesOfOneNameAreListedNewestFirst)
{
    for (const char* content : {"older", "newer"}) {
        SaveTemplateSheet* sheet = openSheet(true);
        sheet->nameField()->setText(QStringLiteral("Same"));
        sheet->contentEditor()->setPlainText(QString::fromLatin1(content));
        sheet->saveButton()->click();
        QTest::qWait(5); // distinct creation times
    }
    ASSERT_EQ(library->list()->count(), 2);
    EXPECT_EQ(rowName(0), QStringLiteral("Same"));
    EXPECT_EQ(rowName(1), QStringLiteral("Same"));
    EXPECT_EQ(library->selectedTemplate()->content(), QStringLiteral("newer"));
    EXPECT_TRUE(library->list()->item(0)->isSelected());
    // Looked up after both saves, so it is the label for the template now selected.
    auto* shown = library->detailPane()->findChild<QLabel*>(QStringLiteral("templateDetailContent"));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(), QStringLiteral("newer"));

    // Clicking the second row selects the older one.
    library->list()->setCurrentRow(1);
    EXPECT_EQ(library->selectedTemplate()->content(), QStringLiteral("older"));
}

TEST_F(ContentLibraryViewTest, DeleteAsksFirstAndCancelKeepsTheTemplate)
{
    // Inserted behind the dialog's back: no refresh is called before the row is selected, so the
    // list must notice changes in the context by itself.
    context->insert(ContentTemplate::create(QStringLiteral("Doomed"), QStringLiteral("x")));
    library->list()->setCurrentRow(0);
    ASSERT_TRUE(library->deleteButton()->isVisible());

    // The click returns while the question is still open, which lets the test press its buttons
    // from the next lines.
    library->deleteButton()->click();
    QMessageBox* alert = library->deleteConfirmation();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Delete Template?"));
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Are you sure you want to delete 'Doomed'?"));
    alert->findChild<QPushButton*>(QStringLiteral("deleteTemplateCancelButton"))->click();
    EXPECT_EQ(templates().size(), 1u);
    EXPECT_TRUE(library->selectedTemplate());

    // Cancelling kept the selection, so Delete can be pressed again at once. The message box is
    // fetched anew instead of reusing the earlier pointer.
    library->deleteButton()->click();
    library->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("deleteTemplateConfirmButton"))->click();
    EXPECT_TRUE(templates().empty());
    // With no template left to select, the dialog must fall back to its empty state: both buttons
    // hidden and the placeholder back.
    EXPECT_FALSE(library->selectedTemplate());
    EXPECT_FALSE(library->deleteButton()->isVisible());
    EXPECT_FALSE(library->loadButton()->isVisible());
    EXPECT_EQ(detailPlaceholderTitle(), QStringLiteral("Select a Template"));
}

TEST_F(ContentLibraryViewTest, LoadReplacesTheTextExactlyAndCloses)
{
    // The outer line breaks and spaces must survive. Trimming belongs to saving through the sheet;
    // loading hands over the stored text as it is.
    const QString stored = QStringLiteral("\n  {\"slides\": [{\"main\": \"A\"}]}\n");
    context->insert(ContentTemplate::create(QStringLiteral("T"), stored));
    library->list()->setCurrentRow(0);
    library->loadButton()->click();
    EXPECT_EQ(text, stored);
    EXPECT_FALSE(library->isVisible());
    EXPECT_EQ(library->result(), QDialog::Accepted);
}

TEST_F(ContentLibraryViewTest, DoneLeavesTheTextAndReopeningShowsNoSelection)
{
    context->insert(ContentTemplate::create(QStringLiteral("T"), QStringLiteral("stored")));
    library->list()->setCurrentRow(0);
    library->doneButton()->click();
    EXPECT_EQ(text, QStringLiteral("current slide text"));
    EXPECT_FALSE(library->isVisible());
    // The second dialog shares the context, so the template is still listed, but the selection
    // belonged to the closed dialog.
    open();
    EXPECT_FALSE(library->selectedTemplate());
    EXPECT_EQ(library->list()->count(), 1);
}

TEST(ContentLibraryDatesTest, RelativeDateCountsTheTimeSince)
{
    // One fixed moment is passed to each call, so the results do not depend on how long the test
    // takes.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(ContentLibraryView::relativeDate(now.addSecs(-1), now), QStringLiteral("1 second ago"));
    // 150 seconds are two and a half minutes; the count is rounded down to 2.
    EXPECT_EQ(ContentLibraryView::relativeDate(now.addSecs(-150), now), QStringLiteral("2 minutes ago"));
    EXPECT_EQ(ContentLibraryView::relativeDate(now.addDays(-3), now), QStringLiteral("3 days ago"));
    // The list shows the local date, which near midnight can differ from the UTC date held in
    // `now`, hence the conversion.
    EXPECT_EQ(ContentLibraryView::listDate(now), QLocale().toString(now.toLocalTime().date(), QLocale::ShortFormat));
}

} // namespace
