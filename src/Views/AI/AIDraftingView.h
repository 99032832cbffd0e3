#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "Models/OutlineItem.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace quillory {

class BusyIndicator;
class AIArea;

// "AI Chapter Writer": drafts the selected chapter from the outline's scene cards linked to it (the
// blueprint) and the author's instructions, into the scene selected when "Write Chapter" is pressed.
// A stored draft closes the side panel; a failure stays in the status line.
class AIDraftingView : public QWidget {
    Q_OBJECT

  public:
    explicit AIDraftingView(AIArea& viewModel, QWidget* parent = nullptr);

    const QList<OutlineItem>& blueprintScenes() const { return blueprintScenes_; }
    bool isDrafting() const { return isDrafting_; }
    QString draftStatusMessage() const { return draftStatusMessage_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildBlueprintSection();
    QWidget* buildRulesBox();
    QWidget* buildFooter();
    void loadBlueprint();
    void followChapter();
    void startDrafting();
    QString authorPrompt() const;
    void setStatus(const QString& text);
    void refresh();

    AIArea* viewModel_;
    QList<OutlineItem> blueprintScenes_;
    std::optional<qint64> blueprintChapterId_;
    QWidget* blueprintSection_ = nullptr;
    bool isDrafting_ = false;
    QString draftStatusMessage_;
    QLineEdit* promptLine_ = nullptr;       // with a blueprint
    QPlainTextEdit* promptText_ = nullptr;  // without one
    QWidget* statusRow_ = nullptr;
    BusyIndicator* spinner_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* write_ = nullptr;
};

}  // namespace quillory
