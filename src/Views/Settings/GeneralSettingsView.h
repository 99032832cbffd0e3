#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace quillory {

class Appearance;
class ContentViewModel;

// The "General" tab: the appearance and the daily word goal, each stored as soon as it is chosen
// or committed.
class GeneralSettingsView : public QWidget {
    Q_OBJECT

  public:
    GeneralSettingsView(ContentViewModel& viewModel, Appearance& appearance, QWidget* parent = nullptr);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void showAppearance();
    void showGoal();
    void commitGoal();

    ContentViewModel* viewModel_;
    Appearance* appearance_;
    QButtonGroup* appearanceRows_;
    QLabel* systemNote_;
    QLineEdit* goalField_;
};

}  // namespace quillory
