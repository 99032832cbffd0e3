#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QVariant>
#include <functional>

class QComboBox;
class QLabel;

namespace quillory {

class EditorArea;
class RichTextController;

// An on/off switch with its label on the left, drawn in the theme's colours (gold when on).
class PreferenceSwitch : public QAbstractButton {
    Q_OBJECT

  public:
    explicit PreferenceSwitch(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Where the track and its knob are drawn.
    QRect trackRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The editor preferences, a popup under the formatting bar's button: typeface, line height,
// first-line indent, line length and five typing aids. Each choice is stored through the view model
// the moment it is made and reaches the open editor at once; a stored value that matches no choice
// stays in effect and its picker shows none.
class EditorPreferencesPanel : public QFrame {
    Q_OBJECT

  public:
    struct Choice {
        QString label;
        QVariant value;
    };
    static const QList<Choice>& fontChoices();
    static const QList<Choice>& lineHeightChoices();
    static const QList<Choice>& firstLineIndentChoices();
    static const QList<Choice>& lineLengthChoices();

    EditorPreferencesPanel(EditorArea& viewModel, RichTextController& controller, QWidget* parent = nullptr);

    // Shows the panel under `anchor`.
    void popUp(const QWidget& anchor);

  Q_SIGNALS:
    void hidden();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    QComboBox* addPicker(const QString& label, const char* name, const QList<Choice>& choices,
                         std::function<void(const QVariant&)> choose);
    PreferenceSwitch* addSwitch(const QString& label, const char* name, std::function<void(bool)> choose);
    void refresh();

    EditorArea& viewModel_;
    RichTextController& controller_;
    QComboBox* font_;
    QComboBox* lineHeight_;
    QComboBox* indent_;
    QComboBox* lineLength_;
    PreferenceSwitch* typewriter_;
    PreferenceSwitch* characterTooltips_;
    PreferenceSwitch* smartQuotes_;
    PreferenceSwitch* smartDashes_;
    PreferenceSwitch* spelling_;
    QLabel* spellingProblem_;
};

}  // namespace quillory
