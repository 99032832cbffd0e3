/*
 * Lists a scene's stored versions beside a comparison with the scene's current text, and lets the
 * user save a snapshot or restore a version. The rows follow the editor's sceneVersions field; a
 * change of current row copies that version into selectedVersion_, which the footer, the restore
 * button and the comparison read. The comparison also follows the view model's selected scene. The
 * history is asked for at the first show, not at construction. Saving and restoring go through the
 * editor, and a failure is told in the prompt or the sheet where the action began.
 */
#include "Views/Revisions/VersionHistoryView.h"
#include "ViewModels/EditorArea.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ViewModels/ContentViewModel.h"
#include "ViewModels/RecordListModel.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DiffView.h"
#include "Views/Components/EmptyState.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = ContentViewModel::Field;

QString wordsText(qint64 count) {
    return QString::number(count) + QStringLiteral(" words");
}

// sizeHint() measures with this font and labelFont(), and paint() draws with them: a font changed
// in one place only would leave rows too low or too high for their text.
QFont badgeFont() {
    return Theme::systemFont(9, QFont::DemiBold);
}
QFont labelFont() {
    return Theme::systemFont(12, QFont::Medium);
}

// The vertical margin is counted twice at each end of a row: paint() starts its text 2 * 4 = 8
// pixels down, and sizeHint() adds 4 * 4 = 16 in all.
constexpr int kRowMarginX = 10;
constexpr int kRowMarginY = 4;
constexpr int kLineGap = 4;

}  // namespace

// The clock is a function, asked anew at each paint, so a row's age moves on whenever the list is
// repainted.
VersionRowView::VersionRowView(std::function<QDateTime()> now, QObject* parent)
    : QStyledItemDelegate(parent), now_(std::move(now)) {}

// The height is three text lines, two gaps of 4 and 16 pixels of margin. It does not depend on the
// index, which is what allows the list to use uniform item sizes; a line shown for some versions
// only would break that.
QSize VersionRowView::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The capsule stands 4 pixels higher than its text: with a badge text 12 high and a label 15
    // high, the first line is max(16, 15) = 16.
    const int first = std::max(QFontMetrics(badgeFont()).height() + 4, QFontMetrics(labelFont()).height());
    const int height = kRowMarginY * 2 + first + kLineGap +
                       QFontMetrics(Theme::TextStyles::caption()).height() + kLineGap +
                       QFontMetrics(Theme::TextStyles::caption2()).height();
    return {option.rect.width(), height + 2 * kRowMarginY};
}

// Offers the label, the one text paint() shortens. A version without a label, or a hover the
// helper does not take, falls through to the usual tooltip handling.
bool VersionRowView::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    const auto version = index.data(VersionRole).value<SceneVersion>();
    if (version.label && showCutTextsOnHover(event, view, option, index, *this, {*version.label}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void VersionRowView::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    const auto version = index.data(VersionRole).value<SceneVersion>();
    // The view paints its other rows with the same painter, so the pen, brush, font and hint set
    // here are undone by the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // One pixel is left free above and below, so the cards of neighbouring rows stay 2 pixels
    // apart though the list has no spacing.
    const QRectF card = QRectF(option.rect).adjusted(4, 1, -4, -1);
    // Selection is tested first and hover only after it, so a selected row under the mouse gets
    // one tint, not two laid over each other.
    if (option.state & QStyle::State_Selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::Colors::gold.color(0.2));
        painter->drawRoundedRect(card, 6, 6);
    } else if (option.state & QStyle::State_MouseOver) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::Colors::gold.color(0.07));
        painter->drawRoundedRect(card, 6, 6);
    }
    // Comes after the tint, which would otherwise be painted over the ring.
    Decor::paintCurrentRing(painter, option, card);
    const qreal left = option.rect.left() + kRowMarginX;
    const qreal width = option.rect.width() - 2 * kRowMarginX;
    qreal y = option.rect.top() + 2 * kRowMarginY;

    // The kind badge: a capsule.
    const QFontMetricsF badgeMetrics(badgeFont());
    const QString badge = version.isManualSnapshot ? QStringLiteral("Snapshot") : QStringLiteral("Auto");
    const QFontMetricsF labelMetrics(labelFont());
    const qreal firstLine = std::max(badgeMetrics.height() + 4, labelMetrics.height());
    const QRectF capsule(left, y + (firstLine - badgeMetrics.height() - 4) / 2,
                         badgeMetrics.horizontalAdvance(badge) + 10, badgeMetrics.height() + 4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(version.isManualSnapshot ? Theme::Colors::gold.color(0.85)
                                               : Theme::SystemColors::secondary.color(0.15));
    painter->drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
    painter->setFont(badgeFont());
    // The "Auto" capsule is faint: its text is read against the capsule over the row, selected or not.
    const QColor list = paintedOver(Theme::Colors::parchment.color(0.5), Theme::Colors::paper.color());
    // Repeats the choice and strengths of the card's tints above, 0.2 for selected and 0.07 for
    // hovered. They must change together, or the contrast is worked out against a background that
    // is not the painted one.
    const QColor row =
        option.state & QStyle::State_Selected
            ? paintedOver(Theme::Colors::gold.color(0.2), list)
            : (option.state & QStyle::State_MouseOver ? paintedOver(Theme::Colors::gold.color(0.07), list)
                                                      : list);
    // The gold capsule covers the row at 0.85, so its text colour is picked over plain paper
    // whatever the row's state; the faint one takes the row's real colour into account and asks
    // for a little more than the body text contrast.
    painter->setPen(version.isManualSnapshot
                        ? Theme::Colors::labelOn(
                              paintedOver(Theme::Colors::gold.color(0.85), Theme::Colors::paper.color()))
                        : Theme::readableOn(Theme::SystemColors::secondary.color(),
                                            paintedOver(Theme::SystemColors::secondary.color(0.15), row),
                                            Theme::kBodyTextContrast + 0.5));
    painter->drawText(capsule, Qt::AlignCenter, badge);
    // Gets the same rectangle, alignment and text as the drawText() before it, while the painter
    // still has that font. Here and below, the two calls have to be changed as a pair.
    InkAreas::noteText(*painter, capsule, Qt::AlignCenter, badge);
    if (version.label) {
        const qreal labelLeft = capsule.right() + 6;
        painter->setFont(labelFont());
        painter->setPen(Theme::Colors::ink.color());
        // The label gets what the badge leaves. In a row 220 wide starting at 0, the text runs
        // from 10 to 210, so a label starting at 70 has 140 pixels. A badge reaching past the edge
        // would make this negative, hence the floor of 0.
        const QString shown = elidedText(labelMetrics, *version.label, Qt::ElideRight,
                                         std::max<qreal>(0, left + width - labelLeft));
        painter->drawText(QRectF(labelLeft, y, left + width - labelLeft, firstLine),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        InkAreas::noteText(*painter, QRectF(labelLeft, y, left + width - labelLeft, firstLine),
                           Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    y += firstLine + kLineGap;

    const QFont caption = Theme::TextStyles::caption();
    painter->setFont(caption);
    // The contrast is worked out against gold at 0.25 over parchment, stronger than either tint a
    // row is painted with, so one colour serves plain, hovered and selected rows and the text does
    // not change under the mouse.
    painter->setPen(
        Theme::readableOn(Theme::SystemColors::secondary.color(),
                          paintedOver(Theme::Colors::gold.color(0.25), Theme::Colors::parchment.color()),
                          Theme::kBodyTextContrast + 0.4));
    const qreal captionHeight = QFontMetricsF(caption).height();
    painter->drawText(QRectF(left, y, width, captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      version.relativeTimeString(now_()));
    InkAreas::noteText(*painter, QRectF(left, y, width, captionHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       version.relativeTimeString(now_()));
    y += captionHeight + kLineGap;

    const QFont caption2 = Theme::TextStyles::caption2();
    painter->setFont(caption2);
    painter->setPen(
        Theme::readableOn(Theme::Colors::text(Theme::Colors::inkDust).color(),
                          paintedOver(Theme::Colors::gold.color(0.25), Theme::Colors::parchment.color()),
                          Theme::kBodyTextContrast + 0.4));
    painter->drawText(QRectF(left, y, width, QFontMetricsF(caption2).height()),
                      Qt::AlignLeft | Qt::AlignVCenter, wordsText(version.wordCount));
    InkAreas::noteText(*painter, QRectF(left, y, width, QFontMetricsF(caption2).height()),
                       Qt::AlignLeft | Qt::AlignVCenter, wordsText(version.wordCount));
    painter->restore();
}

// Builds the sheet from top to bottom: header, splitter, error line, footer. The follow-ups and
// first refreshes stand at the end because they reach into widgets from all these parts, which
// must exist by then.
VersionHistoryView::VersionHistoryView(ContentViewModel& viewModel, Scene scene, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), scene_(std::move(scene)) {
    QHBoxLayout* header =
        SheetParts::frame(this, QStringLiteral("versionHistoryView"), QStringLiteral("Version History"),
                          QString(), 0, Theme::serifFont(15, QFont::DemiBold), QMargins(16, 12, 16, 12));
    setMinimumSize(820, 560);
    // SheetParts::frame() has to run first, as it gives the dialog its layout. The cast is
    // unchecked and relies on that layout being a QVBoxLayout.
    auto* column = static_cast<QVBoxLayout*>(layout());

    auto* snapshot = new QToolButton;
    snapshot->setObjectName(QStringLiteral("saveSnapshotButton"));
    snapshot->setText(QStringLiteral("Save Snapshot"));
    snapshot->setAccessibleName(snapshot->text());
    snapshot->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    snapshot->setAutoRaise(true);
    snapshot->setFont(Theme::systemFont(12));
    snapshot->setIconSize(QSize(14, 14));
    // The colour is part of the icon, so a change of appearance needs a newly tinted one.
    onAppearanceChange(snapshot, [snapshot] {
        snapshot->setIcon(Icons::tinted(QStringLiteral("camera"), Theme::Colors::gold.color()));
    });
    tintText(snapshot, Theme::Colors::text(Theme::Colors::gold));
    connect(snapshot, &QToolButton::clicked, this, &VersionHistoryView::openSnapshotPrompt);
    header->addWidget(snapshot);

    header->addWidget(SheetParts::closeButton(this, 16, QStringLiteral("closeButton")));

    // The list of versions and the diff panel.
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("historySplitter"));
    splitter->setChildrenCollapsible(false);
    versions_ = new RecordListModel<SceneVersion, qint64>(
        [](const SceneVersion& v, int role) -> QVariant {
            // The delegate gets the whole record through this one role, for painting as well as
            // for the hover text.
            if (role == VersionRowView::VersionRole) return QVariant::fromValue(v);
            // The row in words, for whatever reads the list instead of looking at it: a snapshot
            // labelled "Draft two" gives "Snapshot Draft two, 812 words", an unlabelled automatic
            // version "Auto, 640 words".
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
                return QString((v.isManualSnapshot ? QStringLiteral("Snapshot") : QStringLiteral("Auto")) +
                               (v.label ? QStringLiteral(" ") + *v.label : QString()) + QStringLiteral(", ") +
                               wordsText(v.wordCount));
            return {};
        },
        RecordListModel<SceneVersion, qint64>::defaultKey(), this);
    versionList_ = new QListView;
    versionList_->setObjectName(QStringLiteral("versionList"));
    versionList_->setAccessibleName(QStringLiteral("Versions"));
    versionList_->setModel(versions_);
    // setItemDelegate() does not take ownership; the delegate is freed because the list is its
    // parent.
    versionList_->setItemDelegate(new VersionRowView([this] { return viewModel_->now(); }, versionList_));
    versionList_->setSelectionMode(QAbstractItemView::SingleSelection);
    versionList_->setUniformItemSizes(true);
    versionList_->setMouseTracking(true);
    versionList_->setFrameShape(QFrame::NoFrame);
    versionList_->setMinimumWidth(220);
    versionList_->setMaximumWidth(300);
    versionList_->setSpacing(0);
    // paint() assumes this same half-strength parchment as the ground under its rows when it picks
    // the badge's text colour, so the two values belong together.
    onAppearanceChange(versionList_, [this] {
        QPalette palette = versionList_->palette();
        palette.setColor(QPalette::Base, Theme::Colors::parchment.color(0.5));
        versionList_->setPalette(palette);
    });
    // Has to follow setModel(), which gives the view a new selection model; a connection made
    // earlier would listen to the old one.
    connect(versionList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { selectRow(index); });
    // Held in a pane of its own: the keyboard's ring is laid beside the list, and a splitter would take
    // it for a third pane.
    auto* listPane = new QWidget;
    auto* listColumn = new QVBoxLayout(listPane);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->addWidget(versionList_);
    // The splitter sizes the pane and not the list inside it, so the limits of 220 and 300 pixels
    // must be repeated here to hold while the handle is dragged.
    listPane->setMinimumWidth(versionList_->minimumWidth());
    listPane->setMaximumWidth(versionList_->maximumWidth());
    splitter->addWidget(listPane);

    // refreshDiff() picks the pages by number: the placeholder is added first and is 0, the
    // comparison is 1. Another page has to go after them.
    diffPanel_ = new QStackedWidget;
    diffPanel_->setObjectName(QStringLiteral("diffPanel"));
    placeholder_ = new EmptyState(12);
    placeholder_->setObjectName(QStringLiteral("diffPlaceholder"));
    placeholder_->addSymbol(QStringLiteral("clock.arrow.circlepath"), 40, {Theme::Colors::sepia, 0.3});
    placeholder_->addText(QStringLiteral("Select a version to compare"), Theme::Typography::body(),
                          {Theme::Colors::sepia, 0.6}, QStringLiteral("selectVersionPrompt"));
    autoSaveNote_ = placeholder_->addText(
        QStringLiteral("Versions are saved automatically every 5 minutes while you write."),
        Theme::TextStyles::caption(), {Theme::Colors::text(Theme::Colors::inkDust), 1},
        QStringLiteral("autoSaveNote"));
    autoSaveNote_->setContentsMargins(32, 0, 32, 0);
    diffPanel_->addWidget(placeholder_);
    auto* compare = new QWidget;
    auto* compareColumn = new QVBoxLayout(compare);
    compareColumn->setContentsMargins(0, 0, 0, 0);
    compareColumn->setSpacing(0);
    auto* columnHeader =
        new DiffColumnHeader(QStringLiteral("Selected Version"), QStringLiteral("Current Version"));
    compareColumn->addWidget(columnHeader);
    compareColumn->addWidget(Decor::divider());
    diffView_ = new DiffView;
    // Keeps the scroll bar's width free at the header's end, so the headings stand over the text
    // columns; diffView_ must therefore be created before this call.
    columnHeader->setTrailingInset(diffView_->scrollBarWidth());
    compareColumn->addWidget(diffView_, 1);
    // Return on a version reads it: the keyboard goes to its differences.
    returnEntersDetail(versionList_, diffView_->rowsView());
    diffPanel_->addWidget(compare);
    splitter->addWidget(diffPanel_);
    // Width gained by enlarging the sheet goes to the comparison, while the list keeps its size.
    // The starting sizes add up to 260 + 560 = 820, the sheet's minimum width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 560});
    column->addWidget(splitter, 1);

    errorLabel_ = SheetParts::label(QString(), Theme::TextStyles::caption(),
                                    Theme::Colors::text(Theme::Colors::burgundy), true);
    errorLabel_->setObjectName(QStringLiteral("historyError"));
    errorLabel_->setContentsMargins(16, 6, 16, 6);
    errorLabel_->hide();
    column->addWidget(errorLabel_);
    column->addWidget(Decor::divider());

    QWidget* footer = SheetParts::band(Theme::Colors::parchment);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(16, 10, 16, 10);
    // The age and word count start empty; refreshSelection() fills and shows them once a version
    // is selected.
    footerAge_ =
        tintedLabel(QString(), Theme::TextStyles::caption(), Theme::SystemColors::secondary, nullptr);
    footerAge_->setObjectName(QStringLiteral("selectedVersionAge"));
    // A small dot: bold so that it shows at all.
    QFont dotFont = Theme::TextStyles::caption();
    dotFont.setBold(true);
    footerDot_ = tintedLabel(QStringLiteral("·"), dotFont, Theme::SystemColors::primary, nullptr);
    footerWords_ =
        tintedLabel(QString(), Theme::TextStyles::caption(), Theme::SystemColors::secondary, nullptr);
    footerWords_->setObjectName(QStringLiteral("selectedVersionWords"));
    footerRow->addWidget(footerAge_);
    footerRow->addWidget(footerDot_);
    footerRow->addWidget(footerWords_);
    footerRow->addStretch(1);
    restoreButton_ =
        SheetParts::button(QStringLiteral("Restore This Version"), QStringLiteral("restoreButton"));
    styleProminentButton(restoreButton_, Theme::Colors::burgundy);
    connect(restoreButton_, &QPushButton::clicked, this, &VersionHistoryView::openRestoreConfirm);
    footerRow->addWidget(restoreButton_);
    QPushButton* done = SheetParts::button(QStringLiteral("Done"), QStringLiteral("doneButton"));
    done->setToolTip(QStringLiteral("Ctrl+Return"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    footerRow->addWidget(done);
    column->addWidget(footer);

    // Escape closes as in every dialog; these are the sheet's own keys.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Return),
          QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, &QDialog::accept);
    }

    // New versions refresh the rows and leave the comparison alone, since a stored version's text
    // is kept in selectedVersion_; a change to the selected scene refreshes only the comparison.
    followFields(this, viewModel.editor(), {EditorArea::Field::sceneVersions}, [this] { refreshVersions(); });
    followFields(this, viewModel, {Field::selectedScene}, [this] { refreshDiff(); });
    // Run once by hand to give the sheet its first state: with nothing selected, the footer texts
    // are hidden, the restore button is disabled and the placeholder shows.
    refreshVersions();
    refreshSelection();
}

VersionHistoryView::~VersionHistoryView() = default;

// A dialog gets a show event each time it is shown again, and loaded_ keeps the later ones from
// asking for the history anew.
void VersionHistoryView::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    // scene_ is tested before its id is read; with no scene, or one without an id, the call is
    // made with 0.
    viewModel_->editor().loadVersionHistory(scene_ && scene_->id ? *scene_->id : 0);
}

// Replaces the scene targetScene() falls back on. The footer tells of the selected version alone,
// so only the comparison is refreshed.
void VersionHistoryView::setScene(std::optional<Scene> scene) {
    scene_ = std::move(scene);
    refreshDiff();
}

// The view model's scene comes first because it carries the current text, while scene_ is what the
// sheet was handed earlier. Comparison, snapshot and restore all ask here, so they act on the same
// scene; the result is empty when there is neither.
std::optional<Scene> VersionHistoryView::targetScene() const {
    if (viewModel_->selectedScene()) return viewModel_->selectedScene();
    return scene_;
}

QString VersionHistoryView::currentPlainText() const {
    const std::optional<Scene> scene = targetScene();
    return scene ? decodePlainText(scene->content) : QString();
}

// Puts the new records in before looking up the row, since a version can move. If version 7 stood
// in row 0 and a newer one now comes before it, rowOf(7) gives 1 and row 1 is marked.
void VersionHistoryView::refreshVersions() {
    versions_->setRecords(viewModel_->editor().sceneVersions());
    autoSaveNote_->setVisible(viewModel_->editor().sceneVersions().isEmpty());
    // An empty list has nothing to read or choose: Tab passes it by.
    versionList_->setFocusPolicy(versions_->rowCount() ? Qt::StrongFocus : Qt::NoFocus);
    // The list's selection follows its row by id; the selected version itself stays as selected.
    if (selectedVersion_ && selectedVersion_->id) {
        const int row = versions_->rowOf(*selectedVersion_->id);
        QItemSelectionModel* selection = versionList_->selectionModel();
        // Without the blocker, moving the current row would run selectRow() and refresh the whole
        // selection for what is only a change of position. The view does not hear of the change
        // either, so its viewport is repainted by hand below.
        const QSignalBlocker quiet(selection);
        if (row >= 0)
            selection->setCurrentIndex(versions_->index(row), QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
        // Needed in both cases: the blocked signals are the ones that would have had the view
        // redraw its marked row.
        versionList_->viewport()->update();
    }
}

// A valid index without a record leaves the selection as it was; an invalid one clears it.
void VersionHistoryView::selectRow(const QModelIndex& index) {
    const SceneVersion* version = versions_->recordAt(index);
    // No current row (the list emptied, or its state put back as it was) is no version chosen.
    if (!version && index.isValid()) return;
    // Kept as a copy, not as a pointer into the model, so the selected version can still be
    // compared and restored after setRecords() has replaced the rows.
    selectedVersion_ = version ? std::optional(*version) : std::nullopt;
    refreshSelection();
}

// Brings the footer, the restore button and the comparison in line with selectedVersion_, and must
// run after each change to it. The age is worked out here once, unlike in the list, where each
// repaint asks the clock.
void VersionHistoryView::refreshSelection() {
    const bool selected = selectedVersion_.has_value();
    footerAge_->setVisible(selected);
    footerDot_->setVisible(selected);
    footerWords_->setVisible(selected);
    restoreButton_->setEnabled(selected);
    if (selected) {
        footerAge_->setText(selectedVersion_->relativeTimeString(viewModel_->now()));
        footerWords_->setText(wordsText(selectedVersion_->wordCount));
    }
    refreshDiff();
}

void VersionHistoryView::refreshDiff() {
    if (!selectedVersion_) {
        diffPanel_->setCurrentIndex(0);
        // Forgets the last pair, so choosing the same version again after the placeholder fills
        // the comparison anew.
        comparedContents_.reset();
        return;
    }
    diffPanel_->setCurrentIndex(1);
    const std::optional<Scene> scene = targetScene();
    // The stored contents are compared before decoding, so an unchanged pair costs neither
    // decoding nor a new comparison. comparedContents_ starts empty and then equals no pair, so
    // the first one always goes through. Without a scene the right side is empty text.
    std::pair<QString, QString> contents{selectedVersion_->content, scene ? scene->content : QString()};
    // An autosave re-assigns the selection with the same text: nothing to compare again.
    if (comparedContents_ == contents) return;
    // The order is that of the column headings: the selected version on the left, the current text
    // on the right.
    diffView_->setTexts(decodePlainText(contents.first), decodePlainText(contents.second));
    comparedContents_ = std::move(contents);
}

// An empty text hides the line, so clearing and showing an error take the same call.
void VersionHistoryView::showError(const QString& text) {
    errorLabel_->setText(text);
    errorLabel_->setVisible(!text.isEmpty());
}

// Opens the prompt without waiting for it: open() returns at once and the saving happens in the
// button's handler. A further press while the prompt is up does nothing.
void VersionHistoryView::openSnapshotPrompt() {
    if (snapshotPrompt_) return;
    auto* prompt = new QDialog(this);
    prompt->setObjectName(QStringLiteral("snapshotPrompt"));
    prompt->setWindowTitle(QStringLiteral("Save Snapshot"));
    prompt->setAccessibleName(prompt->windowTitle());
    prompt->setWindowModality(Qt::WindowModal);
    // No caller waits to delete the prompt after open(), so it deletes itself on closing.
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(prompt);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    auto* title = SheetParts::label(QStringLiteral("Save Snapshot"), Theme::systemFont(13, QFont::DemiBold),
                                    Theme::Colors::ink);
    column->addWidget(title);
    column->addWidget(SheetParts::label(QStringLiteral("Name this snapshot for easy identification later."),
                                        Theme::systemFont(11), Theme::Colors::sepia, true));
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("snapshotLabelField"));
    field->setAccessibleName(QStringLiteral("Label (optional)"));
    field->setPlaceholderText(QStringLiteral("Label (optional)"));
    column->addWidget(field);
    QLabel* error = SheetParts::label(QString(), Theme::systemFont(11),
                                      Theme::Colors::text(Theme::Colors::burgundy), true);
    error->setObjectName(QStringLiteral("snapshotError"));
    error->hide();
    column->addWidget(error);
    auto* buttons = new QDialogButtonBox;
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelSnapshot"));
    cancel->setAccessibleName(cancel->text());
    QPushButton* save = buttons->addButton(QStringLiteral("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("saveSnapshot"));
    save->setAccessibleName(save->text());
    column->addWidget(buttons);
    // Only a button already inside its dialog becomes its default: set before, the dialog would make
    // its first button, "Cancel", the one Return presses, and throw the label away.
    save->setDefault(true);
    prompt->setMinimumWidth(320);
    connect(buttons, &QDialogButtonBox::rejected, prompt, &QDialog::reject);
    // Save is handled through its own click and the box's accepted signal is left unconnected,
    // because a failed save must keep the prompt open; the handler accepts only when there is
    // nothing left to tell.
    connect(save, &QPushButton::clicked, prompt, [this, prompt, field, error] {
        // Asked for when Save is pressed, not when the prompt opens, so the snapshot is made from
        // the scene as it is at that moment.
        const std::optional<Scene> scene = targetScene();
        if (!scene) return prompt->reject();
        // An empty field stores no label; anything typed is kept as typed, spaces too.
        const std::optional<QString> label =
            field->text().isEmpty() ? std::nullopt : std::optional(field->text());
        bool stored = false;
        {
            // Lives for the store call only; the inner block ends it before the outcome is
            // handled.
            MessageBar::Scope ownFailure;
            stored = viewModel_->editor().createManualSnapshot(*scene, label);
        }
        // A scene not stored yet has nothing to keep: the prompt closes as after a save.
        if (stored || !scene->id) return prompt->accept();
        // The prompt stays open with the typed label still in its field, so the save can be tried
        // again.
        error->setText(storeFailureText(viewModel_->error()));
        error->show();
        // The reason takes lines the prompt did not have.
        prompt->adjustSize();
    });
    snapshotPrompt_ = prompt;
    prompt->open();
}

// Does nothing without a selected version or while the question is already open. The restore
// itself runs only from the answer.
void VersionHistoryView::openRestoreConfirm() {
    if (!selectedVersion_ || restoreConfirm_) return;
    // The answer arrives later, when the sheet may have been destroyed; the QPointer is null by
    // then and the answer is dropped.
    restoreConfirm_ = askToConfirm(
        this, QStringLiteral("Restore this version?"), QStringLiteral("Restore this version?"),
        QStringLiteral("Your current content will be saved as 'Before restore' first, so nothing is lost."),
        QStringLiteral("restoreConfirm"), QStringLiteral("Restore"), [sheet = QPointer(this)] {
            if (sheet) sheet->restoreSelected();
        });
}

// Tests the selection and the scene again, as either can have changed while the question was open.
void VersionHistoryView::restoreSelected() {
    const std::optional<Scene> scene = targetScene();
    if (!selectedVersion_ || !scene) return;
    // Takes away the message of an earlier attempt, so that it does not stand there after this
    // one.
    showError(QString());
    bool restored = false;
    {
        MessageBar::Scope ownFailure;
        restored = viewModel_->editor().restoreVersion(*selectedVersion_, *scene);
    }
    // Closed only once the version is the scene's text; otherwise the sheet says why and stays.
    if (restored) return accept();
    // A restore can fail without leaving an error behind; the pointer is then null and the general
    // sentence is shown in place of a reason.
    const std::exception_ptr error = viewModel_->error();
    showError(error ? barFailureText(QStringLiteral("The version was not restored"), error)
                    : QStringLiteral("The version could not be restored."));
}

}  // namespace quillory

#include "moc_VersionHistoryView.cpp"
