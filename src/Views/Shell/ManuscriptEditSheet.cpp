/*
 * Builds a manuscript form in the constructor and writes it back in a single save step. The inputs
 * start from the sheet's own copy of the book, or from defaults for a new one, and hold the edits
 * themselves; the target is the exception, parsed into targetWordCount_ while it is typed. Each
 * title change decides whether the confirm button is enabled. Saving gathers the inputs into a
 * separate Manuscript and hands it to the view model, whose result either closes the dialog or
 * leaves it open with a message in the footer.
 */
#include "Views/Shell/ManuscriptEditSheet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/Decor.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Plain text format keeps QLabel from guessing that a string is rich text, so characters such as
// "<" show as they are. The label has no parent until a layout adopts it.
QLabel* secondaryLabel(const QString& text, const QFont& font) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    Decor::setSecondary(label);
    return label;
}

// Zero margins let nested groups line up with the column that holds them; only that column adds
// padding. The layout is created without a parent, so the caller has to add it to another layout,
// which then owns it.
QVBoxLayout* stack(int spacing) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// There is no default case, so a compiler that checks switches can point out a status added later.
// Complete leaves the switch and shares the final return, which also answers a value outside the
// enum.
QString statusTitle(ManuscriptStatus status) {
    switch (status) {
        case ManuscriptStatus::planning:
            return QStringLiteral("Planning");
        case ManuscriptStatus::drafting:
            return QStringLiteral("Drafting");
        case ManuscriptStatus::revision:
            return QStringLiteral("Revision");
        case ManuscriptStatus::complete:
            break;
    }
    return QStringLiteral("Complete");
}

}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order here is the order of the combo box, with the twelve entries at indexes 0 to 11.
const QStringList& ManuscriptEditSheet::genres() {
    static const QStringList list = {
        QStringLiteral("General Fiction"),  QStringLiteral("Fantasy"),
        QStringLiteral("Science Fiction"),  QStringLiteral("Mystery"),
        QStringLiteral("Thriller"),         QStringLiteral("Romance"),
        QStringLiteral("Horror"),           QStringLiteral("Historical Fiction"),
        QStringLiteral("Literary Fiction"), QStringLiteral("Young Adult"),
        QStringLiteral("Middle Grade"),     QStringLiteral("Non-Fiction"),
    };
    return list;
}

// The target's initial value reads manuscript_, not the parameter, which has been moved from by
// then. This relies on manuscript_ being declared before targetWordCount_ in the class, since
// members are initialised in declaration order. The view model is kept as a plain pointer and must
// outlive the sheet.
ManuscriptEditSheet::ManuscriptEditSheet(ContentViewModel& viewModel, std::optional<Manuscript> manuscript,
                                         QWidget* parent)
    : QDialog(parent),
      viewModel_(&viewModel),
      manuscript_(std::move(manuscript)),
      targetWordCount_(manuscript_ ? manuscript_->targetWordCount : 80000) {
    setObjectName(QStringLiteral("manuscriptEditSheet"));
    const QString heading =
        manuscript_ ? QStringLiteral("Edit Manuscript") : QStringLiteral("New Manuscript");
    setWindowTitle(heading);
    setAccessibleName(heading);
    setFixedSize(500, 550);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 14, 20, 14);
    auto* headingLabel = new QLabel(heading);
    headingLabel->setObjectName(QStringLiteral("heading"));
    QFont headingFont = Theme::TextStyles::title2();
    headingFont.setWeight(QFont::DemiBold);
    headingLabel->setFont(headingFont);
    header->addWidget(headingLabel);
    header->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Cancel would become the
    // default button on taking focus. Turned off, the confirm button stays the default.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    header->addWidget(cancel);
    layout->addLayout(header);
    layout->addWidget(Decor::divider());

    // The form.
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The form takes the viewport's width, so it needs no sideways scrolling and only its height
    // can overflow.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);

    auto* basic = stack(12);
    basic->addWidget(secondaryLabel(QStringLiteral("Basic Information"), Theme::TextStyles::headline()));
    auto* titleGroup = stack(8);
    titleGroup->addWidget(secondaryLabel(QStringLiteral("Title"), Theme::TextStyles::caption()));
    title_ = new QLineEdit(manuscript_ ? manuscript_->title : QStringLiteral("New Manuscript"));
    title_->setObjectName(QStringLiteral("title"));
    title_->setAccessibleName(QStringLiteral("Title"));
    title_->setPlaceholderText(QStringLiteral("Manuscript Title"));
    titleGroup->addWidget(title_);
    basic->addLayout(titleGroup);
    auto* descriptionGroup = stack(8);
    descriptionGroup->addWidget(secondaryLabel(QStringLiteral("Description"), Theme::TextStyles::caption()));
    description_ = new QPlainTextEdit(manuscript_ ? manuscript_->description : QString());
    description_->setObjectName(QStringLiteral("description"));
    description_->setAccessibleName(QStringLiteral("Description"));
    description_->setFixedHeight(80);
    // Tab moves on to the genre instead of putting a tab character into the description.
    description_->setTabChangesFocus(true);
    descriptionGroup->addWidget(description_);
    basic->addLayout(descriptionGroup);
    column->addLayout(basic);
    column->addWidget(Decor::divider());

    auto* genreSection = stack(12);
    genreSection->addWidget(secondaryLabel(QStringLiteral("Genre"), Theme::TextStyles::headline()));
    auto* genreRow = new QHBoxLayout;
    genreRow->addWidget(new QLabel(QStringLiteral("Genre")));
    genre_ = new QComboBox;
    genre_->setObjectName(QStringLiteral("genre"));
    genre_->setAccessibleName(QStringLiteral("Genre"));
    genre_->addItems(genres());
    // The comparison is exact and case-sensitive: a stored "fantasy" does not match "Fantasy", so
    // it is appended at index 12 and selected there. Without this, opening and saving such a book
    // would replace its genre with one from the list.
    const QString genre = manuscript_ ? manuscript_->genre : QStringLiteral("General Fiction");
    if (!genres().contains(genre)) {
        genre_->addItem(genre);
        extraGenre_ = true;
    }
    genre_->setCurrentText(genre);
    if (extraGenre_) genre_->setCurrentIndex(genre_->count() - 1);
    // With a stored genre at index 12, picking "Fantasy" (index 1) removes entry 12 and leaves the
    // twelve offered ones. The flag has to be cleared as well: otherwise the next pick would take
    // "Non-Fiction", by then the last entry, for the stored genre and remove it.
    connect(genre_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The stored genre is last, so removing it moves no other entry.
        if (extraGenre_ && index != genre_->count() - 1) {
            extraGenre_ = false;
            genre_->removeItem(genre_->count() - 1);
        }
    });
    genreRow->addWidget(genre_, 1);
    genreSection->addLayout(genreRow);
    column->addLayout(genreSection);
    column->addWidget(Decor::divider());

    auto* goals = stack(12);
    goals->addWidget(secondaryLabel(QStringLiteral("Writing Goals"), Theme::TextStyles::headline()));
    auto* statusRow = new QHBoxLayout;
    auto* statusLabel = new QLabel(QStringLiteral("Status"));
    statusLabel->setFixedWidth(140);
    statusRow->addWidget(statusLabel);
    status_ = new QComboBox;
    status_->setObjectName(QStringLiteral("status"));
    status_->setAccessibleName(QStringLiteral("Status"));
    // Each entry carries the raw status as its data, and saveManuscript reads that back, so the
    // visible titles can change without affecting what is stored. Entries follow allCases order,
    // which is why indexOf there gives the combo box index.
    for (ManuscriptStatus status : allCases<ManuscriptStatus>())
        status_->addItem(statusTitle(status), toRaw(status));
    status_->setCurrentIndex(int(allCases<ManuscriptStatus>().indexOf(
        manuscript_ ? manuscript_->status : ManuscriptStatus::planning)));
    statusRow->addWidget(status_);
    statusRow->addStretch();
    goals->addLayout(statusRow);
    auto* targetRow = new QHBoxLayout;
    auto* targetLabel = new QLabel(QStringLiteral("Target Word Count"));
    targetLabel->setFixedWidth(140);
    targetRow->addWidget(targetLabel);
    // The locale's own number format is used for showing and for parsing, so 80000 may appear with
    // a group separator, as "80,000" in US English.
    target_ = new QLineEdit(QLocale().toString(targetWordCount_));
    target_->setObjectName(QStringLiteral("targetWordCount"));
    target_->setAccessibleName(QStringLiteral("Target Word Count"));
    target_->setPlaceholderText(QStringLiteral("80000"));
    target_->setFixedWidth(120);
    targetRow->addWidget(target_);
    targetRow->addStretch();
    goals->addLayout(targetRow);
    column->addLayout(goals);
    column->addStretch();
    scroll->setWidget(form);
    layout->addWidget(scroll, 1);

    // textEdited reports the user's typing but not setText, so the rewrite on editingFinished does
    // not come back through here. Input that fails to parse leaves the last number in place: after
    // "95000", typing "95000x" or emptying the field still keeps 95000.
    connect(target_, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        const qint64 value = QLocale().toLongLong(text.trimmed(), &ok);
        if (ok) targetWordCount_ = value;
    });
    // Text that is not a number gives way to the number that counts.
    connect(target_, &QLineEdit::editingFinished, this,
            [this] { target_->setText(QLocale().toString(targetWordCount_)); });

    layout->addWidget(Decor::divider());
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 14, 20, 14);
    footer->setSpacing(12);
    error_ = errorLabel(nullptr);
    error_->setObjectName(QStringLiteral("errorText"));
    footer->addWidget(error_, 1);
    footer->addStretch();
    confirm_ = new QPushButton(manuscript_ ? QStringLiteral("Save") : QStringLiteral("Create"));
    confirm_->setObjectName(QStringLiteral("confirm"));
    // Return in a single-line field such as the title triggers this button; in the description it
    // starts a new line.
    confirm_->setDefault(true);
    connect(confirm_, &QPushButton::clicked, this, &ManuscriptEditSheet::saveManuscript);
    footer->addWidget(confirm_);
    layout->addLayout(footer);

    // Connected only now because updateConfirm uses confirm_, which has just been created. The
    // direct call sets the first state, as a stored title can be blank and no change has been
    // signalled yet.
    connect(title_, &QLineEdit::textChanged, this, &ManuscriptEditSheet::updateConfirm);
    updateConfirm();
    title_->setFocus();
}

// Spaces alone do not count as a title: "   " trims to nothing and disables the button.
void ManuscriptEditSheet::updateConfirm() {
    confirm_->setEnabled(!title_->text().trimmed().isEmpty());
}

// Runs when the confirm button is clicked. The title is trimmed and checked again, so an empty one
// is not stored even if this is called another way. A status that cannot be read back becomes
// planning.
void ManuscriptEditSheet::saveManuscript() {
    const QString title = title_->text().trimmed();
    if (title.isEmpty()) return;
    const ManuscriptStatus status =
        fromRaw<ManuscriptStatus>(status_->currentData().toString()).value_or(ManuscriptStatus::planning);
    // The view model may still hold an error from an earlier action. Remembering it lets the
    // failure branch tell an old error from one this save caused.
    const std::exception_ptr before = viewModel_->error();
    bool stored = false;
    {
        // This sheet reports its own failure; the main window's bar stays quiet.
        MessageBar::Scope claimed;
        Manuscript edited;
        if (manuscript_) {
            // Starting from a full copy keeps the values the form does not edit, such as the
            // current word count and structure template. manuscript_ itself is not changed, so
            // after a failure another attempt starts from the same book.
            edited = *manuscript_;
        } else {
            edited.currentWordCount = 0;
            edited.structureTemplate = StructureTemplate::threeAct;
        }
        edited.title = title;
        edited.description = description_->toPlainText();
        edited.genre = genre_->currentText();
        edited.status = status;
        edited.targetWordCount = targetWordCount_;
        stored = manuscript_ ? viewModel_->updateManuscript(edited)
                             : viewModel_->createManuscript(edited).has_value();
    }
    // Leaves before the error handling, so an error still held from earlier is not shown after a
    // successful save.
    if (stored) {
        accept();
        return;
    }
    // Exception pointers compare equal when they refer to the same exception object. If the error
    // is null or is still the one noted before the save, it says nothing about this attempt and
    // the general message is used.
    const std::exception_ptr failure = viewModel_->error();
    error_->setText(failure && failure != before ? storeFailureText(failure)
                                                 : QStringLiteral("The manuscript could not be saved."));
    error_->show();
}

}  // namespace quillory

#include "moc_ManuscriptEditSheet.cpp"
