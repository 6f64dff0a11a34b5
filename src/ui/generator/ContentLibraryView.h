#pragma once

#include "core/model/ContentTemplate.h"
#include "core/model/LiveQuery.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class QListWidget;
class QMessageBox;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace fw {

class ModelContext;
class SaveTemplateSheet;

// The content-template library sheet: saved slide texts, newest first. Saves
// a template from typed text or from the current slide text, deletes the
// selected one after asking, and loads it into the slide text (which also
// closes the library). Built afresh each time it opens.
class ContentLibraryView final : public QDialog {
    Q_OBJECT
public:
    using TextGetter = std::function<QString()>;
    using TextSetter = std::function<void(const QString&)>;

    ContentLibraryView(ModelContext& context, TextGetter textInput, TextSetter setTextInput, QWidget* parent);
    ~ContentLibraryView() override;

    std::shared_ptr<ContentTemplate> selectedTemplate() const { return m_selected; }
    void setSelectedTemplate(const std::shared_ptr<ContentTemplate>& selected);

    // Actions of the bar and the toolbar.
    void confirmDeleteTemplate();
    void createNewTemplate();
    void saveCurrentContent();
    void loadTemplate();
    void deleteSelectedTemplate();

    QListWidget* list() const { return m_list; }
    QWidget* listPlaceholder() const { return m_listPlaceholder; }
    QWidget* detailPane() const { return m_detail; } // the detail or "Select a Template"
    QPushButton* doneButton() const { return m_done; }
    QPushButton* deleteButton() const { return m_delete; }
    QPushButton* createNewButton() const { return m_createNew; }
    QPushButton* saveCurrentButton() const { return m_saveCurrent; }
    QPushButton* loadButton() const { return m_load; }
    SaveTemplateSheet* saveSheet() const;
    QMessageBox* deleteConfirmation() const;

    // "Dec 19, 2026"-like date in the user's locale, and the time since then.
    static QString listDate(const QDateTime& when);
    static QString relativeDate(const QDateTime& when, const QDateTime& now);

private:
    void reload();
    void showDetail();
    void openSaveSheet(bool creating);
    void saveTemplate();
    void onListSelectionChanged();

    ModelContext& m_context;
    TextGetter m_textInput;
    TextSetter m_setTextInput;
    LiveQuery<ContentTemplate>* m_templates = nullptr;
    std::shared_ptr<ContentTemplate> m_selected;
    bool m_syncing = false;

    QStackedLayout* m_listStack = nullptr;
    QListWidget* m_list = nullptr;
    QWidget* m_listPlaceholder = nullptr;
    QVBoxLayout* m_detailLayout = nullptr;
    QWidget* m_detail = nullptr;
    QPushButton* m_done = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_createNew = nullptr;
    QPushButton* m_saveCurrent = nullptr;
    QPushButton* m_load = nullptr;
    QPointer<SaveTemplateSheet> m_saveSheet;
    QPointer<QMessageBox> m_deleteConfirmation;
    QTimer m_relativeClock; // keeps the detail's "ago" text current
};

} // namespace fw
