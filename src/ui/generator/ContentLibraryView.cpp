/*
 * Runs a dialog with the saved templates on the left and the chosen one on the right, where it can
 * be loaded, deleted or joined by a new one. A live query supplies the templates and reload()
 * makes one list row for each, so a row number is also an index into the results. m_selected is
 * what the detail pane and the buttons go by: code that changes it then calls showDetail(), and
 * m_syncing keeps the list's own signal from changing it meanwhile. The text being edited outside
 * the dialog is reached only through the two functions given to the constructor.
 */
#include "ui/generator/ContentLibraryView.h"

#include "core/generation/TextTrim.h"
#include "core/model/ModelContext.h"
#include "ui/common/Fonts.h"
#include "ui/common/EmptyStateView.h"
#include "ui/common/Palette.h"
#include "ui/common/Symbols.h"
#include "ui/generator/PanelRows.h"
#include "ui/generator/SaveTemplateSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace fw {

namespace {

QPushButton* barButton(const QString& text, const QString& symbol, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(Symbols::icon(symbol), text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    // Push buttons in a dialog are auto-default unless told otherwise, and Return would then press
    // one of them.
    button->setAutoDefault(false);
    return button;
}

// Only exactly 1 goes without the "s": 1 gives "1 minute ago", 3 gives "3 minutes ago" and 0 gives
// "0 seconds ago" for the unit "second".
QString plural(qint64 n, const char* unit)
{
    return QStringLiteral("%1 %2%3 ago").arg(n).arg(QLatin1String(unit)).arg(n == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

// Converts to local time before taking the date, since a moment late in the evening in UTC may
// already be the next day here.
QString ContentLibraryView::listDate(const QDateTime& when)
{
    return QLocale().toString(when.toLocalTime().date(), QLocale::ShortFormat);
}

// Tests the limits from small to large and rounds down within each unit: 90 seconds is "1 minute
// ago" and 7199 is "1 hour ago". A month counts as 30 days and a year as 365, so 364 days read "12
// months ago" and 400 days "1 year ago".
QString ContentLibraryView::relativeDate(const QDateTime& when, const QDateTime& now)
{
    const qint64 seconds = when.secsTo(now);
    // A creation time ahead of the clock would give negative counts below, so it gets a fixed
    // text.
    if (seconds < 0)
        return QStringLiteral("in the future");
    if (seconds < 60)
        return plural(seconds, "second");
    if (seconds < 3600)
        return plural(seconds / 60, "minute");
    if (seconds < 86400)
        return plural(seconds / 3600, "hour");
    if (seconds < 86400 * 30)
        return plural(seconds / 86400, "day");
    if (seconds < 86400 * 365)
        return plural(seconds / (86400 * 30), "month");
    return plural(seconds / (86400 * 365), "year");
}

// Builds the widgets first, then connects them, and creates the query last, because reload() needs
// the list, the placeholder and the detail pane in place. Both functions are kept and called
// later, so whatever they refer to must live as long as the dialog can be used.
ContentLibraryView::ContentLibraryView(ModelContext& context, TextGetter textInput, TextSetter setTextInput,
                                       QWidget* parent)
    : QDialog(parent), m_context(context), m_textInput(std::move(textInput)), m_setTextInput(std::move(setTextInput))
{
    setObjectName(QStringLiteral("contentLibraryView"));
    setWindowTitle(QStringLiteral("Content Library"));
    setAccessibleName(QStringLiteral("Content Library"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(800, 500);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Toolbar: the title and "Done" (Escape also closes, as a cancel action).
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(16, 8, 16, 8);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    m_done->setObjectName(QStringLiteral("libraryDoneButton"));
    m_done->setAccessibleName(QStringLiteral("Done"));
    m_done->setAutoDefault(false);
    toolbar->addWidget(m_done);
    toolbar->addStretch(1);
    auto* title = new QLabel(QStringLiteral("Content Library"), this);
    title->setFont(Fonts::headline(font()));
    toolbar->addWidget(title);
    toolbar->addStretch(1);
    root->addLayout(toolbar);
    root->addWidget(PanelRows::separator(this));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("libraryPanes"));
    // Without this a pane could be dragged shut in spite of its minimum width.
    splitter->setChildrenCollapsible(false);
    root->addWidget(splitter, 1);

    auto* listPane = new QWidget(splitter);
    listPane->setObjectName(QStringLiteral("templateListPane"));
    listPane->setMinimumWidth(200);
    listPane->setMaximumWidth(300);
    Palette::fillBackground(listPane, Palette::controlBackground());
    // Shows either the placeholder or the list, never both; reload() picks the page.
    m_listStack = new QStackedLayout(listPane);
    m_listPlaceholder = new EmptyStateView(QStringLiteral("No Templates"), QStringLiteral("doc.text"),
                                           QStringLiteral("Save your JSON content to reuse later"), listPane);
    m_listPlaceholder->setObjectName(QStringLiteral("noTemplatesPlaceholder"));
    m_list = new QListWidget(listPane);
    m_list->setObjectName(QStringLiteral("templateList"));
    m_list->setAccessibleName(QStringLiteral("Templates"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_listStack->addWidget(m_listPlaceholder);
    m_listStack->addWidget(m_list);

    auto* detailPane = new QWidget(splitter);
    detailPane->setObjectName(QStringLiteral("templateDetailPane"));
    detailPane->setMinimumWidth(400);
    auto* detailColumn = new QVBoxLayout(detailPane);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(0);
    // A layout of its own for the upper part, so showDetail() can swap what it holds without
    // disturbing the separator and the buttons below.
    m_detailLayout = new QVBoxLayout;
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    detailColumn->addLayout(m_detailLayout, 1);
    detailColumn->addWidget(PanelRows::separator(detailPane));

    auto* bar = new QWidget(detailPane);
    bar->setObjectName(QStringLiteral("templateActionBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 16, 16, 16);
    barLayout->setSpacing(16);
    m_delete = barButton(QStringLiteral("Delete"), QStringLiteral("trash"), QStringLiteral("deleteTemplateButton"), bar);
    // Starts from the button's own palette, so only the text colour differs from its neighbours.
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, QColor(255, 59, 48));
    m_delete->setPalette(destructive);
    m_createNew =
        barButton(QStringLiteral("Create New"), QStringLiteral("plus"), QStringLiteral("createNewTemplateButton"), bar);
    m_saveCurrent = barButton(QStringLiteral("Save Current"), QStringLiteral("square.and.arrow.down"),
                              QStringLiteral("saveCurrentButton"), bar);
    m_load = barButton(QStringLiteral("Load Template"), QStringLiteral("arrow.down.circle.fill"),
                       QStringLiteral("loadTemplateButton"), bar);
    // A style sheet background replaces the native look of the button, focus mark included, so the
    // focused border has to be given here too.
    m_load->setStyleSheet(QStringLiteral("QPushButton { background: #007AFF; color: white; border-radius: 5px; "
                                         "padding: 4px 10px; } QPushButton:focus { border: 2px solid %1; }")
                              .arg(Palette::label().name()));
    barLayout->addWidget(m_delete);
    barLayout->addStretch(1);
    barLayout->addWidget(m_createNew);
    barLayout->addWidget(m_saveCurrent);
    barLayout->addWidget(m_load);
    detailColumn->addWidget(bar);

    splitter->addWidget(listPane);
    splitter->addWidget(detailPane);
    // Extra width goes to the detail pane alone. The starting sizes add up to 800, the dialog's
    // minimum width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({250, 550});

    // "Done" rejects the dialog, while loadTemplate() accepts it, so the result tells the caller
    // whether a template was loaded.
    connect(m_done, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_delete, &QPushButton::clicked, this, &ContentLibraryView::confirmDeleteTemplate);
    connect(m_createNew, &QPushButton::clicked, this, &ContentLibraryView::createNewTemplate);
    connect(m_saveCurrent, &QPushButton::clicked, this, &ContentLibraryView::saveCurrentContent);
    connect(m_load, &QPushButton::clicked, this, &ContentLibraryView::loadTemplate);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &ContentLibraryView::onListSelectionChanged);

    m_relativeClock.setInterval(30'000);
    // The age shown beside the name goes out of date while the dialog stays open, so the detail is
    // rebuilt every 30 seconds. showDetail() itself starts and stops this timer.
    connect(&m_relativeClock, &QTimer::timeout, this, &ContentLibraryView::showDetail);

    // Newest first; the list takes over this order unchanged. The dialog is passed as the query's
    // owner.
    m_templates =
        m_context.query<ContentTemplate>(sortBy(&ContentTemplate::createdAt, SortDirection::Descending), {}, this);
    connect(m_templates, &LiveQueryBase::changed, this, &ContentLibraryView::reload);
    // Fills the list now, without waiting for the first change in the store.
    reload();
}

ContentLibraryView::~ContentLibraryView() = default;

SaveTemplateSheet* ContentLibraryView::saveSheet() const
{
    return m_saveSheet.data();
}

QMessageBox* ContentLibraryView::deleteConfirmation() const
{
    return m_deleteConfirmation.data();
}

// Rebuilds every row after a change in the store. The selection is kept by identity, not by row,
// so it stays on the same template when others are added above it, and it is dropped when that
// template is gone from the results.
void ContentLibraryView::reload()
{
    const auto& templates = m_templates->results();
    if (m_selected && std::find(templates.begin(), templates.end(), m_selected) == templates.end())
        m_selected.reset();
    {
        // Clearing the list and selecting a row both emit itemSelectionChanged, which would
        // overwrite m_selected halfway through the rebuild. The flag returns to its former value
        // at the end of the block, also on an early exit.
        const QScopedValueRollback<bool> syncing(m_syncing, true);
        m_list->clear();
        for (const auto& item : templates) {
            auto* row = new QListWidgetItem(m_list);
            const QString date = listDate(item->createdAt());
            // The row's text is drawn by a separate widget and the item itself has none, so screen
            // readers need it supplied here.
            row->setData(Qt::AccessibleTextRole, item->name() + QStringLiteral(", ") + date);
            auto* cell = new QWidget;
            auto* cellLayout = new QVBoxLayout(cell);
            cellLayout->setContentsMargins(8, 4, 8, 4);
            cellLayout->setSpacing(4);
            auto* name = new QLabel(item->name(), cell);
            name->setObjectName(QStringLiteral("templateRowName"));
            // Names are typed by the user; as plain text, one that contains tags is shown as typed
            // instead of being formatted.
            name->setTextFormat(Qt::PlainText);
            name->setFont(Fonts::headline(font()));
            cellLayout->addWidget(name);
            cellLayout->addWidget(PanelRows::caption(date, QStringLiteral("templateRowDate"), cell));
            // The item has no text to be measured by, so the row takes its height from the cell.
            // setItemWidget() hands the cell to the list, which deletes it with the row at the
            // next clear().
            row->setSizeHint(cell->sizeHint());
            m_list->setItemWidget(row, cell);
            if (item == m_selected)
                row->setSelected(true);
        }
    }
    // The cast gives both branches of the conditional a common type.
    m_listStack->setCurrentWidget(templates.empty() ? m_listPlaceholder : static_cast<QWidget*>(m_list));
    showDetail();
}

// Selects from code rather than by a click. A template that is not among the results counts as no
// selection, so m_selected never holds one the list cannot show.
void ContentLibraryView::setSelectedTemplate(const std::shared_ptr<ContentTemplate>& selected)
{
    const auto& templates = m_templates->results();
    const auto at = std::find(templates.begin(), templates.end(), selected);
    m_selected = at == templates.end() ? nullptr : selected;
    {
        const QScopedValueRollback<bool> syncing(m_syncing, true);
        m_list->clearSelection();
        if (m_selected) {
            // The position among the results serves directly as the row: the second template is
            // row 1. This holds because reload() adds the rows in the same order.
            QListWidgetItem* row = m_list->item(int(at - templates.begin()));
            row->setSelected(true);
            m_list->setCurrentItem(row);
        }
    }
    showDetail();
}

// Handles selection by the user; changes made by code are muted through m_syncing. No selected
// row, or a row beyond the results, leaves nothing selected.
void ContentLibraryView::onListSelectionChanged()
{
    if (m_syncing)
        return;
    const QList<QListWidgetItem*> rows = m_list->selectedItems();
    const auto& templates = m_templates->results();
    const int row = rows.isEmpty() ? -1 : m_list->row(rows.front());
    m_selected = row >= 0 && row < int(templates.size()) ? templates[std::size_t(row)] : nullptr;
    showDetail();
}

// Throws the detail away and builds it anew from m_selected, so nothing has to be updated piece by
// piece.
void ContentLibraryView::showDetail()
{
    // Deleted at once, not later, so the old and the new content never share the layout, which
    // drops a deleted widget by itself. Before the first call the pointer must be null or this
    // would not be harmless.
    delete m_detail;
    m_detail = nullptr;
    // Delete and Load act on the selection, so they are hidden while there is none.
    m_delete->setVisible(bool(m_selected));
    m_load->setVisible(bool(m_selected));
    if (!m_selected) {
        // Without a template there is no age to keep current.
        m_relativeClock.stop();
        m_detail = new EmptyStateView(QStringLiteral("Select a Template"), QStringLiteral("arrow.left"),
                                      QStringLiteral("Select a template to view details or load it."));
        m_detail->setObjectName(QStringLiteral("selectATemplatePlaceholder"));
        m_detailLayout->addWidget(m_detail);
        return;
    }
    // Starting a running timer restarts it, so the 30 seconds count from the latest rebuild.
    m_relativeClock.start();

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("templateDetail"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* heading = new QHBoxLayout;
    auto* name = new QLabel(m_selected->name(), body);
    name->setObjectName(QStringLiteral("templateDetailName"));
    name->setTextFormat(Qt::PlainText);
    QFont nameFont = Fonts::headline(font());
    // Scales the headline by 17/13, so a headline of 13 points becomes 17.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 17.0 / 13.0);
    nameFont.setBold(true);
    name->setFont(nameFont);
    heading->addWidget(name);
    heading->addStretch(1);
    auto* when = new QLabel(relativeDate(m_selected->createdAt(), QDateTime::currentDateTimeUtc()), body);
    when->setObjectName(QStringLiteral("templateDetailDate"));
    Palette::setTextColor(when, Palette::secondaryLabel());
    heading->addWidget(when);
    layout->addLayout(heading);
    layout->addWidget(PanelRows::separator(body));

    auto* contentTitle = new QLabel(QStringLiteral("Content"), body);
    contentTitle->setFont(Fonts::headline(font()));
    Palette::setTextColor(contentTitle, Palette::secondaryLabel());
    layout->addWidget(contentTitle);
    auto* content = new QLabel(m_selected->content(), body);
    content->setObjectName(QStringLiteral("templateDetailContent"));
    content->setAccessibleName(QStringLiteral("Content"));
    // The content is shown literally, with no tags interpreted as rich text.
    content->setTextFormat(Qt::PlainText);
    content->setFont(PanelRows::monospacedBodyFont());
    content->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must follow setTextInteractionFlags(), which sets a focus policy of its own; in the other
    // order Tab would not reach the text.
    content->setFocusPolicy(Qt::StrongFocus);
    content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Together with the resizable scroll area this folds long lines to the width of the pane.
    content->setWordWrap(true);
    content->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid %2; border-radius: 8px; "
                                          "padding: 8px; }")
                               .arg(Palette::textBackground().name(), Palette::separator().name()));
    layout->addWidget(content);
    layout->addStretch(1);
    scroll->setWidget(body);
    m_detail = scroll;
    m_detailLayout->addWidget(m_detail);
}

// Only asks; open() returns at once and the deletion follows from the click on Delete. Cancel is
// both the default and the escape button, so Return or Escape keeps the template.
void ContentLibraryView::confirmDeleteTemplate()
{
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("deleteTemplateAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(QStringLiteral("Delete Template?"));
    alert->setText(QStringLiteral("Delete Template?"));
    if (m_selected)
        alert->setInformativeText(QStringLiteral("Are you sure you want to delete '") + m_selected->name() +
                                  QStringLiteral("'?"));
    QPushButton* cancel = alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("deleteTemplateCancelButton"));
    QPushButton* remove = alert->addButton(QStringLiteral("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("deleteTemplateConfirmButton"));
    alert->setDefaultButton(cancel);
    alert->setEscapeButton(cancel);
    connect(remove, &QPushButton::clicked, this, &ContentLibraryView::deleteSelectedTemplate);
    m_deleteConfirmation = alert;
    alert->open();
}

void ContentLibraryView::createNewTemplate()
{
    openSaveSheet(true);
}

void ContentLibraryView::saveCurrentContent()
{
    openSaveSheet(false);
}

// Both buttons come here and differ only in the sheet's mode, which saveTemplate() reads back to
// decide where the content comes from.
void ContentLibraryView::openSaveSheet(bool creating)
{
    // At most one sheet is open at a time. Closing rejects the earlier one, so nothing typed into
    // it is saved.
    if (m_saveSheet)
        m_saveSheet->close();
    auto* sheet = new SaveTemplateSheet(
        creating ? SaveTemplateSheet::Mode::createNew : SaveTemplateSheet::Mode::saveCurrent, this);
    // Deletion on close is deferred to the event loop, so saveTemplate() can still read the fields
    // when accepted arrives.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &QDialog::accepted, this, &ContentLibraryView::saveTemplate);
    m_saveSheet = sheet;
    sheet->open();
    sheet->nameField()->setFocus();
}

// A new template takes its content from the sheet; saving the current text calls m_textInput()
// now, so it stores the text as it is at this moment. Name and content both lose surrounding white
// space: "  Travel " is stored as "Travel".
void ContentLibraryView::saveTemplate()
{
    if (!m_saveSheet)
        return;
    const bool creating = m_saveSheet->mode() == SaveTemplateSheet::Mode::createNew;
    const QString name = TextTrim::trimmedWhiteSpace(m_saveSheet->name());
    const QString content = TextTrim::trimmedWhiteSpace(creating ? m_saveSheet->content() : m_textInput());
    auto created = ContentTemplate::create(name, content);
    m_context.insert(created);
    // Comes after the insert, since setSelectedTemplate() accepts only a template that it finds
    // among the results.
    setSelectedTemplate(created);
}

// Hands over the text before accept(), so whoever reacts to the dialog's acceptance already finds
// it in place.
void ContentLibraryView::loadTemplate()
{
    if (!m_selected)
        return;
    m_setTextInput(m_selected->content());
    accept();
}

void ContentLibraryView::deleteSelectedTemplate()
{
    if (!m_selected)
        return;
    // This copy keeps the template alive through the removal. m_selected is cleared before it, so
    // a reload() set off by the removal does not meet a selection that is being deleted.
    const auto doomed = m_selected;
    m_selected.reset();
    m_context.remove(doomed);
    // Clears the highlighted row as well and brings back the placeholder in the detail pane.
    setSelectedTemplate(nullptr);
}

} // namespace fw
