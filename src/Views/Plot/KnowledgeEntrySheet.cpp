/*
 * Builds the form for one knowledge entry and hands what was typed to the caller's callback. The
 * constructor lays out the fields from top to bottom, filling them from the entry when one is
 * given, and a click on Save runs save(). That method reads the fields back and lets
 * storeInSheet() run the callback with the view model and the error label at hand. Whether the
 * values create an entry or change one is decided by the callback, not here.
 */
#include "Views/Plot/KnowledgeEntrySheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ViewModels/ThreadsArea.h"
#include "Views/Components/HexColor.h"
#include "Views/Components/ScenePicker.h"
#include "Views/Components/SheetKit.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

KnowledgeEntrySheet::KnowledgeEntrySheet(ThreadsArea& viewModel, std::optional<POVKnowledgeEntry> entry,
                                         Save onSave, QWidget* parent)
    : QDialog(parent), viewModel_(&viewModel), onSave_(std::move(onSave)) {
    setObjectName(QStringLiteral("knowledgeEntrySheet"));
    setWindowModality(Qt::WindowModal);
    const QString heading = entry ? QStringLiteral("Edit Entry") : QStringLiteral("New Knowledge Entry");
    setWindowTitle(heading);
    setFixedSize(500, 460);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addWidget(sheetTitle(heading, this));

    // A section name carries 8 pixels of its own above the column's spacing of 8, so 16 separate
    // it from the field before and 8 from its own field.
    auto section = [&](const QString& name) {
        QFont font = Theme::TextStyles::caption();
        font.setBold(true);
        QLabel* label = tintedLabel(name, font, Theme::Colors::sepia, this);
        label->setContentsMargins(0, 8, 0, 0);
        column->addWidget(label);
    };

    section(QStringLiteral("Information"));
    title_ = new QLineEdit(entry ? entry->title : QString(), this);
    title_->setObjectName(QStringLiteral("knowledgeTitle"));
    title_->setPlaceholderText(QStringLiteral("Title (e.g. Elara's true parentage)"));
    column->addWidget(title_);
    // A plain text editor keeps Return for itself: it breaks the line.
    notes_ = new QPlainTextEdit(entry ? entry->notes : QString(), this);
    notes_->setObjectName(QStringLiteral("knowledgeNotes"));
    notes_->setTabChangesFocus(true);
    notes_->setFixedHeight(80);
    column->addWidget(notes_);

    section(QStringLiteral("Category"));
    category_ = new QComboBox(this);
    category_->setObjectName(QStringLiteral("knowledgeCategory"));
    category_->setAccessibleName(QStringLiteral("Category"));
    for (const KnowledgeCategory c : allCases<KnowledgeCategory>())
        category_->addItem(Icons::tinted(icon(c), colorFromHex(color(c))), toRaw(c),
                           QVariant::fromValue(int(c)));
    // The category's number serves as the row index, so allCases() must list the categories in the
    // order of their values, starting at 0.
    category_->setCurrentIndex(int(entry ? entry->category : KnowledgeCategory::secret));
    column->addWidget(category_);

    section(QStringLiteral("Revealed In Scene (Optional)"));
    scene_ = new ScenePicker(viewModel.timelineItems(), QStringLiteral("Pre-story / Unknown"), this);
    scene_->setObjectName(QStringLiteral("knowledgeScene"));
    scene_->setAccessibleName(QStringLiteral("Scene"));
    if (entry) scene_->setSceneId(entry->sceneId);
    column->addWidget(scene_);

    error_ = errorLabel(this);
    column->addWidget(error_);
    column->addStretch();
    save_ = buttonRow(this, column, QStringLiteral("Save"), QStringLiteral("save"));
    connect(save_, &QPushButton::clicked, this, &KnowledgeEntrySheet::save);
    // A title of nothing but spaces counts as empty. The call below sets the button's first state,
    // because the text given to the line edit's constructor came before the connection.
    auto update = [this] { save_->setEnabled(!title_->text().trimmed().isEmpty()); };
    connect(title_, &QLineEdit::textChanged, this, update);
    update();
    title_->setFocus();
}

void KnowledgeEntrySheet::save() {
    const QString title = title_->text().trimmed();
    if (title.isEmpty()) return;
    // Read from the item's data, which holds the category's number, not from its shown text.
    const auto category = KnowledgeCategory(category_->currentData().toInt());
    const QString notes = notes_->toPlainText();
    const std::optional<qint64> sceneId = scene_->sceneId();
    // The callback refers to the locals above, so it is valid only until save() returns.
    storeInSheet(this, *viewModel_, error_, [&] { return onSave_(title, notes, category, sceneId); });
}

}  // namespace quillory

#include "moc_KnowledgeEntrySheet.cpp"
