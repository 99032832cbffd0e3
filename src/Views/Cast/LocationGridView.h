#pragma once

#include <QWidget>

#include "Views/Cast/LocationListing.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quillory {

class CardGrid;
class CastArea;
class LocationCard;
class LocationDossierView;
class LocationRowModel;
class WorldMapView;

// The Locations section: a toolbar (search, Grid / World Map, order, "New Location", "AI Generate")
// above the selected location's dossier, else the world map in map mode, else the card grid. Search,
// order, mode and the AI prompt live as long as the screen; the sidebar's locations entry returns it to
// the grid with nothing selected.
class LocationGridView : public QWidget {
    Q_OBJECT
  public:
    explicit LocationGridView(CastArea& viewModel, QWidget* parent = nullptr);
    // Another section replaces the gallery: an open location form stores its edits first.
    ~LocationGridView() override;
    // Stores an open edit form's changes before the gallery goes; false when the library refused them or
    // the form cannot be stored as it stands: the form then shows why and keeps its typing.
    bool storeOnLeaving();

    QString searchText() const;
    LocationSortOption sortBy() const { return sortBy_; }
    LocationViewMode viewMode() const { return viewMode_; }
    void setViewMode(LocationViewMode mode);
    const QString& aiPrompt() const { return aiPrompt_; }
    int generationsRunning() const { return generationsRunning_; }
    CardGrid* grid() const { return grid_; }
    // The map while in map mode.
    WorldMapView* map() const { return map_; }
    LocationDossierView* dossier() const { return dossier_; }

  Q_SIGNALS:
    // The AI sheet's "Open Settings".
    void openSettingsRequested();

  private:
    QWidget* buildToolbar();
    QWidget* buildEmptyState();
    void refresh();
    void refreshRows();
    void refreshContent();
    void showAIPrompt();
    // "New Location": the new place's page, with the keyboard where naming it begins.
    void createLocation();
    void startGeneration(const QString& prompt);
    void viewOnMap(qint64 locationId);

    CastArea& viewModel_;
    LocationSortOption sortBy_ = LocationSortOption::type;
    LocationViewMode viewMode_ = LocationViewMode::grid;
    QString aiPrompt_;
    int generationsRunning_ = 0;

    QLineEdit* search_ = nullptr;
    QPushButton* gridMode_ = nullptr;
    QPushButton* mapMode_ = nullptr;
    QComboBox* sort_ = nullptr;
    QLabel* generating_ = nullptr;
    QStackedWidget* content_ = nullptr;
    CardGrid* grid_ = nullptr;
    LocationRowModel* rows_ = nullptr;
    LocationCard* card_ = nullptr;
    WorldMapView* map_ = nullptr;
    LocationDossierView* dossier_ = nullptr;
};

}  // namespace quillory
