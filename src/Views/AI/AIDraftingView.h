#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "Models/OutlineItem.h"
#include "Views/Components/MessageBar.h"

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
// A stored draft closes the side panel; a failure stays in the status line, and a draft that arrived
// but could not be stored stays in the panel, to be added to the scene again without a new request.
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
    QWidget* buildKeptDraft();
    void keepDraft(const QString& draft, qint64 sceneId);
    void storeKeptDraft();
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
    QWidget* keptDraftBox_ = nullptr;
    QPlainTextEdit* keptDraft_ = nullptr;
    QPushButton* storeDraft_ = nullptr;
    std::optional<qint64> keptSceneId_;
    // The panel reports its own request's failure; the main window's bar stays quiet about it.
    std::optional<MessageBar::Scope> reporting_;
};

}  // namespace quillory
