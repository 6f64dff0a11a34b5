/*
 * Opens the library and collection screens together with their dialogs and walks the widget trees,
 * requiring an object name and an accessible name on each control found. The views are built in
 * separate blocks, so the first one and its file dialog are destroyed before the second appears.
 * Dialogs have to be open before the walk, since it sees only widgets that exist by then.
 */
#include "ScreenFixture.h"

#include "ui/library/AddAssetsSheet.h"
#include "ui/library/AssetLibraryView.h"
#include "ui/library/CollectionDetailView.h"
#include "ui/library/CollectionsView.h"
#include "ui/library/NewCollectionDialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

namespace fw::test {
namespace {

// Every button, field, list, grid and dialog under `root` can be found by
// tests and read by screen readers.
void expectControlsNamed(QWidget* root)
{
    QList<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // The file dialog is Qt's own: the dialog is ours, its insides are not.
        bool insideFileDialog = false;
        // The walk starts at the parent, so a file dialog is still checked itself, while a button
        // inside it finds the dialog above and is skipped.
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            insideFileDialog = insideFileDialog || qobject_cast<QFileDialog*>(p);
        if (insideFileDialog)
            continue;
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w)
            || qobject_cast<QDialog*>(w))
            controls << w;
    }
    // With no controls found the loop below would pass without checking anything.
    EXPECT_FALSE(controls.isEmpty());
    for (QWidget* control : controls) {
        // Names the widget's class in a failure, as a control without an object name could not be
        // identified otherwise.
        SCOPED_TRACE(control->metaObject()->className());
        EXPECT_FALSE(control->objectName().isEmpty());
        EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
}

using ScreenControlsTest = ScreenFixture;

TEST_F(ScreenControlsTest, EveryControlHasAnObjectNameAndAnAccessibleName)
{
    addAsset(QStringLiteral("a.png"));
    addAsset(QStringLiteral("b.png"));
    {
        AssetLibraryView library(context());
        library.setFilePicker(AssetLibraryView::systemFilePicker());
        library.show();
        library.presentImporter(); // the real file dialog, not its insides
        expectControlsNamed(&library);
    }
    {
        auto collection = Collection::create(QStringLiteral("Trips"));
        context().insert(collection);
        CollectionsView collections(context());
        collections.show();
        collections.setSelectedCollection(collection);
        collections.presentNewCollection();
        auto* detail = qobject_cast<CollectionDetailView*>(collections.detail());
        ASSERT_NE(detail, nullptr);
        detail->presentAddAssets();
        ASSERT_NE(detail->addAssetsSheet(), nullptr);
        // The sheet and the dialog are walked as roots too, which covers their contents wherever
        // they sit in the widget tree.
        for (QWidget* root : {static_cast<QWidget*>(&collections), static_cast<QWidget*>(detail->addAssetsSheet()),
                              static_cast<QWidget*>(collections.newCollectionDialog())}) {
            SCOPED_TRACE(root->objectName().toStdString());
            expectControlsNamed(root);
        }
    }
}

} // namespace
} // namespace fw::test
