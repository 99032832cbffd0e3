/*
 * Builds the two window-modal sheets that write hints through ThreadsArea: one composes or edits a
 * hint, the other picks the scene where a hint pays off. Each sheet works on its own copy of the
 * hint and keeps a plain pointer to the view model, which has to outlive it. Whether Save is
 * enabled is worked out from the fields, once during construction and again as they change. Saving
 * hands storeInSheet a callback that reports whether the view model returned a value.
 */
#include "Views/Plot/ForeshadowingEditSheet.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ViewModels/ThreadsArea.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/MessageBar.h"
#include "Views/Components/ScenePicker.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The height limits are counted in text lines plus 12 pixels: with a line spacing of 17, limits of
// 2 and 4 lines give 46 to 80 pixels. Tab moves to the next field instead of entering a tab
// character.
QPlainTextEdit* textArea(const QString& text, int minLines, int maxLines, const QString& name,
                         QWidget* parent) {
    auto* field = new QPlainTextEdit(text, parent);
    field->setObjectName(name);
    field->setTabChangesFocus(true);
    const int line = field->fontMetrics().lineSpacing();
    field->setMinimumHeight(minLines * line + 12);
    field->setMaximumHeight(maxLines * line + 12);
    return field;
}

}  // namespace

ForeshadowingEditSheet::ForeshadowingEditSheet(ThreadsArea& viewModel, std::optional<Foreshadowing> item,
                                               QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), item_(std::move(item)) {
    setObjectName(QStringLiteral("foreshadowingEditSheet"));
    setWindowModality(Qt::WindowModal);
    const QString title = item_ ? tr("Edit Foreshadowing") : tr("Plant New Hint");
    setWindowTitle(title);
    setFixedSize(500, 450);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addWidget(sheetTitle(title, this));

    auto* form = new QFormLayout;
    hintText_ = textArea(item_ ? item_->hintText : QString(), 2, 4, QStringLiteral("hintDescription"), this);
    hintText_->installEventFilter(this);
    form->addRow(tr("Hint Description"), hintText_);

    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("category"));
    for (const Foreshadowing::Category c : allCases<Foreshadowing::Category>()) category_->addItem(toRaw(c));
    const QString stored = item_ ? item_->category : toRaw(Foreshadowing::Category::general);
    // The match is exact and case-sensitive, so a stored text differing only in case also counts
    // as not offered.
    if (category_->findText(stored) < 0) {
        // A stored category that is not offered stays until another is picked.
        category_->addItem(stored);
        // Only a user's choice emits activated, so setCurrentText below does not set this off. The
        // extra entry is the last one, so removing it leaves the chosen index unmoved.
        connect(category_, &QComboBox::activated, this, [this](int index) {
            const int extra = category_->count() - 1;
            if (extra >= 9 && index != extra) category_->removeItem(extra);
        });
    }
    category_->setCurrentText(stored);
    form->addRow(tr("Category"), category_);

    setupScene_ = new ScenePicker(viewModel.timelineItems(), std::nullopt, this);
    setupScene_->setObjectName(QStringLiteral("setupScene"));
    // A new hint has no setup scene until one is chosen: Save waits for it.
    setupScene_->setPlaceholderText(tr("Choose a scene…"));
    // A setup scene id of 0 in a given hint means no scene, so the picker starts empty and Save
    // stays disabled.
    setupScene_->setSceneId(item_ && item_->setupSceneId != 0 ? std::optional(item_->setupSceneId)
                                                              : std::nullopt);
    form->addRow(tr("Setup Scene"), setupScene_);

    notes_ = textArea(item_ ? item_->notes : QString(), 3, 6, QStringLiteral("notes"), this);
    form->addRow(tr("Notes"), notes_);
    column->addLayout(form);

    error_ = errorLabel(this);
    if (!setupScene_->hasScenes() && !setupScene_->sceneId()) {
        error_->setText(tr("Add a scene to this manuscript first."));
        error_->show();
    }
    column->addWidget(error_);
    column->addStretch();
    save_ = buttonRow(this, column, tr("Save"), QStringLiteral("save"));
    // These connections come after save_ is assigned, because updateSave dereferences it.
    connect(save_, &QPushButton::clicked, this, &ForeshadowingEditSheet::save);
    connect(hintText_, &QPlainTextEdit::textChanged, this, &ForeshadowingEditSheet::updateSave);
    connect(setupScene_, &QComboBox::currentIndexChanged, this, &ForeshadowingEditSheet::updateSave);
    // The signals report later changes only, so the first state has to be set by hand.
    updateSave();
}

bool ForeshadowingEditSheet::eventFilter(QObject* watched, QEvent* event) {
    // Return in the description is the sheet's Save, as in a one-line field.
    if (watched == hintText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            if (save_->isEnabled()) save();
            // The key is swallowed even when Save is disabled, so plain Return adds no line.
            // Shift+Return goes on to the editor and breaks the line.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Text of spaces alone counts as empty, yet save stores the text untrimmed. The scene condition is
// what lets save read the scene id without a check.
void ForeshadowingEditSheet::updateSave() {
    save_->setEnabled(!hintText_->toPlainText().trimmed().isEmpty() && setupScene_->sceneId().has_value());
}

void ForeshadowingEditSheet::save() {
    Foreshadowing hint;
    if (item_) {
        // Starting from the whole record keeps what the sheet has no field for, such as status,
        // payoff scene and both times.
        hint = *item_;
    } else {
        const std::optional<Manuscript>& book = viewModel_->selectedManuscript();
        // A new hint needs the id of a stored manuscript to belong to; without one nothing is
        // saved.
        if (!book || !book->id) return;
        hint.manuscriptId = *book->id;
        hint.status = ForeshadowingStatus::planted;
        hint.payoffSceneId.reset();
        hint.createdAt = hint.updatedAt = viewModel_->now();
    }
    hint.hintText = hintText_->toPlainText();
    hint.category = category_->currentText();
    // Both ways in, the button and Return, require Save to be enabled, so a scene id is present
    // here.
    hint.setupSceneId = *setupScene_->sceneId();
    hint.notes = notes_->toPlainText();
    storeInSheet(this, *viewModel_, error_, [&] { return viewModel_->saveForeshadowing(hint).has_value(); });
}

ForeshadowingPayoffSheet::ForeshadowingPayoffSheet(ThreadsArea& viewModel, Foreshadowing hint,
                                                   QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), hint_(std::move(hint)) {
    setObjectName(QStringLiteral("foreshadowingPayoffSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Mark as Paid Off"));
    setMinimumWidth(460);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(16);
    column->addWidget(sheetTitle(tr("Mark as Paid Off"), this));
    column->addWidget(paragraphLabel(hint_.hintText, font(), Theme::Colors::sepia, 1, this));

    auto* form = new QFormLayout;
    const QList<ThreadsArea::TimelineItem>& items = viewModel.timelineItems();
    payoffScene_ = new ScenePicker(items, std::nullopt, this);
    payoffScene_->setObjectName(QStringLiteral("payoffScene"));
    // With timeline scenes 4, 7, 9 and setup 7, scene 9 is preselected. With setup 9 the loop ends
    // before the last item, so nothing is preselected.
    std::optional<qint64> preselected = hint_.payoffSceneId;
    if (!preselected) {
        for (int i = 0; i + 1 < items.size(); ++i)
            if (items[i].scene.id == hint_.setupSceneId) preselected = items[i + 1].scene.id;
    }
    if (preselected) payoffScene_->setSceneId(preselected);
    form->addRow(tr("Payoff Scene"), payoffScene_);
    column->addLayout(form);

    error_ = errorLabel(this);
    if (!payoffScene_->hasScenes()) {
        error_->setText(tr("Add a scene to this manuscript first."));
        error_->show();
    }
    column->addWidget(error_);
    save_ = buttonRow(this, column, tr("Mark Paid Off"), QStringLiteral("save"));
    auto update = [this] { save_->setEnabled(payoffScene_->sceneId().has_value()); };
    connect(payoffScene_, &QComboBox::currentIndexChanged, this, update);
    update();
    connect(save_, &QPushButton::clicked, this, &ForeshadowingPayoffSheet::save);
}

void ForeshadowingPayoffSheet::save() {
    const std::optional<qint64> scene = payoffScene_->sceneId();
    // An empty choice is checked again here, independently of the button's state.
    if (!scene) return;
    storeInSheet(this, *viewModel_, error_,
                 [&] { return viewModel_->markForeshadowingPaidOff(hint_, *scene).has_value(); });
}

}  // namespace quillory

#include "moc_ForeshadowingEditSheet.cpp"
