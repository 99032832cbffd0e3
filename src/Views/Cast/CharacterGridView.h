#pragma once

#include <QWidget>

#include "Views/Cast/GalleryRows.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace quillory {

class CardGrid;
class CharacterCard;
class CharacterDossierView;
class CastArea;
class GalleryRowModel;

// The Characters section: a toolbar (search, order, "New Character", "AI Generate") above either the
// card grid or, while the selection names a loaded character, that character's dossier. Search, order
// and the AI prompt live only as long as the screen.
class CharacterGridView : public QWidget {
    Q_OBJECT
  public:
    explicit CharacterGridView(CastArea& viewModel, QWidget* parent = nullptr);
    // Leaving the section stores an open edit form's changes.
    ~CharacterGridView() override;
    // Stores an open edit form's changes before the gallery goes; false when the library refused them or
    // the form cannot be stored as it stands: the form then shows why and keeps its typing.
    bool storeOnLeaving();

    QString searchText() const;
    CharacterSortOption sortBy() const { return sortBy_; }
    const QString& aiPrompt() const { return aiPrompt_; }
    // Generations started here that have not settled.
    int generationsRunning() const { return generationsRunning_; }
    CardGrid* grid() const { return grid_; }

  Q_SIGNALS:
    // The AI sheet's "Open Settings": the main window opens the AI provider settings.
    void openSettingsRequested();

  private:
    QWidget* buildToolbar();
    QWidget* buildEmptyState();
    void refresh();
    void refreshRows();
    void refreshContent();
    // Shows a new card where it sorts, without selecting it.
    void reveal(const std::optional<Character>& created);
    void tap(const Character& character);
    void showAIPrompt();
    void startGeneration(const QString& prompt);
    void updateBusy();

    CastArea& viewModel_;
    CharacterSortOption sortBy_ = CharacterSortOption::role;
    QString aiPrompt_;
    int generationsRunning_ = 0;

    QLineEdit* search_ = nullptr;
    QToolButton* clearSearch_ = nullptr;
    QComboBox* sort_ = nullptr;
    QLabel* generating_ = nullptr;
    QStackedWidget* content_ = nullptr;
    CardGrid* grid_ = nullptr;
    GalleryRowModel* rows_ = nullptr;
    CharacterCard* card_ = nullptr;
    CharacterDossierView* dossier_ = nullptr;
};

}  // namespace quillory
