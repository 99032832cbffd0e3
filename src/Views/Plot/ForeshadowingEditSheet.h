#pragma once

#include <QDialog>
#include <optional>

#include "Models/Foreshadowing.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

class ThreadsArea;
class ScenePicker;

// Plants a hint in the selected manuscript (none given) or edits the given one: text, category,
// setup scene and notes. Closes only when the store succeeded; otherwise shows the failure inside.
class ForeshadowingEditSheet : public QDialog {
    Q_OBJECT

  public:
    ForeshadowingEditSheet(ThreadsArea& viewModel, std::optional<Foreshadowing> item,
                           QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void save();
    void updateSave();

    ThreadsArea* viewModel_;
    std::optional<Foreshadowing> item_;
    QPlainTextEdit* hintText_;
    QComboBox* category_;
    ScenePicker* setupScene_;
    QPlainTextEdit* notes_;
    QLabel* error_;
    QPushButton* save_;
};

// Chooses the scene in which a hint pays off (its current payoff, else the one after its setup).
class ForeshadowingPayoffSheet : public QDialog {
    Q_OBJECT

  public:
    ForeshadowingPayoffSheet(ThreadsArea& viewModel, Foreshadowing hint, QWidget* parent = nullptr);

  private:
    void save();

    ThreadsArea* viewModel_;
    Foreshadowing hint_;
    ScenePicker* payoffScene_;
    QLabel* error_;
    QPushButton* save_;
};

}  // namespace quillory
