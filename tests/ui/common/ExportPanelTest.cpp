/*
 * Drives the export dialogs the way a user would: it opens each one on a window, inspects the
 * proposed name, picks a path, then rejects or accepts. The panel functions used here for batch
 * and single export hand back no dialog, so the test looks it up among the window's children.
 * Results are read from the written image files and from the list of opened folders kept by the
 * fixture. Closed dialogs have to be deleted between the stages, or the next lookup could return
 * an old one.
 */
#include "ui/common/ExportPanel.h"

#include "core/export/ExportFixture.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

namespace fw {
namespace {

using namespace fw::test;

TEST_F(ExportTest, SaveDialogsProposeNamesAndRunTheExportOnConfirm)
{
    QWidget window;
    {
        QFileDialog* dialog = ExportPanel::makeSlideshowDialog(&window);
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Export"));
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a folder name and location for exported slides"));
        // The name holds the current time, so just its pattern can be checked here; the fixed date
        // below pins the exact digits and their zero padding.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Slideshow_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"))
                        .match(QFileInfo(dialog->selectedFiles().value(0)).fileName())
                        .hasMatch());
        delete dialog;
    }
    EXPECT_EQ(ExportPanel::proposedSlideshowFolderName(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("Slideshow_2026-03-04_05-06-07"));

    // Batch: cancel does nothing, confirm runs the export with the flag set and cleared.
    std::vector<bool> flags;
    const auto show = makeSlideshow({{0, kRed}});
    // findChild returns one match, so this is unambiguous only while a single dialog lives under
    // the window.
    const auto findDialog = [&] { return window.findChild<QFileDialog*>(); };
    ExportPanel::exportBatch({show}, QStringLiteral("Uncategorized"), &window, [&](bool on) { flags.push_back(on); });
    QFileDialog* dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Export Batch"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose a location for the batch export"));
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("Export_Uncategorized"));
    dialog->reject();
    // Delivers pending deferred deletes at once, without an event loop, so the rejected dialog is
    // gone before the next lookup.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(flags.empty());

    ExportPanel::exportBatch({show}, QStringLiteral("Uncategorized"), &window, [&](bool on) { flags.push_back(on); });
    dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    const QString dest = path(QStringLiteral("chosen"));
    dialog->selectFile(dest);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept is protected
    // The batch may still be running when accept returns. The second flag marks its end, so the
    // files must not be probed earlier.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flags.size() == 2; }, 30000));
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe(dest + QStringLiteral("/Unknown Batch/Slideshow_1/Slide_1.png")), kRed);

    // Single: confirming writes the slides into the chosen folder.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExportPanel::presentExportPanel(show, &window);
    dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    const QString single = path(QStringLiteral("single"));
    dialog->selectFile(single);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept is protected
    // Read straight after accept with no waiting, so a single export has to finish within the
    // call.
    EXPECT_EQ(probe(single + QStringLiteral("/Slide_1.png")), kRed);
    EXPECT_EQ(m_opener.opened, (QStringList{dest, single}));

    // Naming a folder that exists chooses it rather than stepping into it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ExportPanel::presentExportPanel(makeSlideshow({{0, kGreen}}), &window);
    dialog = findDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->selectFile(single);
    static_cast<QDialog*>(dialog)->accept();
    // The folder still holds the red slide of the previous export under the same name; green
    // proves it was replaced.
    EXPECT_EQ(probe(single + QStringLiteral("/Slide_1.png")), kGreen);
    EXPECT_EQ(m_opener.opened, (QStringList{dest, single, single}));
}

} // namespace
} // namespace fw
