/*
 * Shows a sheet that merges another library into the current one in three stages: choose, preview
 * and result. The stage is not stored but follows from preview_ and summary_, which refresh()
 * turns into the visible pane and buttons. chooseFolder() runs the picker, inspects what was
 * picked and fills the preview; runImport() starts the merge in the view model and fills the
 * result when it settles; reset() empties the state and so leads back to the first stage. Errors
 * are kept in errorMessage_ and shown beside whichever pane is up.
 */
#include "Views/Shell/ImportView.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/Settled.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/SheetKit.h"
#include "Views/Components/StartingFolder.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using SheetParts::label;

namespace {

const Theme::Color orange = Theme::Colors::text(Theme::SystemColors::orange);

// A path shown in at most two lines, cut in the middle when longer.
class PathLabel : public QLabel {
  public:
    PathLabel() {
        // A path is data: with automatic detection, one that looks like markup would be rendered
        // instead of shown.
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(11);
        setFont(font);
        // Room for two lines and 2 px to spare: a line spacing of 14 gives 30. The text is cut to
        // fit in elide(), as the label itself would only clip it.
        setMaximumHeight(2 * fontMetrics().lineSpacing() + 2);
        // The width hint is ignored, so a long path cannot widen the pane; the layout sets the
        // width and elide() follows it.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void setPath(const QString& path) {
        // The full path is kept apart from the shown text, because each new width has to cut from
        // the whole path, not from an already shortened one.
        path_ = path;
        setToolTip(path);
        elide();
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // setPath() may run before the layout has given the label its width, so the cut is made
        // again at each resize.
        elide();
    }

  private:
    void elide() {
        const QFontMetrics metrics = fontMetrics();
        // Two lines' worth, less what breaking between path components may waste.
        const int room = qMax(1, 2 * width() - 4 * metrics.averageCharWidth());
        const QString shown = elidedText(metrics, path_, Qt::ElideMiddle, room);
        // Setting a label's text asks for a new layout, which may resize it and lead back here;
        // skipping an equal text ends that circle.
        if (shown != text()) setText(shown);
    }
    QString path_;
};

QWidget* figuresBox(QVBoxLayout*& rows) {
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 6);
    // The preview and result boxes share this name, so a search for it has to start from the pane
    // it is meant for.
    box->setObjectName(QStringLiteral("figures"));
    rows = new QVBoxLayout(box);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->setSpacing(6);
    return box;
}

// One label and value line of a figures box.
void addRow(QVBoxLayout* rows, const QString& name, const QString& value) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("row"));
    // Name and value are two labels on screen; this joins them for a screen reader, as in "Scenes:
    // 12".
    line->setAccessibleName(name + u": " + value);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(label(name, Theme::systemFont(12), Theme::Colors::sepia), 0, Qt::AlignTop);
    row->addStretch(1);
    QLabel* shown = label(value, Theme::systemFont(12, QFont::Medium), Theme::Colors::ink, true);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Both labels are aligned to the top, so the name stays level with the first line when a
    // value, such as a list of titles, takes several.
    row->addWidget(shown, 0, Qt::AlignTop);
    rows->addWidget(line);
}

void clearRows(QVBoxLayout* rows) {
    // takeAt() hands the item over to the caller, so both the item and its widget are deleted
    // here, and the row's labels go with the widget. Index 0 is taken until the layout is empty.
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QWidget* pane(QVBoxLayout*& column) {
    auto* widget = new QWidget;
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return widget;
}

QLabel* paneTitle(const QString& text, const Theme::Color& color) {
    return label(text, Theme::systemFont(14, QFont::Medium), color, true);
}

}  // namespace

// --- LibraryPicker ---

LibraryPicker::LibraryPicker(QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("libraryPicker"));
    // Qt's own dialog is needed: a native panel would not go through accept() below, nor have the
    // grid layout that takes the message.
    setOption(QFileDialog::DontUseNativeDialog);
    setWindowTitle(QStringLiteral("Choose a Quillory Studio export"));
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setNameFilter(QStringLiteral("Quillory Studio export (*.db *.sqlite *.sqlite3)"));
    setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    setDirectory(startingFolder());
    // The grid belongs to Qt's dialog, so it is tested rather than assumed; without it only the
    // message is missing. The new row goes below the others and spans all columns.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        auto* message = new QLabel(QStringLiteral("Select an export folder, or a quillory.db file."));
        message->setObjectName(QStringLiteral("pickerMessage"));
        grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
    }
}

// A folder is taken as it is (the one shown when nothing is selected) instead of being opened.
void LibraryPicker::accept() {
    const QStringList files = selectedFiles();
    const QString chosen = files.isEmpty() ? directory().absolutePath() : files.constFirst();
    // With nothing selected `chosen` is the folder on show, so the button works there as well.
    // Calling done() directly passes by QFileDialog::accept(), which would open the folder and
    // stay up.
    if (files.size() <= 1 && QFileInfo(chosen).isDir()) {
        picked_ = chosen;
        done(QDialog::Accepted);
        return;
    }
    QFileDialog::accept();
    // The base class may refuse, for instance a typed name that does not exist, and keep the
    // dialog open; picked_ is set only when it really ended as accepted.
    if (result() == QDialog::Accepted && !files.isEmpty()) picked_ = files.constFirst();
}

std::optional<QString> LibraryPicker::run(QWidget* parent) {
    // On the heap, owned by its parent: the sheet may be closed and deleted while the panel's loop
    // runs, taking the panel with it.
    QPointer<LibraryPicker> picker = new LibraryPicker(parent);
    const int answer = picker->exec();
    if (!picker) return std::nullopt;
    // Copied out before the picker, which owns the string, is deleted.
    const QString picked = picker->picked();
    delete picker;
    if (answer != QDialog::Accepted || picked.isEmpty()) return std::nullopt;
    return picked;
}

// --- ImportView ---

ImportView::ImportView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel) {
    QHBoxLayout* headerRow =
        SheetParts::frame(this, QStringLiteral("importView"), QStringLiteral("Import Library"),
                          QStringLiteral("square.and.arrow.down"), 18, Theme::serifFont(15, QFont::DemiBold),
                          QMargins(16, 12, 16, 12));
    headerRow->setSpacing(8);
    setFixedSize(560, 520);
    // frame() above has given the dialog this layout, and the cast is not checked, so that call
    // has to stay first.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("importScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A bar only while a long preview or result overflows the sheet.
    ThinScrollBar::install(scroll, Qt::Vertical);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // Choose pane.
    QVBoxLayout* chooseColumn = nullptr;
    choosePane_ = pane(chooseColumn);
    choosePane_->setObjectName(QStringLiteral("chooseView"));
    chooseColumn->addWidget(
        paneTitle(QStringLiteral("Choose a Quillory Studio export folder"), Theme::Colors::ink));
    auto* instruction = new QLabel;
    instruction->setObjectName(QStringLiteral("chooseInstruction"));
    // Markup rather than Markdown: Markdown leaves no room between paragraphs in a pixel-sized font.
    instruction->setTextFormat(Qt::RichText);
    instruction->setText(QStringLiteral(
        "<p>Pick the folder an export produced — the one containing <code>_raw</code> — or a "
        "<code>quillory.db</code> file directly.</p>"
        "<p>Importing <b>adds to</b> your current library. Nothing is deleted, and characters or locations "
        "that already exist by name are reused rather than duplicated.</p>"));
    instruction->setWordWrap(true);
    instruction->setFont(Theme::systemFont(12));
    tintText(instruction, Theme::Colors::sepia);
    chooseColumn->addWidget(instruction);
    chooseColumn->addSpacing(4);
    QPushButton* choose = SheetParts::button(QStringLiteral("Choose…"), QStringLiteral("choose"));
    onAppearanceChange(choose, [choose] {
        choose->setIcon(Icons::tinted(QStringLiteral("folder"), prominentLabel(Theme::Colors::gold)));
        styleProminentButton(choose, Theme::Colors::gold);
    });
    chooseColumn->addWidget(choose, 0, Qt::AlignLeft);
    connect(choose, &QPushButton::clicked, this, &ImportView::chooseFolder);
    column->addWidget(choosePane_);

    // Preview pane.
    QVBoxLayout* previewColumn = nullptr;
    previewPane_ = pane(previewColumn);
    previewPane_->setObjectName(QStringLiteral("previewView"));
    previewColumn->addWidget(paneTitle(QStringLiteral("Ready to import"), Theme::Colors::ink));
    // pickedPath_ must keep pointing at a PathLabel, because fillPreview() casts it back to call
    // setPath().
    auto* path = new PathLabel;
    path->setObjectName(QStringLiteral("pickedPath"));
    tintText(path, Theme::Colors::text(Theme::Colors::inkDust));
    pickedPath_ = path;
    previewColumn->addWidget(pickedPath_);
    // The returned line holds both symbol and text, so hiding newerWarning_ hides the two
    // together, while newerText_ is the label whose words change.
    newerWarning_ = SheetParts::symbolLine(QStringLiteral("exclamationmark.triangle.fill"), orange,
                                           Theme::systemFont(12), newerText_);
    newerWarning_->setObjectName(QStringLiteral("newerSchemaWarning"));
    previewColumn->addWidget(newerWarning_);
    previewColumn->addWidget(figuresBox(previewFigures_));
    column->addWidget(previewPane_);

    // Result pane.
    QVBoxLayout* resultColumn = nullptr;
    resultPane_ = pane(resultColumn);
    resultPane_->setObjectName(QStringLiteral("resultView"));
    QWidget* doneLine =
        SheetParts::checkLine(QStringLiteral("Import complete"), Theme::Colors::text(Theme::Colors::forest),
                              Theme::systemFont(14, QFont::Medium));
    resultColumn->addWidget(doneLine);
    // The line itself is not stored: fillResult() reaches it as the parent of imageFailure_, so
    // the label must remain its direct child.
    QWidget* imageFailureLine = SheetParts::symbolLine(QStringLiteral("exclamationmark.triangle.fill"),
                                                       orange, Theme::systemFont(12), imageFailure_);
    imageFailure_->setObjectName(QStringLiteral("imageFailure"));
    resultColumn->addWidget(imageFailureLine);
    resultColumn->addWidget(figuresBox(resultFigures_));
    skipped_ = label(QString(), Theme::systemFont(11), Theme::Colors::text(Theme::Colors::inkDust), true);
    skipped_->setObjectName(QStringLiteral("skippedTables"));
    resultColumn->addWidget(skipped_);
    leftOut_ = label(QString(), Theme::systemFont(11), Theme::Colors::text(Theme::Colors::inkDust), true);
    leftOut_->setObjectName(QStringLiteral("leftOut"));
    resultColumn->addWidget(leftOut_);
    column->addWidget(resultPane_);

    errorLine_ = SheetParts::symbolLine(QStringLiteral("exclamationmark.triangle"), orange,
                                        Theme::systemFont(12), errorText_);
    errorLine_->setObjectName(QStringLiteral("errorLine"));
    errorText_->setObjectName(QStringLiteral("errorMessage"));
    errorText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(errorLine_);
    // Takes up the spare height, so the one visible pane stays at the top.
    column->addStretch(1);

    layout->addWidget(Decor::divider());
    QWidget* footer = SheetParts::band(Theme::Colors::parchment, 0.5);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 16, 16, 16);
    chooseDifferent_ =
        SheetParts::button(QStringLiteral("Choose Different…"), QStringLiteral("chooseDifferent"));
    styleBorderedButton(chooseDifferent_, Theme::Colors::sepia);
    footerRow->addWidget(chooseDifferent_);
    footerRow->addStretch(1);
    close_ = SheetParts::button(QStringLiteral("Cancel"), QStringLiteral("close"));
    styleBorderedButton(close_, Theme::Colors::sepia);
    footerRow->addWidget(close_);
    import_ = SheetParts::button(QStringLiteral("Import"), QStringLiteral("import"));
    styleProminentButton(import_, Theme::Colors::gold);
    // Measured while the button still reads "Import", so it does not shrink when refresh() empties
    // the text for the spinner.
    import_->setMinimumWidth(import_->sizeHint().width());
    auto* busyLayout = new QHBoxLayout(import_);
    busyLayout->setContentsMargins(0, 0, 0, 0);
    importBusy_ = new BusyIndicator(14);
    importBusy_->setColor(prominentLabel(Theme::Colors::gold));
    busyLayout->addWidget(importBusy_, 0, Qt::AlignCenter);
    footerRow->addWidget(import_);
    layout->addWidget(footer);

    connect(chooseDifferent_, &QPushButton::clicked, this, &ImportView::reset);
    // Escape rejects the dialog too.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(import_, &QPushButton::clicked, this, &ImportView::runImport);
    // Qt reports the main Return key and the keypad's Enter as different keys, so each gets its
    // own shortcut.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // The shortcut belongs to the whole sheet and would fire at any stage. Testing the
            // button ties it to the same conditions: a preview is up, its schema is not newer and
            // no import is running.
            if (import_->isVisible() && import_->isEnabled()) runImport();
        });
    }
    // Until this call no pane has been hidden; it leaves only the choose pane and its footer
    // buttons.
    refresh();
}

ImportView::~ImportView() = default;

void ImportView::setPicker(Picker picker) {
    picker_ = std::move(picker);
}

void ImportView::chooseFolder() {
    // The sheet may be closed and deleted while the panel is open.
    QPointer<ImportView> alive(this);
    // A copy, because deleting the sheet would destroy picker_ while it is still running.
    const Picker picker = picker_;
    const std::optional<QString> picked = picker(this);
    if (!alive || !picked || picked->isEmpty()) return;
    // Cleared only after a real pick, so cancelling the panel leaves an earlier error on show.
    errorMessage_.reset();
    pickedRoot_ = *picked;
    try {
        // The inspection goes to a local first: if it throws, databaseURL_, imagesURL_ and
        // preview_ keep their values, and the sheet does not move on to a preview.
        ContentViewModel::LibraryInspection inspection = ContentViewModel::inspectLibrary(*picked);
        databaseURL_ = inspection.database;
        imagesURL_ = inspection.images;
        preview_ = inspection.preview;
        fillPreview(*preview_);
    } catch (const std::exception& e) {
        // What was shown before stays.
        errorMessage_ = errorText(e);
    }
    refresh();
}

void ImportView::reset() {
    pickedRoot_.reset();
    databaseURL_.reset();
    imagesURL_.reset();
    preview_.reset();
    summary_.reset();
    errorMessage_.reset();
    refresh();
}

void ImportView::runImport() {
    // databaseURL_ is set only by a successful inspection, so nothing can be imported before it.
    // The second test keeps one library from being merged twice by a repeated call.
    if (!databaseURL_ || isImporting_) return;
    isImporting_ = true;
    errorMessage_.reset();
    // Held before the import starts and released in the callback, so it spans the whole run.
    claim_ = std::make_unique<MessageBar::Scope>();
    refresh();
    // The view model reloads the workspace itself; a closed sheet only misses the summary.
    whenSettled(this, viewModel_->importLibrary(*databaseURL_, imagesURL_),
                [this](QFuture<ImportService::Summary> merged) {
                    try {
                        // result() throws again what the import threw. summary_ then stays empty,
                        // so the preview remains with the error below it and Import can be pressed
                        // again.
                        summary_ = merged.result();
                        fillResult(*summary_);
                    } catch (const std::exception& e) {
                        errorMessage_ = errorText(e);
                    }
                    // Stands after the try block so that success and failure both end the busy
                    // state; refresh() has to follow to show it.
                    isImporting_ = false;
                    claim_.reset();
                    refresh();
                });
}

void ImportView::fillPreview(const ImportService::Preview& preview) {
    pickedPath_->setVisible(pickedRoot_.has_value());
    // Needs pickedRoot_, which chooseFolder() sets before it inspects the library.
    if (pickedRoot_) static_cast<PathLabel*>(pickedPath_)->setPath(*pickedRoot_);
    // The warning goes with a missing Import button: refresh() hides that for the same flag. The
    // text is set either way and simply stays hidden for other libraries.
    newerWarning_->setVisible(preview.isNewerSchema);
    newerText_->setText(
        QStringLiteral("This library was created by a newer version of Quillory Studio (") +
        preview.schemaVersion +
        QStringLiteral("). Update Quillory Studio before importing, or its data could be misread."));
    // A second pick after reset() fills the same box, so the rows of the first must go.
    clearRows(previewFigures_);
    if (!preview.manuscriptTitles.isEmpty())
        addRow(previewFigures_, QStringLiteral("Manuscripts"),
               preview.manuscriptTitles.join(QStringLiteral(", ")));
    addRow(previewFigures_, QStringLiteral("Scenes"), QString::number(preview.scenes));
    // Word counts run large and are grouped by the user's locale, 120000 as "120,000" in US
    // English; the other figures are plain digits. Unlike in the result, zeros are shown here.
    addRow(previewFigures_, QStringLiteral("Words"), QLocale().toString(preview.words));
    addRow(previewFigures_, QStringLiteral("Characters"), QString::number(preview.characters));
    addRow(previewFigures_, QStringLiteral("Locations"), QString::number(preview.locations));
    addRow(previewFigures_, QStringLiteral("Images"), QString::number(preview.images));
    addRow(previewFigures_, QStringLiteral("Schema"), preview.schemaVersion);
}

void ImportView::fillResult(const ImportService::Summary& summary) {
    clearRows(resultFigures_);
    // The order of this table is the order on screen.
    const std::pair<const char*, int> counts[] = {
        {"Manuscripts added", summary.manuscripts},
        {"Chapters", summary.chapters},
        {"Scenes", summary.scenes},
        {"Characters added", summary.charactersAdded},
        {"Characters already present", summary.charactersMatched},
        {"Locations", summary.locations},
        {"Relationships", summary.relationships},
        {"World entries", summary.worldItems},
        {"Images copied", summary.images},
    };
    // Counts of zero are left out: with 12 scenes and 0 locations only "Scenes 12" appears.
    for (const auto& [name, count] : counts)
        if (count >= 1) addRow(resultFigures_, QString::fromUtf8(name), QString::number(count));
    // The records are in: trying again would add every one of them a second time, so no retry is offered.
    imageFailure_->parentWidget()->setVisible(!summary.imageFailure.isEmpty());
    imageFailure_->setText(u"Images could not be copied: " + summary.imageFailure);
    skipped_->setVisible(!summary.skipped.isEmpty());
    skipped_->setText(u"Not present in that library: " + summary.skipped.join(QStringLiteral(", ")));
    QStringList rows;
    // Each entry becomes its key and count, so "scenes" with 3 gives "scenes 3"; the entries are
    // then joined by commas into one line.
    for (auto it = summary.skippedRows.cbegin(); it != summary.skippedRows.cend(); ++it)
        rows.append(it.key() + u' ' + QString::number(*it));
    QStringList leftOut;
    if (!rows.isEmpty()) leftOut.append(u"Rows left out as unreadable: " + rows.join(QStringLiteral(", ")));
    if (summary.imagesSkipped > 0)
        leftOut.append(u"Image entries left out (not plain files): " +
                       QString::number(summary.imagesSkipped));
    // Holds up to two lines, one for rows and one for images. With neither the label is hidden, so
    // it leaves no gap in the column.
    leftOut_->setVisible(!leftOut.isEmpty());
    leftOut_->setText(leftOut.join(u'\n'));
}

void ImportView::refresh() {
    // Neither value set means the choose pane, preview_ alone the preview, and summary_ the
    // result. preview_ stays set after an import, so summary_ has to win.
    const bool previewing = preview_.has_value() && !summary_.has_value();
    choosePane_->setVisible(!preview_ && !summary_);
    previewPane_->setVisible(previewing);
    resultPane_->setVisible(summary_.has_value());
    errorLine_->setVisible(errorMessage_.has_value());
    errorText_->setText(errorMessage_.value_or(QString()));
    chooseDifferent_->setVisible(previewing);
    // The button rejects the dialog in both cases; only its word changes, since after the import
    // there is nothing left to cancel.
    close_->setText(summary_ ? QStringLiteral("Done") : QStringLiteral("Cancel"));
    close_->setAccessibleName(close_->text());
    // `previewing` is tested first, as preview_ may be empty and must not be read then.
    import_->setVisible(previewing && !preview_->isNewerSchema);
    import_->setEnabled(!isImporting_);
    import_->setText(isImporting_ ? QString() : QStringLiteral("Import"));
    importBusy_->setVisible(isImporting_);
}

}  // namespace quillory

#include "moc_ImportView.cpp"
