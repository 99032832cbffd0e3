#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Character.h"
#include "Views/Components/RecordEdits.h"
#include "Views/Components/SortKeyInput.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

class BusyIndicator;
class ImageCarouselView;

// An age typed in the form: a whole number with an optional sign, surrounding spaces ignored; empty
// means none; anything else is invalid.
using AgeInput = SortKeyInput;
AgeInput parseAge(const QString& text);
// Traits typed as one line: split at commas, pieces trimmed of spaces and tabs, empty pieces dropped.
QStringList parseTraits(const QString& text);

// The form in which the author edits one character. It works on its own copy; "Save" (also
// Ctrl+Return and Ctrl+S) hands the edited record to `onSave`, "Cancel" calls `onCancel`; the caller stores
// the fields changed (`edits()`) and closes the form. A field counts as changed when its text was: only these
// go onto the character as stored now, so a change stored elsewhere meanwhile (a voice analysis) is never
// reverted, and fields left alone keep their stored form. Picked pictures are imported off the GUI thread;
// Save waits for them.
// Return in the name saves as well: Save is at the top of a long page.
class CharacterEditView : public QWidget {
    Q_OBJECT
  public:
    using PicturePicker = std::function<QString(QWidget* parent)>;

    CharacterEditView(const Character& character, std::function<void(const Character&)> onSave,
                      std::function<void()> onCancel, QWidget* parent = nullptr);

    // The record the form opened with (or last stored), with the fields whose text was changed since
    // taken from the form; traits and pictures as typed, the age only once it can be read.
    Character edited() const;
    const RecordEdits<Character>& edits() const { return edits_; }
    bool hasChanges() const;
    // What is shown now becomes what the form was opened with (after its edits were stored).
    void markStored();
    // A failure in words above the fields; an empty text hides it.
    void showError(const QString& text);
    QString errorText() const;
    // False while the age cannot be read.
    bool canSave() const;
    // Replaces the picture file dialog (tests); it returns the picked path, or nothing.
    void setPicturePicker(PicturePicker picker) { picker_ = std::move(picker); }
    const QStringList& images() const { return images_; }
    bool isImporting() const { return importing_ > 0; }
    void save();

  private:
    struct Values {
        QString name;
        CharacterRole role = CharacterRole::supportingCharacter;
        QString group, description, visualDescription, age, occupation, traits, background, goals, fears,
            secrets, speechPatterns, notes;
        QStringList images;
    };
    Values values() const;
    QWidget* buildHeader();
    QWidget* buildForm();
    void addPicture();
    void deletePicture(const QString& name);
    void checkAge();

    std::function<void(const Character&)> onSave_;
    std::function<void()> onCancel_;
    PicturePicker picker_;
    RecordEdits<Character> edits_;
    Values baseline_;
    QStringList images_;
    int importing_ = 0;

    QPushButton* saveButton_ = nullptr;
    BusyIndicator* busy_ = nullptr;
    QLabel* error_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* role_ = nullptr;
    QLineEdit* group_ = nullptr;
    ImageCarouselView* carousel_ = nullptr;
    QLineEdit* description_ = nullptr;
    QPlainTextEdit* visualDescription_ = nullptr;
    QLineEdit* age_ = nullptr;
    QLineEdit* occupation_ = nullptr;
    QLineEdit* traits_ = nullptr;
    QPlainTextEdit* background_ = nullptr;
    QPlainTextEdit* goals_ = nullptr;
    QPlainTextEdit* fears_ = nullptr;
    QPlainTextEdit* secrets_ = nullptr;
    QPlainTextEdit* speechPatterns_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
};

}  // namespace quillory
