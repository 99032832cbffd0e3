#pragma once

#include <QAbstractButton>
#include <QWidget>

#include "Services/AI/AIMode.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace quillory {

class BusyIndicator;
class AIArea;
class MarkdownView;

// One tile of the writing assistant's mode list: symbol, title and description, slate when chosen.
class ModeButton : public QAbstractButton {
    Q_OBJECT

  public:
    ModeButton(AIMode mode, const QString& icon, const QString& title, const QString& description,
               QWidget* parent = nullptr);
    AIMode mode() const { return mode_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    AIMode mode_;
    QString icon_, title_, description_;
    bool selected_ = false;
};

// The writing assistant: asks the AI to look at the selected scene in one of six ways (or answer a
// question about it) and shows the reply as Markdown. The reply and the question live only as long as
// the view.
class AIAssistantView : public QWidget {
    Q_OBJECT

  public:
    explicit AIAssistantView(AIArea& viewModel, QWidget* parent = nullptr);

    AIMode selectedMode() const { return selectedMode_; }
    const QString& response() const { return response_; }
    bool isLoading() const { return isLoading_; }

    // Sends the request about the selected scene; nothing without one.
    void analyzeContent();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildModeSelector();
    QWidget* buildInputArea();
    QWidget* buildResponseArea();
    void selectMode(AIMode mode);
    void setResponse(const QString& response);
    void refresh();

    AIArea* viewModel_;
    AIMode selectedMode_ = AIMode::polish;
    QString response_;
    bool isLoading_ = false;

    QList<ModeButton*> tiles_;
    QWidget* questionBlock_ = nullptr;
    QPlainTextEdit* question_ = nullptr;
    QWidget* locationBlock_ = nullptr;
    QPlainTextEdit* locationPrompt_ = nullptr;
    QPushButton* analyzeButton_ = nullptr;
    BusyIndicator* spinner_ = nullptr;
    QWidget* hint_ = nullptr;
    QStackedWidget* responseFaces_ = nullptr;
    MarkdownView* responseView_ = nullptr;
};

}  // namespace quillory
