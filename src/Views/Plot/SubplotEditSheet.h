#pragma once

#include <QDialog>
#include <optional>

#include "Models/Subplot.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

class ThreadsArea;

// Creates a subplot in the selected manuscript (none given) or edits the given one's name,
// description, colour and characters. Closes only when the store succeeded; otherwise shows the
// failure inside.
class SubplotEditSheet : public QDialog {
    Q_OBJECT

  public:
    SubplotEditSheet(ThreadsArea& viewModel, std::optional<Subplot> subplot, QWidget* parent = nullptr);

    // The colour text that Save stores.
    const QString& colorText() const { return color_; }
    // Takes a colour picked in the colour dialog.
    void pickColor(const QColor& color);

  private:
    void openColorDialog();
    void showColor();
    QList<qint64> characterIds() const;
    void save();

    ThreadsArea* viewModel_;
    std::optional<Subplot> subplot_;
    QString color_;
    QLineEdit* name_;
    QPlainTextEdit* description_;
    QPushButton* colorButton_;
    QListWidget* characters_;
    QLabel* error_;
    QPushButton* save_;
};

}  // namespace quillory
