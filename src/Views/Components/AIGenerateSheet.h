#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace quillory {

// The "Generate" sheet of the galleries: a description typed for the AI service. Generate needs a
// description that is not blank (sent as typed) and a configured provider; without one the sheet
// says so and offers the settings. The sheet only reports: the gallery starts the request.
class AIGenerateSheet : public QDialog {
    Q_OBJECT
  public:
    AIGenerateSheet(const QString& title, const QString& placeholder, const QString& prompt, bool hasAPIKey,
                    QWidget* parent = nullptr);

    QString prompt() const;

    // Opens a sheet window-modal over `owner` with `*prompt`; Cancel keeps what was typed in `*prompt`
    // for next time. The sheet deletes itself when it closes.
    static AIGenerateSheet* present(QWidget* owner, const QString& title, const QString& placeholder,
                                    QString* prompt, bool hasAPIKey);

  Q_SIGNALS:
    // Generate was pressed; the sheet closes after.
    void generateRequested(const QString& prompt);
    void openSettingsRequested();

  private:
    void updateGenerate();

    QLineEdit* field_;
    QPushButton* generate_;
    bool hasAPIKey_;
};

}  // namespace quillory
