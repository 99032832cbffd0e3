/*
 * Builds the two window-modal dialogs that create and edit a record. The create sheet is filled
 * through its add-field methods and stores through the function given to setCreate. The edit sheet
 * offers an empty column for its owner's sections and turns its buttons and keys into signals. An
 * owner stores through run, which shows a failure in the sheet but never closes it: after a
 * success the owner calls accept itself.
 */
#include "Views/Components/RecordSheets.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ViewModels/WorldArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/EditForm.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/RecordText.h"
#include "Views/Components/SheetKit.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

RecordCreateSheet::RecordCreateSheet(WorldArea& viewModel, const QString& title, QSize size, QWidget* parent)
    : QDialog(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("recordCreateSheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(size);
    fillWith(this, Theme::Colors::paper);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(16);
    column->addWidget(sheetTitle(title, this));
    section_ = new EditFormSection(QStringLiteral("Basic Information"), this);
    column->addWidget(section_);
    column->addStretch();
    error_ = errorLabel(this);
    column->addWidget(error_);
    create_ = buttonRow(this, column, QStringLiteral("Create"), QStringLiteral("create"));
    create_->setEnabled(false);
    connect(create_, &QPushButton::clicked, this, [this] {
        // The store function is looked up at the click, so setCreate may come any time after
        // construction; until then a click does nothing.
        if (!create_->isEnabled() || !createRecord_) return;
        storeInSheet(this, viewModel_, error_, createRecord_);
    });
}

// Add the field that Create depends on first: the first line field becomes first_, and Create
// stays disabled without one. The divider test runs before first_ is set, so a line field, a text
// field and a choice, added in that order, get two dividers and none above the first.
QLineEdit* RecordCreateSheet::addLineField(const QString& label, const QString& objectName) {
    auto* field = editLineField(QString(), QString());
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    if (first_) section_->addDivider();
    section_->addRow(label, field);
    if (!first_) {
        first_ = field;
        connect(field, &QLineEdit::textChanged, this, &RecordCreateSheet::updateCreate);
    }
    return field;
}

QPlainTextEdit* RecordCreateSheet::addTextField(const QString& label, const QString& objectName, int minLines,
                                                int maxLines) {
    auto* field = editTextField(QString(), QString(), minLines, maxLines);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    if (first_) section_->addDivider();
    section_->addRow(label, field);
    return field;
}

QComboBox* RecordCreateSheet::addChoiceField(const QString& label, const QString& objectName,
                                             const QStringList& choices, const QString& initial) {
    auto* field = new QComboBox;
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setFont(Theme::Typography::body());
    field->addItems(choices);
    // addItems has already selected the first entry. indexOf gives 1 for the second choice and -1
    // for a text that is not among them, and setCurrentIndex(-1) clears the selection instead of
    // showing a wrong one.
    field->setCurrentIndex(int(choices.indexOf(initial)));
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (first_) section_->addDivider();
    section_->addRow(label, field);
    return field;
}

// Nothing is trimmed here, so a single space enables Create, while bindName of the edit sheet
// would keep Save disabled for it.
void RecordCreateSheet::updateCreate() {
    create_->setEnabled(first_ && !first_->text().isEmpty());
}

QString RecordCreateSheet::errorText() const {
    return error_->text();
}

RecordEditSheet::RecordEditSheet(const QString& title, const QString& storedName, QSize minimumSize,
                                 QWidget* parent)
    : QDialog(parent), storedName_(storedName) {
    setObjectName(QStringLiteral("recordEditSheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setMinimumSize(minimumSize);
    resize(minimumSize);
    fillWith(this, Theme::Colors::paper);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The row is handed over null and used right after, so pageHeaderBar has to set it to the
    // layout of the header.
    QHBoxLayout* row = nullptr;
    QWidget* header = pageHeaderBar(row, this);
    auto* cancel = backButton(QStringLiteral("Cancel"), header);
    cancel->setObjectName(QStringLiteral("cancelEdit"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in a line field
    // would press one. A button added to this sheet needs the same line.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    row->addStretch();
    row->addWidget(tintedLabel(title, Theme::Typography::sectionTitle(), Theme::Colors::ink, header));
    row->addStretch();
    delete_ = new QPushButton(header);
    delete_->setObjectName(QStringLiteral("deleteRecord"));
    delete_->setAccessibleName(QStringLiteral("Delete"));
    delete_->setToolTip(QStringLiteral("Delete"));
    delete_->setFlat(true);
    delete_->setAutoDefault(false);
    delete_->setCursor(Qt::PointingHandCursor);
    delete_->setIconSize(QSize(15, 15));
    onAppearanceChange(delete_, [this] {
        delete_->setIcon(
            Icons::tinted(QStringLiteral("trash"), Theme::Colors::glyph(Theme::Colors::burgundy).color()));
    });
    connect(delete_, &QPushButton::clicked, this, &RecordEditSheet::askToDelete);
    row->addWidget(delete_);
    row->addSpacing(8);
    save_ = new QPushButton(QStringLiteral("Save"), header);
    save_->setObjectName(QStringLiteral("saveEdit"));
    save_->setToolTip(QStringLiteral("Save (Ctrl+Return)"));
    save_->setAutoDefault(false);
    styleProminentButton(save_, Theme::Colors::gold);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (save_->isEnabled()) Q_EMIT saveRequested();
    });
    row->addWidget(save_);
    layout->addWidget(header);
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    onAppearanceChange(line, [line] {
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, Theme::Colors::sepia.color(0.18));
        line->setPalette(palette);
    });
    layout->addWidget(line);
    // The failure line sits above the scroll area, not in it, so it stays in view however far the
    // form is scrolled.
    error_ = errorLabel(this, Theme::Colors::text(Theme::Colors::burgundy));
    error_->setFont(Theme::Typography::body());
    error_->setContentsMargins(24, 8, 24, 0);
    layout->addWidget(error_);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    form_ = new QVBoxLayout(body);
    form_->setContentsMargins(24, 24, 24, 24);
    form_->setSpacing(20);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    // Ctrl+Return and Ctrl+S are Save wherever the focus is in the sheet, also in the text fields, which
    // would take it for themselves; fields come and go (list rows), so the application's key events are
    // looked at while the sheet lives.
    qApp->installEventFilter(this);
}

// Sees the events of the whole application, so whatever is not a save key for this sheet must
// return false and go on its way. The type is tested first because only these two kinds may be
// cast to QKeyEvent here.
bool RecordEditSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool save = (key->modifiers() == Qt::ControlModifier &&
                       (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) ||
                      key->matches(QKeySequence::Save);
    // The widget test has to come before the cast. isAncestorOf stops at window borders, so keys
    // typed in another window opened over the sheet are left alone.
    if (!save || !watched->isWidgetType() || !isAncestorOf(static_cast<QWidget*>(watched))) return false;
    // The override makes the key press come to the field, where it is taken for Save.
    event->accept();
    // One keystroke can arrive as an override and then as a press; only the press clicks, so it
    // saves once. While Save is disabled, click() does nothing, but the key is still consumed.
    if (event->type() == QEvent::KeyPress) save_->click();
    return true;
}

void RecordEditSheet::setSaveEnabled(bool enabled) {
    save_->setEnabled(enabled);
}

void RecordEditSheet::showError(const QString& text) {
    error_->setText(text);
    error_->setVisible(!text.isEmpty());
}

QString RecordEditSheet::errorText() const {
    return error_->text();
}

// Bind one field only, as two would overwrite each other's result. A later setSaveEnabled lasts
// until the name changes again.
void RecordEditSheet::bindName(QLineEdit* name) {
    const auto update = [this, name] { setSaveEnabled(!trimSpacesAndTabs(name->text()).isEmpty()); };
    connect(name, &QLineEdit::textChanged, this, update);
    // textChanged reports only changes, so the text already in the field is judged here.
    update();
}

// Call this once: a second call adds handlers and does not replace the first ones. Either function
// may be empty. Closing with accept() does not emit rejected, so a saved sheet never calls
// onCancel.
void RecordEditSheet::setActions(std::function<void()> onCancel, std::function<void()> onDelete) {
    connect(this, &QDialog::rejected, this, [onCancel = std::move(onCancel)] {
        if (onCancel) onCancel();
    });
    connect(this, &RecordEditSheet::deleteRequested, this, [onDelete = std::move(onDelete)] {
        if (onDelete) onDelete();
    });
}

bool RecordEditSheet::run(WorldArea& viewModel, const std::function<bool()>& store) {
    bool stored = false;
    {
        // The scope covers the store call alone and has ended before the failure is shown.
        MessageBar::Scope scope;
        stored = store();
    }
    if (!stored) showError(quillory::storeFailureText(viewModel.error()));
    return stored;
}

void RecordEditSheet::askToDelete() {
    const QString question = QStringLiteral("Delete \"%1\"?").arg(storedName_);
    // The namespace is spelled out because the member of the same name would hide the free
    // function. The question uses the name given at construction: with "Ann" stored and "Anna"
    // typed, it asks about "Ann".
    quillory::askToDelete(this, question, question, QStringLiteral("This cannot be undone."),
                          QStringLiteral("deleteQuestion"), [this] { Q_EMIT deleteRequested(); });
}

}  // namespace quillory

#include "moc_RecordSheets.cpp"
