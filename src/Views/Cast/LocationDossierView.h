#pragma once

#include "Models/Location.h"
#include "ViewModels/CastArea.h"
#include "Views/Cast/LocationEditView.h"
#include "Views/Components/DossierFrame.h"

namespace quillory {

class ImageCarouselView;
class PictureView;

// The map position as the dossier states it: "Map: (50.0%, 25.0%)", one decimal, whatever the locale.
QString mapPositionText(double mapX, double mapY);
// The description made ready for the Markdown renderer: every line break a hard one ("  \n").
QString markdownWithLineBreaks(const QString& description);

// One location's page: a header ("Locations" back, "Edit"), the hero (pictures, name, type, map
// position) and sections for the description (Markdown), the notes and the world-map placement. A
// click on a shown picture opens it full screen over the window, on the picture the carousel shows
// (and the carousel follows the viewer). "Edit" swaps the page for `LocationEditView`; Save stores the
// fields changed onto the record as stored now (`RecordDossier`), even when nothing was. Leaving the
// form any other way than "Cancel" or a discarded Escape stores its edits (`storeEdits`); a form that
// cannot be stored as it stands (a blank name, a coordinate out of range) leaves the record as stored
// and says so in the shell's bar, or in the quit question.
class LocationDossierView : public RecordDossier<CastArea, Location, LocationEditView> {
    Q_OBJECT
  public:
    LocationDossierView(CastArea& viewModel, Location location, QWidget* parent = nullptr);

    const Location& location() const { return record(); }
    ImageCarouselView* carousel() const { return carousel_; }
    int selectedImageIndex() const { return selectedImageIndex_; }
    // Opens the full-screen viewer on the selected picture; false when there is none to show.
    bool enlarge();

  Q_SIGNALS:
    // "View on Map": the gallery shows the world map with this location's pin marked.
    void viewOnMapRequested(qint64 id);

  protected:
    void fillBody(QVBoxLayout* body) override;
    void editing(LocationEditView& form) override;
    bool storesUnchanged() const override { return true; }
    bool mayStoreOnLeaving() override;

  private:
    QWidget* buildHero();
    QWidget* buildPicture();
    void addSections(QVBoxLayout* body);
    QStringList shownPictures() const;

    int selectedImageIndex_ = 0;
    ImageCarouselView* carousel_ = nullptr;
    PictureView* single_ = nullptr;
};

}  // namespace quillory
