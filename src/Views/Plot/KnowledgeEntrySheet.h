#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "Models/POVKnowledgeEntry.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quillory {

class ThreadsArea;
class ScenePicker;

// The form of one knowledge entry, new (none given) or edited: title, notes, category and the scene
// that reveals it. Save hands the trimmed title and the notes as typed to `onSave`; the sheet
// closes only when that stored them, else it shows the failure and keeps what was typed.
class KnowledgeEntrySheet : public QDialog {
    Q_OBJECT

  public:
    using Save = std::function<bool(const QString& title, const QString& notes, KnowledgeCategory category,
                                    std::optional<qint64> sceneId)>;

    KnowledgeEntrySheet(ThreadsArea& viewModel, std::optional<POVKnowledgeEntry> entry, Save onSave,
                        QWidget* parent = nullptr);

  private:
    void save();

    ThreadsArea* viewModel_;
    Save onSave_;
    QLineEdit* title_;
    QPlainTextEdit* notes_;
    QComboBox* category_;
    ScenePicker* scene_;
    QLabel* error_;
    QPushButton* save_;
};

}  // namespace quillory
