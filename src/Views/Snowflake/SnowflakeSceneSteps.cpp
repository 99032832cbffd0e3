/*
 * Builds the last three Snowflake steps: an editable table of scenes, a list of scenes beside a
 * long text editor, and a closing page whose button calls back to its owner. The two scene pages
 * write through the planner first and then show the record it gives back, so their models follow
 * what is stored. Writing that the planner refuses goes to KeptPlanTexts, and the page that next
 * shows the scene takes it from there and tries to store it again. The table stores a cell when
 * its editor commits, while the outline editor goes through a PlanEdit that calls store() for the
 * scene last typed in.
 */
#include "Views/Snowflake/SnowflakeSceneSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/KeptPlanTexts.h"
#include "ViewModels/Settled.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/CentredText.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/SelectionSync.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

// The drag's private format. Its payload is the dragged row's number as decimal text, so row 4
// travels as "4"; a drop without this format is refused.
const QString kRowMime = QStringLiteral("application/x-quillory-snowflake-scene-row");

// Shared by the cell and its editor, so a stored id that matches no listed character reads the
// same in both.
const QString kUnknownCharacter = QStringLiteral("Unknown character");

// The POV cell: its text beside a drop-down arrow, so it reads as a picker. Its editor offers "None",
// then the plan's characters, and stores only what the user picks: an id that names no listed
// character shows as "Unknown character" and stays as stored when the editor closes otherwise.
class PovDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Pixels kept free at the cell's right edge; the text's rectangle loses the same width, so a
    // long name is cut before it reaches the arrow.
    static constexpr int arrowWidth = 18;

    // Paints in layers: the item background over the full cell, the base delegate's text in the
    // narrowed rectangle, then the arrow. Without the first layer the selection colour would stop
    // short of the arrow.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem text = option;
        text.rect.adjust(0, 0, -arrowWidth, 0);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
        QStyledItemDelegate::paint(painter, text, index);
        // In a cell with left edge 30 and width 150, right() is 179, so the arrow covers 165 to
        // 174. The text ends at 161, which leaves a small gap before it and five pixels after it.
        const QRect arrow(option.rect.right() - arrowWidth + 4, option.rect.center().y() - 5, 10, 10);
        Icons::tinted(QStringLiteral("chevron.down"), Theme::Colors::inkDust.color()).paint(painter, arrow);
        InkAreas::note(*painter, arrow, {});
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("povPicker"));
        combo->setAccessibleName(QStringLiteral("POV"));
        combo->addItem(QStringLiteral("None"));
        // The cast holds only while the delegate serves a view set directly on SnowflakeSceneRows;
        // a proxy model in between would break it. Each character listed must also have an id,
        // since the loop dereferences it.
        const auto* rows = static_cast<const SnowflakeSceneRows*>(index.model());
        for (const SnowflakeCharacter& c : rows->characters())
            combo->addItem(c.name.isEmpty() ? QStringLiteral("Unnamed") : c.name, QVariant::fromValue(*c.id));
        // activated comes from the user's choice, even of the entry already current, and not from
        // setCurrentIndex in setEditorData. The "chosen" mark must be set before commitData,
        // because setModelData drops a commit that lacks it.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            combo->setProperty("chosen", true);
            // createEditor is const while the two signals are not, hence the cast.
            auto* self = const_cast<PovDelegate*>(this);
            Q_EMIT self->commitData(combo);
            Q_EMIT self->closeEditor(combo);
        });
        // The click that opens the cell opens its list too, once the stored choice is set.
        QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        return combo;
    }
    // No stored id selects entry 0, "None". With characters 3 and 5 listed and 9 stored, findData
    // gives -1, so an entry carrying 9 is appended at index 3 and selected; picking it stores 9
    // again.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        const QVariant id = index.data(Qt::EditRole);
        int found = id.isValid() ? combo->findData(id) : 0;
        if (found < 0) {
            combo->addItem(kUnknownCharacter, id);
            found = combo->count() - 1;
        }
        combo->setCurrentIndex(found);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Leaving the cell is no choice.
        if (!editor->property("chosen").toBool()) return;
        // "None" was added without data, so it hands over an invalid variant, which the model's
        // setData turns into no character.
        model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
    }
};

// The pages cell's editor: a line of text with the "Pages" placeholder.
class PagesDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class picks the editor by the type of the edit value. The model gives text for this
    // column, which yields a QLineEdit; another kind of editor would pass through without these
    // settings.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("pagesField"));
            line->setPlaceholderText(QStringLiteral("Pages"));
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return editor;
    }
};

// Step 9's rows: "Scene N" in gold over what happens (or "Untitled") on one line.
class OutlineRowDelegate : public SnowflakeParts::TwoLineRowDelegate {
  public:
    using TwoLineRowDelegate::TwoLineRowDelegate;

    // A row without a record has no lines. The cast needs the list to sit directly on its
    // RecordListModel, with no proxy between them.
    std::optional<std::pair<SnowflakeParts::RowLine, SnowflakeParts::RowLine>> lines(
        const QModelIndex& index) const override {
        const auto* model = static_cast<const RecordListModel<SnowflakeScene>*>(index.model());
        const SnowflakeScene* scene = model->recordAt(index);
        if (!scene) return std::nullopt;
        return std::pair<SnowflakeParts::RowLine, SnowflakeParts::RowLine>{
            {QStringLiteral("Scene %1").arg(scene->orderIndex), Theme::Typography::caption(),
             Theme::Colors::gold},
            {scene->whatHappens.isEmpty() ? QStringLiteral("Untitled") : scene->whatHappens,
             Theme::Typography::body(), Theme::Colors::ink}};
    }
    // Measures the same two lines that lines() supplies, so a change of text or font there carries
    // into the row height. A row without lines gets an invalid size.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto row = lines(index);
        return row ? SnowflakeParts::twoLineRowSize(row->first, row->second, option.rect.width()) : QSize();
    }
};

// Wraps a layout in a plain widget so it can serve as one page of a stack. The widget takes over
// the layout and the widgets laid out in it, which is why those can be made without a parent; the
// margins stay as the caller set them.
QWidget* withMargins(QLayout* layout) {
    auto* widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

}  // namespace

// --- Rows ---

SnowflakeSceneRows::SnowflakeSceneRows(SnowflakePlanner& planner, qint64 projectId, QObject* parent)
    : RecordListModel<SnowflakeScene>([](const SnowflakeScene&, int) { return QVariant(); },
                                      RecordListModel<SnowflakeScene>::defaultKey(), parent),
      planner_(planner),
      projectId_(projectId) {}

// Replaces the rows and then announces a change over every column, so that views read all cells
// again and not just the first of a row. An empty list has no valid corner cells to name, so
// nothing is announced for it.
void SnowflakeSceneRows::show(QList<SnowflakeScene> rows) {
    setRecords(std::move(rows));
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
}

// The table is flat: a valid parent is a scene, and a scene has no child columns.
int SnowflakeSceneRows::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns;
}

// The unset case is answered first, so an unset scene id can never match a character that has no
// id. A character found without a name reads "Unnamed", which tells it apart from an id that is
// not found.
QString SnowflakeSceneRows::povName(const SnowflakeScene& scene) const {
    if (!scene.povCharacterId) return QStringLiteral("None");
    for (const SnowflakeCharacter& c : characters_)
        if (c.id == scene.povCharacterId) return c.name.isEmpty() ? QStringLiteral("Unnamed") : c.name;
    return kUnknownCharacter;
}

// Each column answers the roles it cares about; any other role falls through to an empty variant,
// which leaves the view its default.
QVariant SnowflakeSceneRows::data(const QModelIndex& index, int role) const {
    const SnowflakeScene* scene = recordAt(index.row());
    if (!scene || index.parent().isValid()) return {};
    switch (index.column()) {
        case number:
            if (role == Qt::DisplayRole) return QString::number(scene->orderIndex);
            if (role == Qt::ForegroundRole) return Theme::Colors::text(Theme::Colors::inkDust).color();
            if (role == Qt::FontRole) return Theme::Typography::caption();
            if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
            break;
        case pov:
            if (role == Qt::DisplayRole) return povName(*scene);
            // An invalid value stands for no character, and the POV editor answers it by selecting
            // "None".
            if (role == Qt::EditRole)
                return scene->povCharacterId ? QVariant::fromValue(*scene->povCharacterId) : QVariant();
            // A name the column cuts short reads whole on hover.
            if (role == Qt::ToolTipRole) return QString(QStringLiteral("POV: ") + povName(*scene));
            break;
        case whatHappens:
            if (role == Qt::DisplayRole)
                return scene->whatHappens.isEmpty() ? QStringLiteral("What happens?") : scene->whatHappens;
            // The edit value is the bare text, not the hint shown for an empty scene, so opening
            // and leaving an empty cell cannot store "What happens?" as writing.
            if (role == Qt::EditRole) return scene->whatHappens;
            if (role == Qt::ToolTipRole && !scene->whatHappens.isEmpty()) return scene->whatHappens;
            // A hint: dust, yet at the body floor.
            if (role == Qt::ForegroundRole && scene->whatHappens.isEmpty())
                return Theme::Colors::text(Theme::Colors::inkDust).color();
            if (role == Qt::FontRole) return Theme::Typography::body();
            break;
        case pages:
            // Display and editing share one text in the user's locale, and setData reads it back
            // by the same locale.
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return QLocale().toString(scene->estimatedPages);
            if (role == Qt::ToolTipRole) return QStringLiteral("Pages");
            if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case remove:
            // The cell shows an icon and no text, so the accessible text below is what names it to
            // a screen reader. The deletion itself starts from the table's clicked signal in Step
            // 8.
            if (role == Qt::DecorationRole)
                return Icons::tinted(QStringLiteral("trash"),
                                     Theme::Colors::glyph(Theme::Colors::burgundy).color());
            if (role == Qt::ToolTipRole || role == Qt::AccessibleTextRole)
                return QStringLiteral("Delete Scene");
            break;
        default:
            break;
    }
    return {};
}

QVariant SnowflakeSceneRows::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // In column order, one name for each column: a column added to the model needs an entry here
    // too, or the lookup runs past the array. The Step 8 table hides this header.
    static const char* names[] = {"#", "POV", "What happens?", "Pages", ""};
    return section >= 0 && section < columns ? QString::fromLatin1(names[section]) : QVariant();
}

Qt::ItemFlags SnowflakeSceneRows::flags(const QModelIndex& index) const {
    // The invalid index is the space between and below the rows. It alone accepts drops, so a
    // dragged scene lands between two rows instead of on one.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == pov || index.column() == whatHappens || index.column() == pages)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Asks the planner first and changes the row only afterwards. The POV and pages cases just prepare
// a change for the shared code at the end, where a refusal returns false and leaves the row alone.
// What happens has its own path, which returns true even on refusal, since the row then still
// shows the new text.
bool SnowflakeSceneRows::setData(const QModelIndex& index, const QVariant& value, int role) {
    const SnowflakeScene* scene = recordAt(index.row());
    if (!scene || role != Qt::EditRole) return false;
    SnowflakePlanner::Change<SnowflakeScene> change;
    switch (index.column()) {
        case pov: {
            // An invalid or null value clears the character instead of being read as id 0.
            const std::optional<qint64> id =
                value.isValid() && !value.isNull() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
            change = [id](SnowflakeScene& s) { s.povCharacterId = id; };
            break;
        }
        case whatHappens: {
            const QString text = value.toString();
            // Newer than whatever was kept of this cell, which the row shows: the same text again is
            // still to be stored.
            const bool wasKept =
                KeptPlanTexts::take(planner_, *scene->id, &SnowflakeScene::whatHappens).has_value();
            // If the row shows a refused "Storm" and the user enters "Storm" again, the texts are
            // equal but wasKept is true, so it goes to the planner once more. With nothing kept,
            // equal text ends here without a write.
            if (text == scene->whatHappens && !wasKept) return true;
            change = [text](SnowflakeScene& s) { s.whatHappens = text; };
            const auto stored = planner_.updateScene(*scene->id, change);
            // The scene pointer reaches into the model's own records, so the edit is made on a
            // copy and the pointer must not be used once show() has replaced them.
            QList<SnowflakeScene> rows = records();
            if (stored) {
                rows[index.row()] = *stored;
            } else {
                // Refused: the row goes on showing the writing, kept until the library takes it.
                KeptPlanTexts::keep(planner_, projectId_, *scene->id, &SnowflakeScene::whatHappens, text);
                rows[index.row()].whatHappens = text;
            }
            show(rows);
            return true;
        }
        case pages: {
            bool ok = false;
            // Reading by locale takes back what data() wrote: in an English locale "1,200" becomes
            // 1200. Surrounding spaces are dropped first, while "12a" or an empty cell sets ok to
            // false.
            const qint64 count = QLocale().toLongLong(value.toString().trimmed(), &ok);
            // Not a whole number: the value stays.
            if (!ok) return false;
            change = [count](SnowflakeScene& s) { s.estimatedPages = count; };
            break;
        }
        default:
            return false;
    }
    const auto stored = planner_.updateScene(*scene->id, change);
    if (!stored) return false;
    // The whole stored record replaces the row, not just the edited field, so anything else the
    // planner changed in the scene shows too.
    QList<SnowflakeScene> rows = records();
    rows[index.row()] = *stored;
    show(rows);
    return true;
}

// Moves one top-level row at a time; a larger count or a nested parent is refused. Both row
// numbers go to the planner unchanged, and the full list it returns replaces the rows, so their
// numbers come from storage and are not worked out here. On refusal the old order stays.
bool SnowflakeSceneRows::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                  const QModelIndex& destinationParent, int destinationChild) {
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1) return false;
    const auto moved = planner_.moveScenes(projectId_, sourceRow, destinationChild);
    if (!moved) return false;
    show(*moved);
    return true;
}

QStringList SnowflakeSceneRows::mimeTypes() const {
    return {kRowMime};
}

QMimeData* SnowflakeSceneRows::mimeData(const QModelIndexList& indexes) const {
    // With no data the view starts no drag.
    if (indexes.isEmpty()) return nullptr;
    auto* data = new QMimeData;
    // Selection works by whole rows, so a drag carries several indexes of one row and the first is
    // enough to name it.
    data->setData(kRowMime, QByteArray::number(indexes.first().row()));
    return data;
}

bool SnowflakeSceneRows::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                      const QModelIndex& parent) {
    if (action != Qt::MoveAction || !data->hasFormat(kRowMime)) return false;
    const int from = data->data(kRowMime).toInt();
    // Dropped before the third scene, row is 2 and is used as it is. In the empty space below five
    // scenes, row is -1 and the parent invalid, so the target is 5, the end of the list.
    const int to = row >= 0 ? row : parent.isValid() ? parent.row() : rowCount();
    moveRows({}, from, 1, {}, to);
    // The move is done here: the view must not remove the dragged row afterwards.
    return false;
}

// --- Step 8 ---

SnowflakeStep8View::SnowflakeStep8View(SnowflakePlanner& viewModel, SnowflakeProject project, QWidget* parent)
    : SnowflakeStepView(parent), planner_(viewModel), project_(std::move(project)) {
    setObjectName(QStringLiteral("snowflakeStep8View"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(SnowflakeParts::title(QStringLiteral("Step 8: Scene Spreadsheet")));
    column->addWidget(SnowflakeParts::help(QStringLiteral(
        "Take your four-page synopsis (Step 6) and make a list of every scene you'll need to turn "
        "the story into a novel.\n\n"
        "A spreadsheet is the easiest form: one line per scene, with its point-of-view character, "
        "what happens in it and how many pages you expect it to take.")));
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add Scene"));
    add->setObjectName(QStringLiteral("addScene"));
    add->setCursor(Qt::PointingHandCursor);
    // Icon and border carry theme colours, so they are set in the appearance callback, which lets
    // them follow a change of theme.
    onAppearanceChange(add, [add] {
        add->setIcon(Icons::tinted(QStringLiteral("plus"), Theme::Colors::ink.color()));
        styleBorderedButton(add, Theme::Colors::ink);
    });
    connect(add, &QPushButton::clicked, this, [this] {
        // addScene() reports no result, so the row count tells whether a scene was added; if not,
        // focus and current cell stay where they were. The table's AnyKeyPressed trigger is what
        // lets the next key open the new cell's editor.
        const int before = rows_->rowCount();
        addScene();
        if (rows_->rowCount() == before) return;
        // The new row, numbered after every other and so the last, takes the keyboard at its text:
        // the scene can be typed at once.
        const QModelIndex cell = rows_->index(rows_->rowCount() - 1, SnowflakeSceneRows::whatHappens);
        table_->setCurrentIndex(cell);
        table_->scrollTo(cell);
        table_->setFocus(Qt::OtherFocusReason);
    });
    buttons->addWidget(add);
    buttons->addStretch(1);
    generate_ = new PlanAIButton(QStringLiteral("AI Generate Scenes from Synopsis"),
                                 QStringLiteral("Generating..."), QStringLiteral("generateScenes"));
    connect(generate_, &QPushButton::clicked, this, [this] { generateScenes(); });
    buttons->addWidget(generate_);
    column->addLayout(buttons);

    // A project without an id gets -1 here, but no scene is loaded or added for it, so the table
    // stays empty.
    rows_ = new SnowflakeSceneRows(planner_, project_.id.value_or(-1), this);
    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("sceneTable"));
    table_->setAccessibleName(QStringLiteral("Scenes"));
    table_->setModel(rows_);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setShowGrid(false);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                            QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // Return writes in the current cell, or in the row's first cell that takes writing.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        QModelIndex cell = index;
        // Activated on the "#" cell, the loop tries that cell, then column 0, then column 1, POV,
        // which is editable and ends it. A cell that is editable already skips the loop and is
        // opened itself.
        for (int column = 0; column < rows_->columnCount() && !(rows_->flags(cell) & Qt::ItemIsEditable);
             ++column)
            cell = rows_->index(index.row(), column);
        if (!(rows_->flags(cell) & Qt::ItemIsEditable)) return;
        table_->setCurrentIndex(cell);
        table_->edit(cell);
    });
    table_->setDragEnabled(true);
    table_->setDragDropMode(QAbstractItemView::InternalMove);
    table_->setDropIndicatorShown(true);
    // dropMimeData takes a move and nothing else, so a drag has to propose one by default.
    table_->setDefaultDropAction(Qt::MoveAction);
    // The table does not own delegates set for a column; giving them the table as parent ties
    // their lifetime to it.
    table_->setItemDelegateForColumn(SnowflakeSceneRows::pov, new PovDelegate(table_));
    table_->setItemDelegateForColumn(SnowflakeSceneRows::pages, new PagesDelegate(table_));
    table_->verticalHeader()->setDefaultSectionSize(34);
    QHeaderView* header = table_->horizontalHeader();
    // This call sets the mode of every section, so the stretch for the text column has to come
    // after it. The hidden header still rules the widths: the other four columns take 30 + 150 +
    // 50 + 34 = 264 pixels and the text gets the rest, 536 in a view 800 wide.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(SnowflakeSceneRows::whatHappens, QHeaderView::Stretch);
    header->resizeSection(SnowflakeSceneRows::number, 30);
    header->resizeSection(SnowflakeSceneRows::pov, 150);
    header->resizeSection(SnowflakeSceneRows::pages, 50);
    header->resizeSection(SnowflakeSceneRows::remove, 34);
    table_->setMinimumHeight(300);
    onAppearanceChange(table_, [this] {
        table_->setStyleSheet(SnowflakeParts::outlineStyle(QStringLiteral("QTableView")));
    });
    connect(table_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == SnowflakeSceneRows::remove) askToDelete(index);
    });
    column->addWidget(table_, 1);

    if (project_.id) {
        if (auto scenes = planner_.scenes(*project_.id)) {
            // Characters go in before the rows, so POV names can be resolved when the rows are
            // first shown. If they can't be read, scenes with a stored id show "Unknown
            // character".
            if (auto characters = planner_.characters(*project_.id)) rows_->setCharacters(*characters);
            // The rows must be in the model before the loop below, which finds each scene through
            // it. setData replaces a row in place, so the loop's row numbers hold; text refused
            // again is kept again and shown.
            rows_->show(*scenes);
            // A row's writing the library refused when the step was last left is stored again now.
            for (int row = 0; row < rows_->rowCount(); ++row)
                if (const std::optional<QString> kept = KeptPlanTexts::take(
                        planner_, *rows_->recordAt(row)->id, &SnowflakeScene::whatHappens))
                    rows_->setData(rows_->index(row, SnowflakeSceneRows::whatHappens), *kept, Qt::EditRole);
        }
    }
    refreshButtons();
}

// Takes a newer value of the same project. The rows keep the project id they were built with and
// are not read again, so a project with another id needs a new view. The button is refreshed
// because the synopsis may have been filled or emptied.
void SnowflakeStep8View::setProject(const SnowflakeProject& project) {
    project_ = project;
    refreshButtons();
}

// Clearing the current cell makes the view commit and close its open editor, which runs setData
// before this returns. The answer is true even if the planner refused scene text, since setData
// has kept it by then.
bool SnowflakeStep8View::flush() {
    // An open cell editor hands its text to the row before the step goes.
    table_->setCurrentIndex({});
    return true;
}

void SnowflakeStep8View::refreshButtons() {
    // The button needs a Step 6 synopsis and must not be busy, so setBusy has to be called before
    // this is.
    generate_->setEnabled(!generate_->isBusy() && !project_.step6Synopsis.isEmpty());
}

// Without a project id, or when the planner adds nothing, the table is left as it was.
void SnowflakeStep8View::addScene() {
    if (!project_.id) return;
    if (auto added = planner_.addScene(*project_.id)) {
        QList<SnowflakeScene> rows = rows_->records();
        rows.append(*added);
        // Places the new scene by its number instead of trusting the end of the list; scenes with
        // equal numbers keep their present order.
        std::stable_sort(rows.begin(), rows.end(), [](const SnowflakeScene& a, const SnowflakeScene& b) {
            return a.orderIndex < b.orderIndex;
        });
        rows_->show(rows);
        table_->scrollToBottom();
    }
}

// Each round goes through addScene() by itself, so a round that fails only means fewer new rows.
// The button is refreshed after each change of the busy state, because its enabled state depends
// on it.
void SnowflakeStep8View::generateScenes() {
    // Three blank rows after the last; no request is sent.
    generate_->setBusy(true);
    refreshButtons();
    for (int i = 0; i < 3; ++i) addScene();
    generate_->setBusy(false);
    refreshButtons();
}

// Deletes a scene with no writing at once and asks about any other. Only the two texts count: a
// scene with just a POV character or a page count goes without a question.
void SnowflakeStep8View::askToDelete(const QModelIndex& index) {
    const SnowflakeScene* scene = rows_->recordAt(index.row());
    if (!scene) return;
    // The id is copied because the answer may come later, when the scene pointer could refer to
    // records that have since been replaced.
    const qint64 id = *scene->id;
    auto remove = [this, id] {
        // The planner returns the remaining scenes, and showing that list brings their current
        // numbers along; without a list the table stays unchanged.
        if (auto rows = planner_.deleteScene(id)) rows_->show(*rows);
    };
    if (scene->whatHappens.isEmpty() && scene->multiParagraphDescription.isEmpty()) {
        remove();
        return;
    }
    SnowflakeParts::askToDelete(
        this,
        scene->whatHappens.isEmpty() ? QStringLiteral("Scene %1").arg(scene->orderIndex) : scene->whatHappens,
        QStringLiteral("deleteSceneQuestion"), remove);
}

// --- Step 9 ---

SnowflakeStep9View::SnowflakeStep9View(SnowflakePlanner& viewModel, SnowflakeProject project, QWidget* parent)
    : SnowflakeStepView(parent), planner_(viewModel), project_(std::move(project)) {
    setObjectName(QStringLiteral("snowflakeStep9View"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(SnowflakeParts::title(QStringLiteral("Step 9: Narrative Scene Outlines")));
    column->addWidget(SnowflakeParts::help(
        QStringLiteral("Working from your scene list, write a multi-paragraph narrative description of each "
                       "scene.\n\n"
                       "Put in any lines of dialogue you've already thought of, and rough out the essential "
                       "conflict of the scene.")));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // These roles give each row a plain name such as "Scene 3"; the two painted lines come from
    // the delegate, which reads the record itself.
    model_ = new RecordListModel<SnowflakeScene>(
        [](const SnowflakeScene& s, int role) -> QVariant {
            if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)
                return QStringLiteral("Scene %1").arg(s.orderIndex);
            return {};
        },
        RecordListModel<SnowflakeScene>::defaultKey(), this);
    list_ = new QListView;
    list_->setObjectName(QStringLiteral("sceneList"));
    list_->setAccessibleName(QStringLiteral("Scenes"));
    list_->setModel(model_);
    list_->setItemDelegate(new OutlineRowDelegate(list_));
    list_->setFixedWidth(250);
    list_->setMinimumHeight(320);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    onAppearanceChange(
        list_, [this] { list_->setStyleSheet(SnowflakeParts::outlineStyle(QStringLiteral("QListView"))); });
    row->addWidget(list_, 0, Qt::AlignTop);

    right_ = new QStackedWidget;
    QLabel* placeholder =
        tintedLabel(QStringLiteral("Select a scene to write its detailed description."),
                    Theme::Typography::body(), Theme::Colors::text(Theme::Colors::inkDust), right_);
    placeholder->setObjectName(QStringLiteral("selectionPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    // Page 0 of the stack, with the scene panel added later as page 1. showSelected() switches by
    // these numbers, so the order of the two must stay.
    right_->addWidget(placeholder);
    auto* panelColumn = new QVBoxLayout;
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(12);
    heading_ = tintedLabel(QString(), Theme::Typography::sectionTitle(), Theme::Colors::ink, nullptr);
    heading_->setObjectName(QStringLiteral("outlineHeading"));
    panelColumn->addWidget(heading_);
    note_ = paragraphLabel(QString(), Theme::Typography::caption(), Theme::Colors::text(Theme::Colors::gold),
                           1, nullptr);
    note_->setObjectName(QStringLiteral("spreadsheetNote"));
    panelColumn->addWidget(note_);
    editor_ = new PlanTextEdit(QStringLiteral("outlineEditor"));
    editor_->setMinimumHeight(240);
    panelColumn->addWidget(editor_, 1);
    button_ = new PlanAIButton(QStringLiteral("AI Draft Detailed Outline"), QStringLiteral("Expanding..."),
                               QStringLiteral("aiButton"));
    panelColumn->addWidget(button_, 0, Qt::AlignRight);
    error_ = SnowflakeParts::errorLine(QStringLiteral("aiError"));
    panelColumn->addWidget(error_);
    QWidget* panel = withMargins(panelColumn);
    panel->setObjectName(QStringLiteral("scenePanel"));
    right_->addWidget(panel);
    row->addWidget(right_, 1);
    column->addLayout(row, 1);
    returnEntersDetail(list_, right_);

    edit_ = new PlanEdit(
        planner_, [this] { return store(); }, this);
    connect(editor_, &PlanTextEdit::edited, this, [this] {
        // Notes which scene the text belongs to before reporting the change, because store()
        // writes to this id and treats an unset one as nothing to do.
        dirtyId_ = selectedId_;
        edit_->changed();
    });
    // Leaving the editor stores at once instead of waiting for the PlanEdit's own moment.
    connect(editor_, &PlanTextEdit::focusLost, edit_, &PlanEdit::flush);
    connect(button_, &QPushButton::clicked, this, [this] { generate(); });
    // The first function gives the row the list should mark, -1 for none; the second turns a row
    // picked in the list into a scene id. Selection is held by id, so it survives a change of row
    // numbers.
    sync_ = new SelectionSync(
        list_, [this] { return selectedId_ ? model_->rowOf(*selectedId_) : -1; },
        [this](int row) {
            if (const SnowflakeScene* s = model_->recordAt(row)) select(s->id);
        });
    // A scene stored elsewhere reaches this page here. The end of generate() deals only with the
    // button and the error line and does not read the scene its future carries.
    connect(&planner_, &SnowflakePlanner::sceneStored, this, [this](const SnowflakeScene& s) { adopt(s); });

    if (project_.id) {
        if (auto scenes = planner_.scenes(*project_.id)) {
            model_->setRecords(*scenes);
            // The page opens on the first scene; with no scenes the selection stays unset and the
            // placeholder shows.
            if (!scenes->isEmpty()) selectedId_ = scenes->first().id;
        }
    }
    // Comes last because it uses the list, the editor, the PlanEdit and the selection sync, which
    // must all exist by now.
    showSelected();
}

SnowflakeStep9View::~SnowflakeStep9View() {
    // Done in the destructor's body, while the editor still exists: both the last store and the
    // keeping read its text, and child widgets are deleted only afterwards.
    if (!edit_->finish()) keepUnstored();
}

// Writing the library refused outlives the scene's page: kept for the scene's next showing.
void SnowflakeStep9View::keepUnstored() {
    if (dirtyId_ && project_.id)
        KeptPlanTexts::keep(planner_, *project_.id, *dirtyId_, &SnowflakeScene::multiParagraphDescription,
                            editor_->rawText());
    // Once the text is handed over, the editor may be loaded with another scene; a leftover id
    // would let a later store() write that scene's text into this one.
    dirtyId_.reset();
}

void SnowflakeStep9View::setProject(const SnowflakeProject& project) {
    project_ = project;
}

bool SnowflakeStep9View::flush() {
    // False means the typing was not stored; it is still in the editor then.
    return edit_->flush();
}

// Going from scene 7 to scene 9, the text of 7 must be stored or kept while the editor still holds
// it, so that comes before the id changes and the editor is loaded. Picking the scene already
// shown does nothing, which leaves the cursor and unsaved typing alone.
void SnowflakeStep9View::select(std::optional<qint64> id) {
    if (id == selectedId_) return;
    if (!edit_->flush()) keepUnstored();
    selectedId_ = id;
    error_->hide();
    showSelected();
}

// Brings list mark, stack page, button and editor in line with selectedId_. An id that is unset or
// no longer in the model leads to the placeholder, and the editor is then left untouched.
void SnowflakeStep9View::showSelected() {
    sync_->refresh();
    const SnowflakeScene* scene = selectedId_ ? model_->recordAt(model_->rowOf(*selectedId_)) : nullptr;
    right_->setCurrentIndex(scene ? 1 : 0);
    // A running request blocks the button for every scene, not just the one it was started for.
    button_->setEnabled(scene && !generating_);
    if (!scene) return;
    heading_->setText(QStringLiteral("Detailed Outline for Scene %1").arg(scene->orderIndex));
    note_->setText(QStringLiteral("Spreadsheet note: ") + scene->whatHappens);
    const std::optional<QString> kept =
        KeptPlanTexts::take(planner_, *scene->id, &SnowflakeScene::multiParagraphDescription);
    // Kept writing is newer than the stored text, so it wins over it.
    editor_->load(kept.value_or(scene->multiParagraphDescription));
    if (!kept) return;
    // The kept text is not in the library yet, so it is treated like fresh typing: marked for this
    // scene and reported as a change, which has it stored again.
    dirtyId_ = selectedId_;
    edit_->changed();
}

// Puts a stored scene into its row; one that is not in this list is ignored.
void SnowflakeStep9View::adopt(const SnowflakeScene& stored) {
    const int row = model_->rowOf(*stored.id);
    if (row < 0) return;
    QList<SnowflakeScene> rows = model_->records();
    rows[row] = stored;
    model_->setRecords(rows);
    // The editor is reloaded only for the scene on show and only when no typing waits to be
    // stored, since loading would overwrite it.
    if (stored.id == selectedId_ && !edit_->isPending()) showSelected();
}

// Writes to the scene that was typed in, which need not be the selected one. True means stored or
// nothing to store; false tells the PlanEdit that the planner refused.
bool SnowflakeStep9View::store() {
    if (!dirtyId_) return true;
    const QString text = editor_->rawText();
    return bool(
        planner_.updateScene(*dirtyId_, [&](SnowflakeScene& s) { s.multiParagraphDescription = text; }));
}

void SnowflakeStep9View::generate() {
    if (!selectedId_ || generating_) return;
    // Stores the typing first, so the request can start from the outline as it stands in the
    // editor.
    edit_->flush();
    // Set before the request goes out: it turns away a second click and keeps showSelected() from
    // enabling the button if another scene is picked meanwhile.
    generating_ = true;
    button_->setBusy(true);
    button_->setEnabled(false);
    error_->hide();
    whenSettled(this, planner_.requestSceneOutline(*selectedId_), [this](QFuture<SnowflakeScene> settled) {
        generating_ = false;
        button_->setBusy(false);
        // Looks at the selection as it is now, which may differ from the scene the request was
        // made for.
        button_->setEnabled(bool(selectedId_));
        try {
            // The future has settled, so this does not block; it is called because it rethrows a
            // failure, which the handler then shows in the error line.
            settled.waitForFinished();
        } catch (...) {
            SnowflakeParts::showError(error_, std::current_exception());
        }
    });
}

// --- Step 10 ---

SnowflakeStep10View::SnowflakeStep10View(SnowflakeProject project, std::function<void()> onExport,
                                         QWidget* parent)
    : SnowflakeStepView(parent), project_(std::move(project)) {
    setObjectName(QStringLiteral("snowflakeStep10View"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(20);
    // This stretch and the one at the end share the spare height, which keeps the content in the
    // vertical middle.
    column->addStretch(1);
    auto* symbol = new QLabel;
    tintSymbol(symbol, QStringLiteral("snow"), 80, Theme::Colors::gold);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(tintedLabel(QStringLiteral("Step 10: The First Draft"),
                                  Theme::Typography::sectionTitle(), Theme::Colors::ink, this),
                      0, Qt::AlignHCenter);
    column->addWidget(
        tintedLabel(QStringLiteral("You are ready to write."), Theme::Typography::sectionTitle(),
                    Theme::Colors::text(Theme::Colors::inkDust), this),
        0, Qt::AlignHCenter);
    auto* body = new CentredText(
        QStringLiteral(
            "You've built your characters, plotted your structure, and mapped out every scene. It's time "
            "to export this brainstorm into a real Manuscript and start writing your first draft."),
        this);
    body->setTextFormat(Qt::PlainText);
    body->setMaximumWidth(500);
    body->setObjectName(QStringLiteral("step10Text"));
    body->setFont(Theme::Typography::body());
    tintText(body, Theme::Colors::ink);
    column->addWidget(body, 0, Qt::AlignHCenter);
    auto* exportButton = new QPushButton(QStringLiteral("Export to Main Database"));
    exportButton->setObjectName(QStringLiteral("exportToMainDatabase"));
    exportButton->setFont(Theme::Typography::body());
    exportButton->setFixedWidth(300);
    exportButton->setMinimumHeight(36);
    exportButton->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(exportButton, [exportButton] {
        exportButton->setIcon(
            Icons::tinted(QStringLiteral("arrow.up.doc"), prominentLabel(Theme::Colors::forest)));
        styleProminentButton(exportButton, Theme::Colors::forest);
    });
    // The callback moves into the connection and lives as long as it does. It is called without a
    // check, so the owner must pass a callable one: an empty std::function would throw on the
    // click.
    connect(exportButton, &QPushButton::clicked, this, [onExport = std::move(onExport)] { onExport(); });
    column->addSpacing(20);
    column->addWidget(exportButton, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

}  // namespace quillory

#include "moc_SnowflakeSceneSteps.cpp"
