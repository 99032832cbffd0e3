/*
 * Builds the export sheet and carries one export from the click to its outcome. The constructor
 * creates the widgets once; from then on refresh() sets them from the view model's manuscript,
 * selectedFormat_ and isExporting_, so a change to one of these has to be followed by a refresh().
 * runExport() asks the prompts for a path, hands the work to the view model and finishes in a
 * callback, which closes the sheet or passes the error text on to showFailure(). The file panel
 * may run an event loop of its own, so the sheet can be gone when it returns.
 */
#include "Views/Shell/ExportOptionsView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/UserDefaults.h"
#include "ViewModels/ContentViewModel.h"
#include "ViewModels/Settled.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/SheetKit.h"
#include "Views/Shell/ExportPrompts.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using SheetParts::label;

namespace {

const QString authorKey = QStringLiteral("exportAuthorName");
const Theme::Color& secondary = Theme::SystemColors::secondary;

// The capitals come from the font, not the string, so text() still gives the title as written,
// such as "Export Format".
QLabel* sectionLabel(const QString& text) {
    QFont font = Theme::TextStyles::caption();
    font.setWeight(QFont::DemiBold);
    font.setCapitalization(QFont::AllUppercase);
    return label(text, font, secondary);
}

// Returns a widget without a parent, which the caller must put in a layout. `column` is set to its
// layout, already holding the title, so what the caller adds lands below it.
QWidget* section(const QString& title, int spacing, QVBoxLayout*& column) {
    auto* widget = new QWidget;
    column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(sectionLabel(title));
    return widget;
}

}  // namespace

// --- ExportFormatRow ---

ExportFormatRow::ExportFormatRow(ExportFormat format, bool isSelected, std::function<void()> action,
                                 QWidget* parent)
    : QAbstractButton(parent), format_(format), isSelected_(isSelected) {
    setObjectName(QStringLiteral("exportFormatRow_") + toRaw(format).section(u' ', 0, 0).toLower());
    setText(toRaw(format));
    setAccessibleName(toRaw(format));
    // The button does not toggle itself: a click only runs the action, and the mark moves when the
    // sheet's refresh() calls setSelected().
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void ExportFormatRow::setSelected(bool selected) {
    if (selected == isSelected_) return;
    isSelected_ = selected;
    update();
}

QSize ExportFormatRow::sizeHint() const {
    return {300, 12 + qMax(24, QFontMetrics(Theme::systemFont(13)).height()) + 12};
}

void ExportFormatRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor gold = Theme::Colors::gold.color();
    // A 1 px pen is centred on its path, so the half-pixel inset puts the border on whole pixels
    // and keeps it inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(isSelected_ ? withOpacity(gold, 0.08) : QColor(Qt::transparent));
    painter.setPen(QPen(isSelected_ ? withOpacity(gold, 0.4) : withOpacity(secondary.color(), 0.2), 1));
    painter.drawRoundedRect(frame, 8, 8);

    const QRect inner = rect().marginsRemoved(QMargins(12, 12, 12, 12));
    const QRect symbol(inner.left() + 4, inner.center().y() - 10, 20, 20);
    Icons::tinted(systemImage(format_),
                  isSelected_ ? Theme::Colors::glyph(Theme::Colors::gold).color() : secondary.color())
        .paint(&painter, symbol);
    InkAreas::note(painter, symbol, {});
    int right = inner.right();
    if (isSelected_) {
        const QRect check(inner.right() - 17, inner.center().y() - 9, 18, 18);
        SheetParts::drawCheckCircle(&painter, check, gold);
        // The text stops 12 px before the check. In a row 420 px wide `inner` runs from 12 to 407,
        // the check starts at 390 and `right` becomes 378.
        right = check.left() - 12;
    }
    painter.setFont(Theme::systemFont(13, isSelected_ ? QFont::DemiBold : QFont::Normal));
    painter.setPen(Theme::Colors::ink.color());
    // The symbol's slot of 28 px and a gap of 12 make the 40. In that row the text starts at 52
    // and is 378 - 12 - 40 = 326 px wide when selected, 355 when not.
    const QRect text(inner.left() + 28 + 12, inner.top(), right - inner.left() - 40, inner.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, toRaw(format_));
    InkAreas::noteText(painter, text, Qt::AlignLeft | Qt::AlignVCenter, toRaw(format_));
}

// --- ExportOptionsView ---

ExportOptionsView::ExportOptionsView(ContentViewModel& viewModel, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel) {
    // Has to come first: it gives the dialog the vertical layout that is fetched and cast without
    // a check below.
    QHBoxLayout* headerRow = SheetParts::frame(
        this, QStringLiteral("exportOptionsView"), QStringLiteral("Export Manuscript"),
        QStringLiteral("arrow.up.doc"), 22, Theme::serifFont(16, QFont::DemiBold), QMargins(20, 20, 20, 20));
    setFixedWidth(460);
    prompts_.chooseFile = chooseExportFile;
    prompts_.reveal = revealExportedFile;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAccessibleName(QStringLiteral("Close"));
    closeButton->setAutoRaise(true);
    setThemedIcon(closeButton, QStringLiteral("xmark.circle.fill"), [] { return secondary.color(); });
    closeButton->setIconSize(QSize(18, 18));
    headerRow->addWidget(closeButton);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(24);

    manuscriptBox_ = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 8);
    manuscriptBox_->setObjectName(QStringLiteral("manuscriptBox"));
    auto* box = new QVBoxLayout(manuscriptBox_);
    box->setContentsMargins(14, 14, 14, 14);
    box->setSpacing(4);
    box->addWidget(sectionLabel(QStringLiteral("Manuscript")));
    manuscriptTitle_ = label(QString(), Theme::serifFont(15, QFont::Medium), Theme::Colors::ink, true);
    manuscriptTitle_->setObjectName(QStringLiteral("manuscriptTitle"));
    box->addWidget(manuscriptTitle_);
    manuscriptFacts_ = label(QString(), Theme::TextStyles::caption(), secondary, true);
    manuscriptFacts_->setObjectName(QStringLiteral("manuscriptFacts"));
    box->addWidget(manuscriptFacts_);
    column->addWidget(manuscriptBox_);

    QVBoxLayout* authorColumn = nullptr;
    column->addWidget(section(QStringLiteral("Author Name"), 6, authorColumn));
    // Filled before textChanged is connected further down, so building the sheet does not write
    // the stored name back.
    authorName_ = new QLineEdit(UserDefaults::standard().string(authorKey));
    authorName_->setObjectName(QStringLiteral("authorName"));
    authorName_->setAccessibleName(QStringLiteral("Author Name"));
    authorName_->setPlaceholderText(QStringLiteral("Your name (appears on title page)"));
    authorColumn->addWidget(authorName_);

    QVBoxLayout* formatColumn = nullptr;
    column->addWidget(section(QStringLiteral("Export Format"), 10, formatColumn));
    for (ExportFormat format : allCases<ExportFormat>()) {
        auto* row = new ExportFormatRow(format, format == selectedFormat_,
                                        [this, format] { setSelectedFormat(format); });
        rows_.append(row);
        formatColumn->addWidget(row);
    }

    QWidget* noteLine =
        SheetParts::symbolLine(QStringLiteral("info.circle"), secondary, Theme::TextStyles::caption(), note_);
    note_->setObjectName(QStringLiteral("formatNote"));
    column->addWidget(noteLine);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    layout->addWidget(Decor::divider());

    QWidget* footer = SheetParts::band(Theme::Colors::parchment);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 16, 16, 16);
    footerRow->addStretch(1);
    QPushButton* cancel = SheetParts::button(QStringLiteral("Cancel"), QStringLiteral("cancel"));
    styleBorderedButton(cancel, Theme::Colors::sepia);
    footerRow->addWidget(cancel);
    export_ = SheetParts::button(QStringLiteral("Export"), QStringLiteral("export"));
    auto* busy = new QWidget(export_);
    busy->setObjectName(QStringLiteral("exporting"));
    busy->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* busyRow = new QHBoxLayout(busy);
    busyRow->setContentsMargins(0, 0, 0, 0);
    busyRow->setSpacing(6);
    exportBusy_ = new BusyIndicator(14);
    busyRow->addWidget(exportBusy_);
    auto* exporting = new QLabel(QStringLiteral("Exporting…"));
    exporting->setFont(export_->font());
    busyRow->addWidget(exporting);
    // The label, symbol and spinner take the side that reads on gold.
    onAppearanceChange(export_, [this, exporting] {
        styleProminentButton(export_, Theme::Colors::gold);
        const QColor onGold = prominentLabel(Theme::Colors::gold);
        // Shown while exporting, over the button's disabled fill; a style sheet, as the button's own
        // polishes the label back to the disabled palette's dust.
        const QColor onFaded = prominentDisabledLabel(Theme::Colors::gold);
        exportBusy_->setColor(onFaded);
        exporting->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(onFaded.name()));
        // During an export refresh() has emptied the icon to make room for the spinner, so a
        // change of appearance must not bring it back; the refresh() after the export does.
        if (!isExporting_) export_->setIcon(Icons::tinted(QStringLiteral("arrow.up.doc.fill"), onGold));
    });
    auto* overlay = new QHBoxLayout(export_);
    overlay->setContentsMargins(0, 0, 0, 0);
    overlay->addWidget(busy, 0, Qt::AlignCenter);
    // The button shows either its own label or the spinner row, so it is kept wide enough for both
    // and does not shrink when the label is emptied. Hints of 90 and 80 give max(90, 80 + 24) =
    // 104.
    export_->setMinimumWidth(qMax(export_->sizeHint().width(), busy->sizeHint().width() + 24));
    footerRow->addWidget(export_);
    layout->addWidget(footer);

    // Escape rejects the dialog too.
    connect(closeButton, &QToolButton::clicked, this, &QDialog::reject);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(export_, &QPushButton::clicked, this, &ExportOptionsView::runExport);
    // Stored at each edit, so the name is kept even when the sheet is cancelled.
    connect(authorName_, &QLineEdit::textChanged, this,
            [](const QString& text) { UserDefaults::standard().set(authorKey, text); });
    // From here a change of the selected manuscript can call refresh(), so the widgets it touches
    // must exist by now.
    followFields(this, viewModel, {ContentViewModel::Field::selectedManuscript}, [this] { refresh(); });
    refresh();
    content->adjustSize();
    // Measured after the first refresh(), when the manuscript and note texts are in place; the
    // empty labels would give too small a height.
    scroll->setMinimumHeight(content->sizeHint().height());
}

ExportOptionsView::~ExportOptionsView() = default;

void ExportOptionsView::setPrompts(Prompts prompts) {
    prompts_ = std::move(prompts);
}

QString ExportOptionsView::sanitizeFilename(const QString& title) {
    QString stem;
    // Goes by code points, not UTF-16 units: a letter outside the basic plane is two surrogates
    // there, and neither half would count as a letter.
    for (const char32_t c : title.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        // The comparisons rely on the order of QChar::Category, where marks and numbers stand
        // together at the start and the letters form a run of their own.
        const bool kept = (category >= QChar::Mark_NonSpacing && category <= QChar::Number_Other) ||
                          (category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other) ||
                          c == U' ' || c == U'-' || c == U'_';
        if (kept) stem += QString::fromUcs4(&c, 1);
    }
    // Of the white space only the space is left to trim.
    stem = stem.trimmed();
    // A single pass, so longer runs shrink without vanishing: "War & Peace" has become "War
    // Peace" and ends as "War Peace", but four spaces leave two.
    stem.replace(QStringLiteral("  "), QStringLiteral(" "));
    // An empty stem would give a hidden file.
    return stem.isEmpty() ? QStringLiteral("Novel") : stem;
}

QString ExportOptionsView::formatNote(ExportFormat format) {
    switch (format) {
        case ExportFormat::docx:
            return QStringLiteral(
                "Word format (.docx) with standard manuscript formatting: Times New Roman 12pt, "
                "double-spaced, 1\" "
                "margins. Required for most literary agent submissions.");
        case ExportFormat::pdf:
            return QStringLiteral(
                "PDF is formatted identically to the Word export but is not editable. Good for sharing "
                "drafts "
                "with readers.");
        case ExportFormat::markdown:
            break;
    }
    return QStringLiteral(
        "Plain text with Markdown headings. Universal format that opens in any text editor.");
}

void ExportOptionsView::setSelectedFormat(ExportFormat format) {
    selectedFormat_ = format;
    refresh();
}

void ExportOptionsView::runExport() {
    const std::optional<Manuscript>& manuscript = viewModel_->selectedManuscript();
    // Covers direct calls as well as the button: without a manuscript there is nothing to write,
    // and a second run must not start while the first is choosing or writing.
    if (!manuscript || isExporting_) return;
    isExporting_ = true;
    refresh();
    // Copied so that the suggested name, the panel's filter and the written file agree even if the
    // selection changes meanwhile.
    const ExportFormat format = selectedFormat_;
    // The sheet may be closed and deleted while the file panel is open.
    QPointer<ExportOptionsView> alive(this);
    // A copy, because deleting the sheet destroys prompts_ while the function is still running. It
    // is called without a test, so setPrompts() must supply it; `reveal` may be empty.
    const auto chooseFile = prompts_.chooseFile;
    const std::optional<QString> path =
        chooseFile(this, sanitizeFilename(manuscript->title) + u'.' + fileExtension(format), format);
    // Must come before any use of a member. The manuscript reference is not used after the panel
    // either, as its title was read to build the suggested name.
    if (!alive) return;
    if (!path || path->isEmpty()) {
        isExporting_ = false;
        refresh();
        return;
    }
    // Taken only once a path is chosen, so a cancelled panel leaves no claim, and before the
    // export starts, so an early failure falls under it too.
    claim_ = std::make_unique<MessageBar::Scope>();
    // The document is gathered now (the open editor stores its text first); the writing runs on a
    // worker thread while the sheet keeps answering.
    whenSettled(this, viewModel_->exportSelectedManuscript(format, *path, authorName_->text()),
                [this](QFuture<QString> written) {
                    // Reset before the outcome is known, so the refresh() in either branch brings
                    // the Export button back.
                    isExporting_ = false;
                    claim_.reset();
                    try {
                        // result() throws again here what the worker threw, which is how a failed
                        // export reaches the catch below.
                        const QString file = written.result();
                        refresh();
                        accept();
                        if (prompts_.reveal) prompts_.reveal(file);
                    } catch (const std::exception& e) {
                        exportError_ = errorText(e);
                        refresh();
                        showFailure();
                    }
                });
}

void ExportOptionsView::showFailure() {
    // alert_ turns null by itself once a closed box is deleted. One that is still up is closed
    // first, so alerts do not pile up.
    if (alert_) alert_->close();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Export Failed"),
                                QStringLiteral("Export Failed"), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("exportFailedAlert"));
    box->setTextFormat(Qt::PlainText);
    const QString message = exportError_.value_or(QString());
    // Escapes the message, so that a "<" in a path or error shows as itself instead of starting a
    // tag. A missing or empty message gets the fallback sentence.
    box->setInformativeText(Qt::convertFromPlainText(
        message.isEmpty() ? QStringLiteral("An unknown error occurred.") : message, Qt::WhiteSpaceNormal));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    alert_ = box;
    // open() returns at once, unlike exec(), so no nested event loop runs inside the export's
    // callback.
    box->open();
}

void ExportOptionsView::refresh() {
    const std::optional<Manuscript>& manuscript = viewModel_->selectedManuscript();
    // Without a manuscript the box is hidden and its labels keep their old text; Export is
    // disabled below for the same reason.
    manuscriptBox_->setVisible(manuscript.has_value());
    if (manuscript) {
        manuscriptTitle_->setText(manuscript->title);
        manuscriptFacts_->setText(manuscript->genre + QStringLiteral(" · ") +
                                  QString::number(manuscript->currentWordCount) + QStringLiteral(" words"));
    }
    for (ExportFormatRow* row : rows_) row->setSelected(row->format() == selectedFormat_);
    note_->setText(formatNote(selectedFormat_));
    export_->setEnabled(!isExporting_ && manuscript.has_value());
    // Text and icon are emptied because the spinner row lies over them. The accessible name is set
    // separately, so the button still has one while its text is empty.
    export_->setText(isExporting_ ? QString() : QStringLiteral("Export"));
    export_->setIcon(isExporting_ ? QIcon()
                                  : Icons::tinted(QStringLiteral("arrow.up.doc.fill"),
                                                  prominentLabel(Theme::Colors::gold)));
    export_->setAccessibleName(isExporting_ ? QStringLiteral("Exporting…") : QStringLiteral("Export"));
    // Found by the object name given in the constructor and used without a null test, so the two
    // strings must stay the same.
    export_->findChild<QWidget*>(QStringLiteral("exporting"))->setVisible(isExporting_);
}

}  // namespace quillory

#include "moc_ExportOptionsView.cpp"
