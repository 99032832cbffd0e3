#pragma once

#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "Models/Character.h"
#include "Services/AI/AIReplyRecords.h"
#include "Views/Components/Motion.h"

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quillory {

class AIArea;

// The persona's picture: the first character whose lower-cased name is "mirrel", when that character
// has a picture name; nothing otherwise (a later match is never looked at).
std::optional<QString> mirrelPictureName(const QList<Character>& characters);

// The chat persona's round portrait: the persona character's picture when it can be read, else our
// own drawn "assistant_avatar". Asks the view model each time it paints, so a changed character list
// or a picture that arrives later shows.
class AssistantAvatar : public QWidget {
    Q_OBJECT

  public:
    AssistantAvatar(AIArea& viewModel, int size, QWidget* parent = nullptr);
    // Whether the persona's picture (rather than the drawn one) is shown, once decoded.
    bool showsPicture() const;
    QSize sizeHint() const override { return {size_, size_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture() const;

    AIArea* viewModel_;
    int size_;
};

// One turn of the conversation: the writer's on the right in gold, the assistant's on the left in
// white beside the avatar. The text is plain and can be selected.
class ChatBubble : public QWidget {
    Q_OBJECT

  public:
    ChatBubble(AIArea& viewModel, const AIReplies::ChatMessage& message, QWidget* parent = nullptr);
    const AIReplies::ChatMessage& message() const { return message_; }
    QLabel* textLabel() const { return text_; }

  private:
    AIReplies::ChatMessage message_;
    QLabel* text_;
};

// Three dots, one raised in turn every 300 ms while the indicator is shown, each rising and sinking
// over the 300 ms.
class ThinkingIndicator : public QWidget {
    Q_OBJECT

  public:
    explicit ThinkingIndicator(QWidget* parent = nullptr);
    int phase() const { return phase_; }
    bool isRunning() const { return timer_.isActive(); }
    // One step of the animation (the timer calls it; so may a test, and it does under the manual
    // motion clock, where the timer stays still).
    void advance();
    // How far dot `index` stands raised now, from 0 to 4.
    double lift(int index) const;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void liftDots(bool moving);

    int phase_ = 0;
    QTimer timer_;
    std::array<std::unique_ptr<Motion::Tween<double>>, 3> lifts_;
};

// The chat's input: grows from one line to five, then scrolls; Return submits, Shift+Return breaks
// the line.
class ChatInput : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit ChatInput(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  Q_SIGNALS:
    void submitted();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    int heightForLines(int lines) const;
    int lineCount() const;
    void fitHeight();
};

// The conversation with the writing coach. The turns live in the view only: a new chat starts empty.
class AssistantChatView : public QWidget {
    Q_OBJECT

  public:
    explicit AssistantChatView(AIArea& viewModel, QWidget* parent = nullptr);

    const QList<AIReplies::ChatMessage>& messages() const { return messages_; }
    bool isThinking() const { return isThinking_; }
    // Sends the trimmed input as the writer's turn; nothing while it is blank or a reply is awaited.
    void sendMessage();

  private:
    QWidget* buildHeader();
    QWidget* buildInputArea();
    void append(const AIReplies::ChatMessage& message);
    void refresh();
    void scrollToEnd();

    AIArea* viewModel_;
    QList<AIReplies::ChatMessage> messages_;
    bool isThinking_ = false;
    // The list stands at its end and stays there as its turns settle their heights.
    bool followsEnd_ = true;

    QScrollArea* list_ = nullptr;
    QVBoxLayout* turns_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* thinkingRow_ = nullptr;
    ChatInput* input_ = nullptr;
    QToolButton* sendButton_ = nullptr;
};

}  // namespace quillory
