#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "Models/Relationship.h"

class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QAbstractButton;

namespace quillory {

class CastArea;

// The sheet that creates a relationship, or edits or deletes an existing one. It closes only when
// its write succeeded; otherwise it stays open with the error and what was chosen. Fields the writer
// did not touch keep their stored text and value, even when no control can show them.
class RelationshipEditPanel : public QDialog {
    Q_OBJECT

  public:
    RelationshipEditPanel(CastArea& viewModel, std::optional<Relationship> existing,
                          std::optional<qint64> preselectedCharacterAId, QWidget* parent = nullptr);

    const std::optional<Relationship>& existing() const { return existing_; }
    std::optional<qint64> preselectedCharacterAId() const { return preselectedCharacterAId_; }

    std::optional<qint64> selectedCharacterAId() const { return selectedA_; }
    std::optional<qint64> selectedCharacterBId() const { return selectedB_; }
    void setSelectedCharacterAId(std::optional<qint64> id);
    void setSelectedCharacterBId(std::optional<qint64> id);
    RelationshipType relationshipType() const { return type_; }
    RelationshipStatus relationshipStatus() const { return status_; }
    double intensity() const { return intensity_; }
    // Both characters chosen and different.
    bool canSave() const;
    // intensity / 10 × 4 + 1.5.
    double lineThickness() const;
    // The chooser's text: the character's name, "Select character..." when none or unknown.
    QString characterName(std::optional<qint64> id) const;

    // Fills the controls from the relationship edited (or the preselected character).
    void populate();
    // Creates or updates; closes on success.
    void save();

    // Asks "Delete this relationship?"; `onDelete` runs on "Delete". The box is window-modal over
    // `parent` and deletes itself.
    static QMessageBox* askDelete(QWidget* parent, std::function<void()> onDelete);

  private:
    void build();
    QLayout* buildHeader();
    QWidget* buildForm();
    QLayout* charactersSection(QWidget* body);
    QLayout* typeSection(QWidget* body);
    QLayout* statusSection(QWidget* body);
    QLayout* intensitySection(QWidget* body);
    QLayout* descriptionSection(QWidget* body);
    QLayout* buildFooter();
    QWidget* chooser(const QString& label, bool first);
    void refresh();
    void deleteExisting();

    CastArea* viewModel_;
    std::optional<Relationship> existing_;
    std::optional<qint64> preselectedCharacterAId_;

    std::optional<qint64> selectedA_;
    std::optional<qint64> selectedB_;
    RelationshipType type_ = RelationshipType::friend_;
    RelationshipStatus status_ = RelationshipStatus::active;
    double intensity_ = 5;
    bool typeTouched_ = false;
    bool statusTouched_ = false;
    bool intensityTouched_ = false;

    QPushButton* characterA_ = nullptr;
    QPushButton* characterB_ = nullptr;
    QList<QAbstractButton*> typeButtons_;
    QList<QAbstractButton*> statusButtons_;
    QLabel* intensityValue_ = nullptr;
    QSlider* slider_ = nullptr;
    QWidget* preview_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QLabel* error_ = nullptr;
    QPushButton* primary_ = nullptr;
};

}  // namespace quillory
