#pragma once

#include <QAbstractItemDelegate>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/WorldItem.h"
#include "ViewModels/RecordListModel.h"
#include "Views/Components/RecordFilterProxy.h"
#include "Views/World/WorldItemDossierView.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quillory {

class CardGrid;
class WorldArea;

// One lore entry's card: its category's symbol on a gold disc with the category on a capsule, the
// name on one line and three lines of the definition. Hovering outlines it in gold and lifts it; the
// card the keyboard is on has a firm gold ring.
class WorldItemCard : public QAbstractItemDelegate {
    Q_OBJECT
  public:
    using ItemAt = std::function<const WorldItem*(const QModelIndex&)>;
    explicit WorldItemCard(ItemAt itemAt, QObject* parent = nullptr);

    static int cardHeight();
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A card that cut its name, category or definition short shows them whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // Draws one card into `rect`, `hover` from 0 (resting) to 1 (hovered), `focused` while current in a
    // grid that has the keyboard.
    static void paintCard(QPainter* painter, const QRect& rect, const WorldItem& item, qreal hover,
                          bool focused = false);

  private:
    ItemAt itemAt_;
};

// The bible's search: name or definition hold the search text, and the category is the chosen one.
class WorldItemFilter : public RecordFilterProxy {
  public:
    WorldItemFilter(FieldsOf fieldsOf, std::function<WorldCategory(int sourceRow)> categoryOf,
                    QObject* parent = nullptr);
    std::optional<WorldCategory> category() const { return category_; }
    void setCategory(std::optional<WorldCategory> category);

  protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

  private:
    std::function<WorldCategory(int)> categoryOf_;
    std::optional<WorldCategory> category_;
};

// The sheet that creates a lore entry from a name (as typed; one space will do) and a category
// ("Other" at first). It closes once the entry is stored; Escape or "Cancel" creates nothing.
class CreateWorldItemSheet : public QDialog {
    Q_OBJECT
  public:
    explicit CreateWorldItemSheet(WorldArea& viewModel, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QComboBox* categoryField() const { return category_; }
    QPushButton* createButton() const { return create_; }
    QString errorText() const;

  private:
    WorldArea& viewModel_;
    QLineEdit* name_;
    QComboBox* category_;
    QLabel* error_;
    QPushButton* create_;
};

// The world bible in the detail column: a search of names and definitions, a category filter and
// "New Entry" over a grid of the library's lore entries, or the open entry's page in place of the grid.
// The search and the filter stay while a page is open and after it closes.
class WorldLoreView : public QWidget {
    Q_OBJECT

  public:
    explicit WorldLoreView(WorldArea& viewModel, QWidget* parent = nullptr);
    // Another section replaces the bible: an entry's open form stores its typing first.
    ~WorldLoreView() override;

    QLineEdit* searchField() const { return search_; }
    QComboBox* categoryFilter() const { return categoryFilter_; }
    QPushButton* newButton() const { return new_; }
    CardGrid* grid() const { return grid_; }
    WorldItemFilter* filter() const { return filter_; }
    WorldItemDossierView* dossier() const { return dossier_; }

    void openEntry(const WorldItem& item);
    CreateWorldItemSheet* openCreateSheet();

  private:
    void closeEntry();

    WorldArea& viewModel_;
    QLineEdit* search_;
    QComboBox* categoryFilter_;
    QPushButton* new_;
    QStackedWidget* content_;
    CardGrid* grid_;
    RecordListModel<WorldItem>* rows_;
    WorldItemFilter* filter_;
    WorldItemCard* card_;
    QPointer<WorldItemDossierView> dossier_;
};

}  // namespace quillory
