/*
 * Shows one lore entry as a page that switches between reading and editing its definition and
 * content. The constructor builds the widgets for both modes once; showItem fills the reading side
 * from item_, and setEditing decides which side is visible. item_ is the page's own copy and the
 * baseline for spotting changes, so it is replaced only by a record the view model hands back
 * after a store. Save, quitting and the owner's teardown send the typed texts to the view model,
 * while closing and deleting end in the onClose callback, through which the owner takes the page
 * away.
 */
#include "Views/World/WorldItemDossierView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ViewModels/ErrorText.h"
#include "ViewModels/WorldArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/MessageBar.h"
#include "Views/Style/AppearanceFollow.h"

namespace quillory {

namespace {

// The colours are left out here: the constructor applies them in an appearance callback, because
// they have to be renewed with the palette.
QPushButton* headerButton(const QString& text, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QLabel* sectionLabel(const QString& text, QWidget* parent) {
    return tintedLabel(text, Theme::Typography::sidebarSectionLabel(), Theme::Colors::sepia, parent);
}

// A rounded frame drawn by a style sheet. A widget with a style sheet no longer hears of a new
// palette, so the page that holds it renews the sheet.
void frameWith(QWidget* page, QWidget* widget, const QString& selector, Theme::Color fill, Theme::Color line,
               double lineOpacity, int padding) {
    // The callback outlives this call, so it copies its captures. The four-text arg fills %1 to %4
    // in one pass and the second arg then fills the remaining %5. HexArgb keeps the alpha, without
    // which a line opacity of 0.15 would be drawn solid.
    onAppearanceChange(page, [=] {
        widget->setStyleSheet(QStringLiteral("%1 { background: %2; color: %3; border: 1px solid %4;"
                                             " border-radius: 8px; padding: %5px; }")
                                  .arg(selector, fill.color().name(QColor::HexArgb),
                                       Theme::Colors::ink.color().name(QColor::HexArgb),
                                       line.color(lineOpacity).name(QColor::HexArgb))
                                  .arg(padding));
    });
}

// The note's slate, lightened in the dark so that it reads on paper.
constexpr Theme::Color kNoteInk{{0.239, 0.298, 0.369}, {0.62, 0.68, 0.76}};

}  // namespace

// Compares with the text an entry starts out with: if the category's raw text were "Faction", an
// empty content and the definition "New Faction" would count as untouched. The name plays no part,
// so a chosen name alone does not bring up the delete question.
bool WorldItemDossierView::isUntouched(const WorldItem& item) {
    return item.content.isEmpty() && item.definition == QStringLiteral("New ") + toRaw(item.category);
}

// The view model is kept by reference and has to outlive the page; the entry is the page's own
// copy, so a later change to the list does not reach it. onClose may be empty and is tested before
// each call.
WorldItemDossierView::WorldItemDossierView(WorldArea& viewModel, WorldItem item,
                                           std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel), item_(std::move(item)), onClose_(std::move(onClose)) {
    setObjectName(QStringLiteral("worldItemDossierView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // pageHeaderBar sets this pointer through its reference parameter, so the bar has to be made
    // before anything is added to the row.
    QHBoxLayout* row = nullptr;
    QWidget* header = pageHeaderBar(row, nullptr, Theme::Colors::parchment, 1);
    auto* back = backButton(QStringLiteral("Back to Wiki"), header);
    back->setObjectName(QStringLiteral("backToWiki"));
    back->setAccessibleName(QStringLiteral("Back to Wiki"));
    row->addWidget(back);
    row->addStretch();
    delete_ = headerButton(QStringLiteral("Delete"), QStringLiteral("deleteEntry"), header);
    edit_ = headerButton(QStringLiteral("Edit"), QStringLiteral("editEntry"), header);
    cancel_ = headerButton(QStringLiteral("Cancel"), QStringLiteral("cancelEdit"), header);
    save_ = headerButton(QStringLiteral("Save"), QStringLiteral("saveEntry"), header);
    // The callback reads the four button members, so they are assigned before it is registered.
    onAppearanceChange(header, [this] {
        styleBorderedButton(delete_, Theme::SystemColors::red);
        styleProminentButton(edit_, Theme::Colors::gold);
        styleBorderedButton(cancel_, Theme::Colors::sepia);
        styleProminentButton(save_, Theme::Colors::gold);
    });
    for (QPushButton* button : {delete_, edit_, cancel_, save_}) row->addWidget(button);
    DossierPage page = dossierPage(header, this);
    outer->addWidget(page.page);

    // Made without a parent; it joins the page when it is added to the page's layout near the end
    // of the constructor.
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(20);
    auto* tile = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::gold, 0.1), 16, body);
    tile->setFixedSize(80, 80);
    auto* tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    symbol_ = new Decor::SymbolView(icon(item_.category), Theme::Colors::gold, 40, tile);
    tileLayout->addWidget(symbol_, 0, Qt::AlignCenter);
    titleRow->addWidget(tile, 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(8);
    // The name, category, definition and content labels start empty and get their text from
    // showItem, the one place that also refreshes them after a store.
    name_ = paragraphLabel(QString(), Theme::Typography::displayTitle(), Theme::Colors::ink, 1, body);
    name_->setObjectName(QStringLiteral("entryName"));
    category_ = tintedLabel(QString(), Theme::Typography::sectionTitle(), Theme::Colors::sepia, body);
    category_->setObjectName(QStringLiteral("entryCategory"));
    names->addWidget(name_);
    names->addWidget(category_);
    titleRow->addLayout(names, 1);
    column->addLayout(titleRow);
    column->addWidget(Decor::divider(body));

    // The library's refusal can name the file's path, longer than the page is wide.
    error_ = paragraphLabel(QString(), Theme::Typography::body(),
                            Theme::Colors::text(Theme::Colors::burgundy), 1, body);
    error_->setObjectName(QStringLiteral("saveError"));
    error_->hide();
    column->addWidget(error_);

    auto* definitionSection = new QVBoxLayout;
    definitionSection->setSpacing(8);
    definitionSection->addWidget(sectionLabel(QStringLiteral("SUMMARY / DEFINITION"), body));
    definition_ = paragraphLabel(QString(), Theme::Typography::body(), Theme::Colors::ink, 1, body);
    definition_->setObjectName(QStringLiteral("entryDefinition"));
    frameWith(this, definition_, QStringLiteral("QLabel"), Theme::Colors::paper, Theme::Colors::sepia, 0.15,
              12);
    definitionSection->addWidget(definition_);
    // Label and field share the same section, and setEditing shows one of the two, so the summary
    // is edited in the place where it is read.
    definitionField_ = new QLineEdit(body);
    definitionField_->setObjectName(QStringLiteral("definitionField"));
    definitionField_->setAccessibleName(QStringLiteral("Summary / Definition"));
    definitionField_->setPlaceholderText(QStringLiteral("Short summary..."));
    definitionField_->setFont(Theme::Typography::body());
    definitionSection->addWidget(definitionField_);
    column->addLayout(definitionSection);

    auto* contentSection = new QVBoxLayout;
    contentSection->setSpacing(8);
    contentSection->addWidget(sectionLabel(QStringLiteral("DETAILS & RULES"), body));
    content_ = paragraphLabel(QString(), Theme::Typography::body(), Theme::Colors::ink, 1, body);
    content_->setObjectName(QStringLiteral("entryContent"));
    setParagraphLineSpacing(content_, 5);
    contentSection->addWidget(content_);
    // Stands in for the content label while the entry has no content; setEditing picks between
    // them.
    noContent_ = tintedLabel(QStringLiteral("No detailed content yet."), Theme::Typography::body(),
                             Theme::SystemColors::secondary, body);
    QFont italic = noContent_->font();
    italic.setItalic(true);
    noContent_->setFont(italic);
    contentSection->addWidget(noContent_);
    contentField_ = new QPlainTextEdit(body);
    contentField_->setObjectName(QStringLiteral("contentField"));
    contentField_->setAccessibleName(QStringLiteral("Details & Rules"));
    contentField_->setFont(Theme::Typography::body());
    contentField_->setMinimumHeight(300);
    // Tab moves on to the next widget instead of typing a tab character, so the keyboard can leave
    // this multi-line field.
    contentField_->setTabChangesFocus(true);
    frameWith(this, contentField_, QStringLiteral("QPlainTextEdit"), Theme::Colors::vellum,
              Theme::Colors::edge, 1, 4);
    contentSection->addWidget(contentField_);
    column->addLayout(contentSection);

    auto* note = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::slate, 0.05), 8, body);
    note->setObjectName(QStringLiteral("aiNote"));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 10, 12, 10);
    noteRow->addStretch();
    const QFont caption = Theme::TextStyles::caption();
    noteRow->addWidget(
        new Decor::SymbolView(QStringLiteral("sparkles"), kNoteInk, QFontMetrics(caption).height(), note));
    // The assistant is given the name, category and summary of each entry, not its details.
    noteRow->addWidget(tintedLabel(QStringLiteral("The name, category and summary are shared with the AI "
                                                  "Assistant."),
                                   caption, kNoteInk, note));
    noteRow->addStretch();
    column->addWidget(note);
    column->addStretch();
    page.layout->addWidget(body, 1);

    connect(back, &QPushButton::clicked, this, &WorldItemDossierView::close);
    connect(delete_, &QPushButton::clicked, this, &WorldItemDossierView::remove);
    connect(edit_, &QPushButton::clicked, this, &WorldItemDossierView::startEditing);
    connect(cancel_, &QPushButton::clicked, this, &WorldItemDossierView::cancelEditing);
    connect(save_, &QPushButton::clicked, this, &WorldItemDossierView::saveChanges);
    // The texts come first, then the mode: setEditing(false) hides the editing widgets, which
    // until here have had no visibility set.
    showItem();
    setEditing(false);
    // Quitting stores the typing; a failure reaches the quit question.
    connect(
        &viewModel_, &WorldArea::pendingSaveFlushRequested, this,
        [this] {
            if (!storeEdits()) viewModel_.reportLoreEditsNotStored(item_, true);
        },
        Qt::DirectConnection);
}

// setEditing hides the label without clearing it, so visibility, not text, tells whether a failure
// still stands. isVisibleTo asks only about the label within this page, and so works while the
// page itself is not on screen, as when the owner is being destroyed.
QString WorldItemDossierView::errorText() const {
    return error_->isVisibleTo(this) ? error_->text() : QString();
}

// Touches texts and symbol only. Whether the content or its placeholder shows is settled in
// setEditing, so a caller that returns to reading has to call that afterwards.
void WorldItemDossierView::showItem() {
    name_->setText(item_.name);
    category_->setText(toRaw(item_.category));
    symbol_->setSymbol(icon(item_.category));
    definition_->setText(item_.definition.isEmpty() ? QStringLiteral("No definition provided.")
                                                    : item_.definition);
    content_->setText(item_.content);
}

// Reads item_ to choose between the content and its placeholder, so item_ has to be up to date
// before edit mode is left. It also hides the error in either direction, which is why a failure to
// be shown must be set after this call.
void WorldItemDossierView::setEditing(bool editing) {
    editing_ = editing;
    delete_->setVisible(!editing);
    edit_->setVisible(!editing);
    cancel_->setVisible(editing);
    save_->setVisible(editing);
    definition_->setVisible(!editing);
    definitionField_->setVisible(editing);
    content_->setVisible(!editing && !item_.content.isEmpty());
    noContent_->setVisible(!editing && item_.content.isEmpty());
    contentField_->setVisible(editing);
    error_->hide();
}

// Refills both fields from item_ each time, which is what clears away typing left behind by an
// earlier cancel.
void WorldItemDossierView::startEditing() {
    definitionField_->setText(item_.definition);
    contentField_->setPlainText(item_.content);
    setEditing(true);
    definitionField_->setFocus();
}

// startEditing must come first: it puts the stored texts in the fields and hides the error, and
// the lines after it overwrite both. item_ stays as stored, so restored typing that differs from
// it counts as a change and is stored or asked about like any other.
void WorldItemDossierView::resumeEditing(const QString& definition, const QString& content,
                                         const QString& failure) {
    startEditing();
    definitionField_->setText(definition);
    contentField_->setPlainText(content);
    error_->setText(failure);
    error_->show();
}

// Drops the typing without a question. The texts stay in the hidden fields, but hasChanges is
// false outside edit mode and the next startEditing replaces them.
void WorldItemDossierView::cancelEditing() {
    setEditing(false);
}

// Compares the texts themselves rather than tracking keystrokes, so typing a word and removing it
// again leaves nothing to store or ask about.
bool WorldItemDossierView::hasChanges() const {
    return editing_ &&
           (definitionField_->text() != item_.definition || contentField_->toPlainText() != item_.content);
}

// Stores even when nothing was changed, since pressing Save also has to end edit mode. On failure
// it returns before item_ or the mode is touched, so the typing stays in the fields.
void WorldItemDossierView::saveChanges() {
    if (!editing_) return;
    std::optional<WorldItem> stored;
    {
        // The scope covers only the store call; the result is declared outside the braces so that
        // it can be read afterwards.
        MessageBar::Scope scope;
        stored =
            viewModel_.updateWorldItemText(item_, definitionField_->text(), contentField_->toPlainText());
    }
    if (!stored) {
        error_->setText(quillory::storeFailureText(viewModel_.error()));
        error_->show();
        return;
    }
    // Takes the record as it came back rather than the typed texts. It has to be assigned before
    // the next two calls, which both read it.
    item_ = *stored;
    showItem();
    setEditing(false);
}

// Unlike saveChanges it skips the store without changes and keeps the form open. After a success
// item_ is the new baseline, so when quitting has stored the texts and the owner's destructor
// calls this again, equal texts return true without a second store.
bool WorldItemDossierView::storeEdits() {
    if (!hasChanges()) return true;
    const std::optional<WorldItem> stored =
        viewModel_.updateWorldItemText(item_, definitionField_->text(), contentField_->toPlainText());
    if (!stored) {
        error_->setText(quillory::storeFailureText(viewModel_.error()));
        error_->show();
        return false;
    }
    item_ = *stored;
    showItem();
    return true;
}

// The callback goes straight to the owner and nothing is stored on this path: agreeing to discard
// really drops the typing.
void WorldItemDossierView::close() {
    askToDiscard([this] {
        if (onClose_) onClose_();
    });
}

// Returns before the question is answered, because open() does not block; anything that depends on
// the answer belongs in `then`.
void WorldItemDossierView::askToDiscard(const std::function<void()>& then) {
    if (!hasChanges()) {
        then();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Question, QStringLiteral("Discard Changes"),
                                QStringLiteral("Discard your changes?"), QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("discardQuestion"));
    box->setTextFormat(Qt::PlainText);
    QPushButton* discard = box->addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discard"));
    QPushButton* keep = box->addButton(QStringLiteral("Keep Editing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepEditing"));
    // Keep Editing is both the default and the escape button, so Enter or Escape pressed in haste
    // does not lose the typing.
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The page may be gone once the question is answered (the answer closes it).
    connect(box, &QMessageBox::finished, this, [box, discard, then] {
        if (box->clickedButton() == discard) then();
    });
    box->open();
}

// The Delete button is hidden in edit mode, so on that path there is no unsaved typing to ask
// about.
void WorldItemDossierView::remove() {
    const auto deleteEntry = [this] {
        // A failed delete raises the view model's alert; the page stays with the entry.
        if (viewModel_.deleteWorldItem(item_) && onClose_) onClose_();
    };
    if (isUntouched(item_)) {
        deleteEntry();
        return;
    }
    const QString question = QStringLiteral("Delete \"%1\"?").arg(item_.name);
    // The question can outlast the page, and deleteEntry holds a plain `this`. The QPointer turns
    // null when the page is destroyed, so a late answer then does nothing.
    askToDelete(this, question, question, QStringLiteral("This cannot be undone."),
                QStringLiteral("deleteQuestion"), [page = QPointer<WorldItemDossierView>(this), deleteEntry] {
                    if (page) deleteEntry();
                });
}

}  // namespace quillory

#include "moc_WorldItemDossierView.cpp"
