#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Location.h"
#include "Views/Cast/MarkdownTextEditor.h"
#include "Views/Components/RecordEdits.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

class BusyIndicator;
class ImageCarouselView;

// A map coordinate typed in the user's locale ("0,25" in German): a fraction from 0 to 1, else none.
std::optional<double> parseMapCoordinate(const QString& text);
// A coordinate as the form shows it, in the user's locale, shortest exact form.
QString formatMapCoordinate(double value);

// The form in which the author edits one location: name, type, pictures, the description as Markdown
// with a formatting toolbar, the place on the world map, notes. It works on its own copy; "Save"
// (also Ctrl+Return and Ctrl+S) hands the edited record to `onSave`, "Cancel" calls `onCancel`, and so does
// Escape, after asking when something was changed; the caller stores the fields changed (`edits()`)
// and closes the form, or shows a failure with `showError`. Save is off while the name is blank,
// while a coordinate is not between 0 and 1 and while a picture imports.
// Picked files are imported into the image store at once, off the GUI thread; a removed picture
// keeps its file.
// Return in the name saves as well: Save is at the top of a long page.
class LocationEditView : public QWidget {
    Q_OBJECT
  public:
    using PicturePicker = std::function<QString(QWidget* parent)>;

    LocationEditView(const Location& location, std::function<void(const Location&)> onSave,
                     std::function<void()> onCancel, QWidget* parent = nullptr);

    // The record as the form would save it now.
    Location edited() const;
    const RecordEdits<Location>& edits() const { return edits_; }
    bool canSave() const;
    // Whether the form differs from the record it opened with or last stored.
    bool hasChanges() const;
    // Why the form cannot be stored as it stands ("the name is empty"), empty when it can; a picture
    // still importing does not hold a store on leave back.
    QString invalidReason() const;
    // The edited record was stored by the caller: it is the form's new starting point.
    void markStored();
    // The writer types at once into the name.
    void focusFirstField();
    void save();
    // A failure in words under the header; an empty text hides it.
    void showError(const QString& text);
    QString errorText() const;
    // The refusal of the last picked file, under the pictures; empty when none.
    QString pictureErrorText() const;
    bool isImporting() const { return importing_ > 0; }
    const QStringList& images() const { return images_; }
    ImageCarouselView* carousel() const { return carousel_; }
    MarkdownTextEditor* descriptionEditor() const { return description_; }
    // Replaces the picture file dialog (tests); it returns the picked path, or nothing.
    void setPicturePicker(PicturePicker picker) { picker_ = std::move(picker); }
    // The toolbar's actions on the description.
    void applyToDescription(const std::function<MarkdownEdit(const QString&, TextRange)>& action);

  private:
    QWidget* buildHeader();
    QWidget* buildForm();
    QWidget* buildToolbar();
    void addPicture();
    void deletePicture(const QString& name);
    void refreshSaveState();

    RecordEdits<Location> edits_;
    // The form as it read when it opened or last stored: what Escape and leaving compare with.
    Location initial_;
    std::function<void(const Location&)> onSave_;
    std::function<void()> onCancel_;
    PicturePicker picker_;
    QStringList images_;
    QString descriptionText_;
    TextRange descriptionRange_;
    int importing_ = 0;

    QPushButton* saveButton_ = nullptr;
    QLabel* error_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* type_ = nullptr;
    // The type the picker showed at opening or the last store: a stored type this build does not
    // know shows as "Other" and is written only when the writer picks another.
    int typeShown_ = -1;
    ImageCarouselView* carousel_ = nullptr;
    BusyIndicator* busy_ = nullptr;
    QLabel* pictureError_ = nullptr;
    MarkdownTextEditor* description_ = nullptr;
    QCheckBox* placed_ = nullptr;
    QWidget* mapFields_ = nullptr;
    QLineEdit* mapX_ = nullptr;
    QLineEdit* mapY_ = nullptr;
    QLabel* mapError_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

}  // namespace quillory
