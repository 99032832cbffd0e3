#pragma once

#include <QStackedWidget>

#include "Models/Location.h"

class QScrollArea;
class QVBoxLayout;

namespace quillory {

class CastArea;
class FullscreenImageHost;
class FullscreenImageOverlay;
class ImageCarouselView;
class LocationEditView;
class PictureView;

// The map position as the dossier states it: "Map: (50.0%, 25.0%)", one decimal, whatever the locale.
QString mapPositionText(double mapX, double mapY);
// The description made ready for the Markdown renderer: every line break a hard one ("  \n").
QString markdownWithLineBreaks(const QString& description);

// One location's page: a header ("Locations" back, "Edit"), the hero (pictures, name, type, map
// position) and sections for the description (Markdown), the notes and the world-map placement. It
// follows the stored record by id. A click on a shown picture opens it full screen over the window,
// on the picture the carousel shows (and the carousel follows the viewer). "Edit" swaps the page for
// `LocationEditView`; Save stores the edited record and returns to the page only once it is stored,
// else the form stays with the failure. Leaving the form any other way than "Cancel" or a discarded
// Escape stores its edits (`storeEdits`).
class LocationDossierView : public QStackedWidget {
    Q_OBJECT
  public:
    LocationDossierView(CastArea& viewModel, Location location, QWidget* parent = nullptr);

    const Location& location() const { return location_; }
    bool isEditing() const { return form_ != nullptr; }
    LocationEditView* editView() const { return form_; }
    // The full-screen viewer while it is shown.
    FullscreenImageOverlay* overlay() const;
    ImageCarouselView* carousel() const { return carousel_; }
    int selectedImageIndex() const { return selectedImageIndex_; }
    void edit();
    // Opens the full-screen viewer on the selected picture; false when there is none to show.
    bool enlarge();
    // Stores the open form's changes, if any; false when that failed. A form that cannot be stored as
    // it stands (a blank name, a coordinate out of range) leaves the record as stored and says so in
    // the shell's bar, or in the quit question.
    bool storeEdits();

  Q_SIGNALS:
    void closeRequested();
    // "View on Map": the gallery shows the world map with this location's pin marked.
    void viewOnMapRequested(qint64 id);

  private:
    void rebuildBody();
    QWidget* buildHeader();
    QWidget* buildHero();
    QWidget* buildPicture();
    void addSections(QVBoxLayout* body);
    void saveFromForm(const Location& edited);
    void closeForm();
    QStringList shownPictures() const;

    CastArea& viewModel_;
    Location location_;
    int selectedImageIndex_ = 0;
    QWidget* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* pageLayout_ = nullptr;
    ImageCarouselView* carousel_ = nullptr;
    PictureView* single_ = nullptr;
    FullscreenImageHost* viewer_;
    LocationEditView* form_ = nullptr;
};

}  // namespace quillory
