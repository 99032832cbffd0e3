#pragma once

#include <QDialog>
#include <optional>

#include "Models/Manuscript.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

class ContentViewModel;

// Creates a manuscript (none given) or edits the given one: title, description, genre, status and
// target. Closes only when the store succeeded; otherwise it stays open with the failure shown.
class ManuscriptEditSheet : public QDialog {
    Q_OBJECT

  public:
    ManuscriptEditSheet(ContentViewModel& viewModel, std::optional<Manuscript> manuscript,
                        QWidget* parent = nullptr);
    const std::optional<Manuscript>& manuscript() const { return manuscript_; }

    // The genres offered, in order.
    static const QStringList& genres();
    // The target that "Create" or "Save" stores: the last whole number typed.
    qint64 targetWordCount() const { return targetWordCount_; }

  private:
    void saveManuscript();
    void updateConfirm();

    ContentViewModel* viewModel_;
    std::optional<Manuscript> manuscript_;
    qint64 targetWordCount_;
    QLineEdit* title_;
    QPlainTextEdit* description_;
    QComboBox* genre_;
    // A stored genre that is not offered; kept as the last entry until another is picked.
    bool extraGenre_ = false;
    QComboBox* status_;
    QLineEdit* target_;
    QLabel* error_;
    QPushButton* confirm_;
};

}  // namespace quillory
