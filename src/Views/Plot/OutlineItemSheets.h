#pragma once

#include <QAbstractButton>
#include <QDialog>

#include "Models/OutlineItem.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillory {

class OutlineArea;
namespace Decor {
class SegmentedControl;
}

// Four chips, one per tension level, exactly one chosen.
class TensionPicker : public QWidget {
    Q_OBJECT

  public:
    explicit TensionPicker(TensionLevel level, QWidget* parent = nullptr);
    TensionLevel level() const { return level_; }
    void setLevel(TensionLevel level);
    QAbstractButton* chip(TensionLevel level) const;

  Q_SIGNALS:
    void chosen(TensionLevel level);

  private:
    TensionLevel level_;
};

// What both card sheets share: header, form of title, synopsis, type, tension and point of view,
// footer with Cancel (Escape) and the default action (Return), enabled while the title is not
// blank. The sheet closes only when its operation stored the card; otherwise it stays open with
// the error and everything typed.
class CardSheet : public QDialog {
    Q_OBJECT

  public:
    QLineEdit* titleField() const { return title_; }
    QPlainTextEdit* synopsisField() const { return synopsis_; }
    Decor::SegmentedControl* typeControl() const { return type_; }
    TensionPicker* tensionPicker() const { return tension_; }
    QComboBox* povMenu() const { return pov_; }
    QPushButton* primaryButton() const { return primary_; }
    QLabel* errorLabel() const { return error_; }

    void accept() override;

  protected:
    CardSheet(OutlineArea& viewModel, const OutlineItem& values, const QString& primaryText, int width,
              QWidget* parent);
    void showEvent(QShowEvent* event) override;
    // Stores the card; false when that failed (the view model's error says why).
    virtual bool store() = 0;
    // Adds a labelled row to the form.
    QLabel* addRow(const QString& label, QWidget* control);
    // The values the form holds, over `base`.
    OutlineItem formValues(OutlineItem base) const;

    OutlineArea& viewModel_;
    QLabel* header_;
    QLabel* synopsisLabel_ = nullptr;
    QLabel* povLabel_ = nullptr;

  private:
    void updatePrimary();

    QScrollArea* scroll_;
    QVBoxLayout* form_;
    QLineEdit* title_;
    QPlainTextEdit* synopsis_;
    Decor::SegmentedControl* type_;
    TensionPicker* tension_;
    QComboBox* pov_ = nullptr;
    std::optional<qint64> povId_;
    QLabel* error_ = nullptr;
    QPushButton* primary_;
};

// "New Plot Card": a top-level card after the last one.
class AddCardSheet : public CardSheet {
    Q_OBJECT

  public:
    explicit AddCardSheet(OutlineArea& viewModel, QWidget* parent = nullptr);

  protected:
    bool store() override;
};

// Edits a copy of one card, written back only by "Save".
class EditItemView : public CardSheet {
    Q_OBJECT

  public:
    EditItemView(const OutlineItem& item, OutlineArea& viewModel, QWidget* parent = nullptr);
    const OutlineItem& item() const { return item_; }
    QComboBox* parentMenu() const { return parent_; }

  protected:
    bool store() override;

  private:
    void followParent();

    OutlineItem item_;
    QComboBox* parent_ = nullptr;
};

}  // namespace quillory
