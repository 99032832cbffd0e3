#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace quillory {

class AIArea;

// One proposed idea: its number, its text, "Copy" and "Append to Scene".
class IdeaCard : public QWidget {
    Q_OBJECT

  public:
    IdeaCard(const QString& text, int index, std::function<void()> onInsert, std::function<void()> onCopy,
             QWidget* parent = nullptr);
    const QString& text() const { return text_; }

  private:
    QString text_;
};

// The content of the "Brainstorming Partner" window: reads the selected manuscript and proposes five
// ways to go on, each of which can be copied or appended to the scene selected in the main window.
class BrainstormView : public QWidget {
    Q_OBJECT

  public:
    explicit BrainstormView(AIArea& viewModel, QWidget* parent = nullptr);

    const QStringList& ideas() const { return ideas_; }
    bool isGenerating() const { return isGenerating_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildEmptyState();
    QWidget* buildLoadingState();
    QWidget* buildResultsList();
    void generate();
    void insertIdea(const QString& idea);
    void copyToClipboard(const QString& idea);
    void showIdeas();
    void refresh();

    AIArea* viewModel_;
    QStringList ideas_;
    bool isGenerating_ = false;
    QStackedWidget* states_ = nullptr;
    QVBoxLayout* cardColumn_ = nullptr;
    QLabel* error_ = nullptr;
    QLabel* noManuscript_ = nullptr;
    QPushButton* generateIdeas_ = nullptr;
    QPushButton* generateNew_ = nullptr;
};

}  // namespace quillory
