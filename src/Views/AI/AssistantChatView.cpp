/*
 * Shows the chat and carries a question from the input field to the view model and its answer
 * back. sendMessage adds the writer's turn to messages_, passes the whole list to
 * chatWithAssistant, and adds the answer or the failure as the assistant's turn once the future
 * settles. append keeps messages_ and the column of bubbles in step. refresh derives the visible
 * rows and the send button from messages_, isThinking_ and the typed text, so change these first
 * and call it afterwards. followsEnd_ is shared by scrollToEnd and the scroll bar's handlers,
 * which together hold the list at its newest turn.
 */
#include "Views/AI/AssistantChatView.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ViewModels/AIArea.h"
#include "ViewModels/Settled.h"
#include "Views/Components/CentredText.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/PortraitCache.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using ChatMessage = AIReplies::ChatMessage;

// The error's own words are joined straight onto this, so the space at its end matters.
const QString kConnectionTrouble =
    QStringLiteral("I'm having trouble connecting to my brain right now. The error is: ");

// White in the light appearance; in the dark one white under light ink would not read, so the
// bubbles and the field stand on parchment there.
QColor cardFill() {
    // Asked for while painting, so a change of appearance shows at the next repaint and no stored
    // colour has to be renewed.
    return Theme::currentScheme() == ColorScheme::dark ? Theme::Colors::parchment.color() : QColor(Qt::white);
}

// The app's own persona portrait: a warm gold disc with the sparkles symbol.
void drawAssistantAvatar(QPainter& painter, const QRectF& square, qreal ratio) {
    // The light's centre lies a fifth of the width up and to the left. In a 27 px disc that is 5.4
    // px each way, which puts the farthest rim about 21 px away, inside the 27 px radius: the disc
    // ends before the glow has turned fully sepia.
    QRadialGradient glow(square.center() - QPointF(square.width() * 0.2, square.height() * 0.2),
                         square.width());
    glow.setColorAt(0, Theme::Colors::gold.resolved(ColorScheme::dark));
    glow.setColorAt(1, Theme::Colors::sepia.resolved(ColorScheme::light));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(square);
    // Cut to whole pixels: a 27 px disc gives 14.85 and so a 14 px symbol. Very small discs still
    // get 8 px.
    const int symbol = std::max(8, int(square.width() * 0.55));
    // The glow is the same in both appearances; dark leather reads on its gold middle.
    const QPixmap sparkles =
        Icons::tinted(QStringLiteral("sparkles"), Theme::Colors::leather.resolved(ColorScheme::light))
            .pixmap(QSize(symbol, symbol), ratio);
    painter.drawPixmap(QPointF(square.center().x() - symbol / 2.0, square.center().y() - symbol / 2.0),
                       sparkles);
    InkAreas::note(
        painter,
        QRectF(square.center().x() - symbol / 2.0, square.center().y() - symbol / 2.0, symbol, symbol), {});
}

// A bubble's outline: round corners but the one nearest the speaker.
QPainterPath bubblePath(const QRectF& r, bool user) {
    // The writer's bubble has its 4 px corner at the bottom right, the assistant's at the bottom
    // left; the other three have 16 px. The two top corners take 32 px together, so a narrower
    // rectangle would make the top edge run backwards.
    const qreal big = 16, small = 4;
    const qreal bl = user ? big : small, br = user ? small : big;
    QPainterPath path;
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - big, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + big);
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl);
    path.lineTo(r.left(), r.top() + big);
    path.quadTo(r.left(), r.top(), r.left() + big, r.top());
    return path;
}

// The bubble behind a turn's text.
class BubbleFrame : public QWidget {
  public:
    BubbleFrame(bool user, QWidget* parent) : QWidget(parent), user_(user) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half pixel puts the 1 px outline on whole pixels. The bottom gives up one pixel more
        // for the shadow, which is the same shape moved down by one: in a frame 40 px high the
        // bubble ends at 38.5 and its shadow at 39.5.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 8));
        painter.drawPath(bubblePath(r.translated(0, 1), user_));
        painter.setBrush(user_ ? Theme::Colors::gold.color() : cardFill());
        painter.setPen(user_ ? QPen(Qt::NoPen) : QPen(Theme::Colors::sepia.color(0.1), 1));
        painter.drawPath(bubblePath(r, user_));
    }

  private:
    bool user_;
};

}  // namespace

std::optional<QString> mirrelPictureName(const QList<Character>& characters) {
    const auto it = std::find_if(characters.cbegin(), characters.cend(), [](const Character& c) {
        // Case is ignored but spaces are not: "MIRREL" matches, while "Mirrel " with a trailing
        // space does not.
        return c.name.toLower() == QLatin1String("mirrel");
    });
    if (it == characters.cend() || !it->image || it->image->isEmpty()) return std::nullopt;
    return *it->image;
}

// --- AssistantAvatar ---

AssistantAvatar::AssistantAvatar(AIArea& viewModel, int size, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), size_(size) {
    setFixedSize(size, size);
    // Repaints whichever portrait became ready; paintEvent then looks up its own again, so nothing
    // has to be compared here.
    connect(&PortraitCache::shared(), &PortraitCache::portraitReady, this, [this] { update(); });
}

QImage AssistantAvatar::picture() const {
    const std::optional<QString> name = mirrelPictureName(viewModel_->characters());
    if (!name) return {};
    // The size is asked for in device pixels, so the picture stays sharp on dense screens: an
    // avatar of 28 at a ratio of 1.5 needs 42. Rounding up avoids a picture one pixel short.
    const int pixels = int(std::ceil(size_ * devicePixelRatioF()));
    return PortraitCache::shared().portrait(*name, QSize(pixels, pixels));
}

bool AssistantAvatar::showsPicture() const {
    return !picture().isNull();
}

void AssistantAvatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0.5, 0.5, size_ - 1, size_ - 1);
    const QImage image = picture();
    // A null image stands both for a persona without a picture and for a portrait the cache does
    // not hand out now; either way the drawn avatar fills the place.
    if (image.isNull()) {
        drawAssistantAvatar(painter, square, devicePixelRatioF());
    } else {
        // Scaled to fill the circle, the middle kept.
        QPainterPath circle;
        circle.addEllipse(square);
        painter.setClipPath(circle);
        // The shorter side fits the circle and the longer one hangs over equally at both ends. A
        // picture of 100 x 200 in a 63 px square becomes 63 x 126, so 31.5 px fall outside the
        // clip at the top and at the bottom.
        const QSizeF scaled = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(square.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled),
                          image);
        // The ring is centred on the circle's edge, so with the clip still set its outer half
        // would be cut away.
        painter.setClipping(false);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::Colors::gold.color(0.3), 1));
    painter.drawEllipse(square);
}

// --- ChatBubble ---

ChatBubble::ChatBubble(AIArea& viewModel, const ChatMessage& message, QWidget* parent)
    : QWidget(parent), message_(message), text_(wrappingLabel(QString(), nullptr)) {
    const bool user = message.role == ChatMessage::Role::user;
    setObjectName(user ? QStringLiteral("userBubble") : QStringLiteral("assistantBubble"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // The stretch stands on the side away from the speaker and pushes the bubble to the other:
    // before it for the writer, after it for the assistant.
    if (user) row->addStretch(1);
    if (!user) row->addWidget(new AssistantAvatar(viewModel, 28), 0, Qt::AlignBottom);

    auto* frame = new BubbleFrame(user, this);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(14, 10, 14, 11);
    text_->setObjectName(QStringLiteral("bubbleText"));
    text_->setTextFormat(Qt::PlainText);  // AI text is never markup here
    // A word longer than the bubble breaks at its edge rather than push every bubble past the panel.
    text_->setText(message.content);
    text_->setFont(Theme::systemFont(13));
    text_->setAccessibleName(user ? QStringLiteral("You") : QStringLiteral("Quillory"));
    // Label and role are captured by value because this runs again long after the constructor has
    // returned. On gold, the ink is worked out from the gold in use at that moment.
    const auto applyColor = [label = text_, user] {
        QPalette palette = label->palette();
        const QColor ink =
            user ? Theme::Colors::labelOn(Theme::Colors::gold.color()) : Theme::Colors::ink.color();
        palette.setColor(QPalette::WindowText, ink);
        palette.setColor(QPalette::Text, ink);
        label->setPalette(palette);
    };
    onAppearanceChange(text_, applyColor);
    inside->addWidget(text_);
    // With 5 parts against the spacer's 1, a bubble gets about five sixths of the width that the
    // avatar and the gap leave, so the two sides stay apart even for long turns.
    row->addWidget(frame, 5);
    if (!user) row->addStretch(1);
}

// --- ThinkingIndicator ---

ThinkingIndicator::ThinkingIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("thinkingIndicator"));
    setAccessibleName(QStringLiteral("Thinking"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // As long as the 0.3 s easing in liftDots, so one dot has arrived when the next step begins.
    // The timer is not started here but in showEvent.
    timer_.setInterval(300);
    connect(&timer_, &QTimer::timeout, this, &ThinkingIndicator::advance);
    for (int i = 0; i < 3; ++i)
        lifts_[i] = std::make_unique<Motion::Tween<double>>(this, i == phase_ ? 4.0 : 0.0,
                                                            [this](double) { update(); });
}

void ThinkingIndicator::advance() {
    // Runs 0, 1, 2 and back to 0. Stepping on from 2 lets the last dot sink while the first one
    // rises.
    phase_ = (phase_ + 1) % 3;
    liftDots(true);
}

double ThinkingIndicator::lift(int index) const {
    // at() checks the index, so a value outside 0 to 2 throws instead of reading past the array.
    return lifts_.at(index)->value();
}

// Gives the dot of the current phase a height of 4 and the others 0, so phase_ must be set before
// the call. Without `moving` the dots jump there at once, which gives showing and hiding a fixed
// pose.
void ThinkingIndicator::liftDots(bool moving) {
    for (int i = 0; i < 3; ++i) {
        const double to = i == phase_ ? 4 : 0;
        if (moving) {
            lifts_[i]->animateTo(to, Motion::easeInOut(0.3));
        } else {
            lifts_[i]->set(to);
        }
    }
}

QSize ThinkingIndicator::sizeHint() const {
    // 47 x 33: three dots of 5 px with two gaps of 4 between paddings of 12, and 4 px of headroom
    // for the raised dot. paintEvent uses the same numbers, so change both together.
    return {12 + 5 * 3 + 4 * 2 + 12, 12 + 4 + 5 + 12};
}

void ThinkingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The cycle starts over with the first dot raised, wherever it stood when last hidden. Under a
    // manual clock or held motion the timer stays off and this pose remains until advance is
    // called.
    phase_ = 0;
    liftDots(false);
    if (!Motion::Clock::isManual() && !Motion::held()) timer_.start();
}

void ThinkingIndicator::hideEvent(QHideEvent* event) {
    timer_.stop();
    liftDots(false);
    QWidget::hideEvent(event);
}

void ThinkingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(cardFill());
    painter.setPen(QPen(Theme::Colors::sepia.color(0.1), 1));
    painter.drawRoundedRect(r, 16, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::Colors::sepia.color(0.6));
    // Dots start at x = 12, 21 and 30. A resting dot has its top at 16, a fully raised one at 12,
    // since the lift is taken off y.
    for (int i = 0; i < 3; ++i) painter.drawEllipse(QRectF(12 + i * 9, 12 + 4 - lift(i), 5, 5));
}

// --- ChatInput ---

ChatInput::ChatInput(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("chatInput"));
    setAccessibleName(QStringLiteral("Ask anything..."));
    setPlaceholderText(QStringLiteral("Ask anything..."));
    setFont(Theme::systemFont(13));
    // Tab moves on to the next control instead of typing a tab into the question.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // heightForLines adds up text lines and the 10 px padding alone; a document margin would be
    // height it does not count.
    document()->setDocumentMargin(0);
    onAppearanceChange(this, [this] {
        setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: %1; border: none;"
                                     " padding: 10px; }")
                          .arg(Theme::Colors::ink.color().name()));
    });
    viewport()->setAutoFillBackground(false);
    // The document's size changes with wrapping as well as with typed line breaks, so a long line
    // that folds over makes the field grow too.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { fitHeight(); });
    fitHeight();
}

int ChatInput::lineCount() const {
    int lines = 0;
    // A paragraph counts once for each line it wraps into, and at least once even when it has not
    // been laid out. One wrapped into three lines followed by an empty one makes four.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
    return lines;
}

bool ChatInput::event(QEvent* event) {
    // The rounded field is painted under a transparent viewport: a style sheet's radius would be
    // covered by the viewport's square fill.
    if (event->type() == QEvent::Paint) {
        // This handles the field's own paint event; the text is painted by the viewport, whose
        // events take another way, so returning early here leaves out the base class's frame and
        // not the words.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(cardFill());
        painter.setPen(QPen(Theme::Colors::edge.color(), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        return true;
    }
    return QPlainTextEdit::event(event);
}

int ChatInput::heightForLines(int lines) const {
    // A laid-out line, its leading included, is a fraction taller than the font's rounded line
    // spacing: counted by the spacing, the field held a line less than it had, and scrolled its
    // first line away to show the caret on the last.
    qreal laid = 0;
    int counted = 0;
    // Adds the real heights of the first `lines` lines, going through wrapped paragraphs line by
    // line. Asked for three, with a paragraph of two lines at 16.4 and one not laid out at a
    // spacing of 16, it gets 48.8; rounded up and with 20 of padding, that is 69.
    for (QTextBlock block = document()->begin(); block.isValid() && counted < lines; block = block.next()) {
        const QTextLayout* layout = block.layout();
        const int blockLines = layout ? layout->lineCount() : 0;
        if (blockLines == 0) {
            laid += fontMetrics().lineSpacing();
            ++counted;
        }
        for (int i = 0; i < blockLines && counted < lines; ++i, ++counted) laid += layout->lineAt(i).height();
    }
    // Fills up with the font's spacing when more lines are asked for than the text has.
    // fitHeight's request never exceeds lineCount, which counts the same way, so there this adds
    // nothing.
    laid += (lines - counted) * fontMetrics().lineSpacing();
    // The style sheet's 10 px padding is part of the frame once polished; before that, it is
    // counted here so the field never starts too short.
    const QMargins frame = contentsMargins();
    return int(std::ceil(laid)) + std::max(frame.top() + frame.bottom(), 2 * 10);
}

void ChatInput::fitHeight() {
    const int lines = lineCount();
    // Seven lines get the height of five and a scroll bar. Up to five the bar is switched off, so
    // it cannot take width from the text while the field is still growing.
    setFixedHeight(heightForLines(std::clamp(lines, 1, 5)));
    setVerticalScrollBarPolicy(lines > 5 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

QSize ChatInput::sizeHint() const {
    // Hints at the height fitHeight has set, so the layout is told the same size as the fixed one.
    return {200, height()};
}

void ChatInput::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter counts too, and Shift is the one modifier that prevents sending. The key
    // is not passed on, so no line break is left in the field.
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        Q_EMIT submitted();
        return;
    }
    if (enter) {
        // Inserted through the cursor, the newline starts a new paragraph, which lineCount then
        // finds as a block of its own. A selection is replaced by it, as with typed text.
        textCursor().insertText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// --- AssistantChatView ---

AssistantChatView::AssistantChatView(AIArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("assistantChatView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    list_ = new QScrollArea;
    list_->setObjectName(QStringLiteral("messageList"));
    list_->setWidgetResizable(true);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::paper, 1), 0);
    turns_ = new QVBoxLayout(page);
    turns_->setContentsMargins(12, 12, 12, 12);
    turns_->setSpacing(16);

    emptyState_ = new QWidget;
    emptyState_->setObjectName(QStringLiteral("chatEmptyState"));
    auto* empty = new QVBoxLayout(emptyState_);
    empty->setContentsMargins(0, 40, 0, 0);
    empty->setSpacing(12);
    auto* bigAvatar = new AssistantAvatar(viewModel, 64);
    auto* faded = new QGraphicsOpacityEffect(bigAvatar);
    faded->setOpacity(0.8);
    bigAvatar->setGraphicsEffect(faded);
    empty->addWidget(bigAvatar, 0, Qt::AlignHCenter);
    auto* hello = new QLabel(QStringLiteral("Hello! I'm your writing assistant."));
    hello->setFont(Theme::serifFont(14, QFont::Medium));
    hello->setAlignment(Qt::AlignHCenter);
    hello->setWordWrap(true);
    tintText(hello, Theme::Colors::sepia);
    empty->addWidget(hello);
    auto* invite = new CentredText(QStringLiteral(
        "Ask me about your characters, check story consistency, or just bounce ideas around!"));
    invite->setFont(Theme::systemFont(13));
    invite->setMaximumWidth(240);
    tintText(invite, Theme::Colors::text(Theme::Colors::inkDust));
    empty->addWidget(invite, 0, Qt::AlignHCenter);
    turns_->addWidget(emptyState_);

    thinkingRow_ = new QWidget;
    auto* thinking = new QHBoxLayout(thinkingRow_);
    thinking->setContentsMargins(12, 0, 12, 0);
    thinking->addWidget(new ThinkingIndicator);
    thinking->addStretch(1);
    thinkingRow_->hide();
    turns_->addWidget(thinkingRow_);
    // Takes up the spare height, so a short conversation stays at the top of the page.
    turns_->addStretch(1);
    list_->setWidget(page);
    // A turn's text settles its height over several layout passes after it is added (its width is
    // known only once laid out, and the scroll bar that may appear narrows it again): while the list
    // stands at its end, each change of range keeps it there. A writer who scrolled up stays put.
    QScrollBar* bar = list_->verticalScrollBar();
    // When a new turn lengthens the range from 500 to 560, the value stays at 500 and valueChanged
    // is silent, so followsEnd_ is still true here and the bar moves on to 560.
    connect(bar, &QScrollBar::rangeChanged, this, [this, bar](int, int max) {
        if (followsEnd_) bar->setValue(max);
    });
    // Scrolling up from 500 to 420 ends the following; scrolling back to the end takes it up
    // again.
    connect(bar, &QScrollBar::valueChanged, this,
            [this, bar](int value) { followsEnd_ = value >= bar->maximum(); });
    column->addWidget(list_, 1);
    // Comes after the empty state and the thinking row because the input's handlers call refresh,
    // which uses both.
    column->addWidget(buildInputArea());

    // The avatars are searched for at the time of the change, so those in bubbles added later are
    // repainted as well.
    followFields(this, viewModel, {AIArea::Field::characters}, [this] {
        for (AssistantAvatar* avatar : findChildren<AssistantAvatar*>()) avatar->update();
    });
    refresh();
}

QWidget* AssistantChatView::buildHeader() {
    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    header->setObjectName(QStringLiteral("chatHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(new AssistantAvatar(*viewModel_, 32));
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* name = new QLabel(QStringLiteral("Quillory"));
    name->setFont(Theme::serifFont(14, QFont::DemiBold));
    tintText(name, Theme::Colors::ink);
    auto* tagline = new QLabel(QStringLiteral("Always here to help"));
    tagline->setFont(Theme::systemFont(11));
    tintText(tagline, Theme::Colors::text(Theme::Colors::inkDust));
    names->addWidget(name);
    names->addWidget(tagline);
    row->addLayout(names);
    row->addStretch(1);
    // Puts the title row and the hairline below it into one widget, so the constructor has a
    // single item to add.
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(header);
    auto* line = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.15), 0);
    line->setFixedHeight(1);
    stack->addWidget(line);
    return holder;
}

QWidget* AssistantChatView::buildInputArea() {
    auto* holder = new QWidget;
    auto* stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* line = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.15), 0);
    line->setFixedHeight(1);
    stack->addWidget(line);
    auto* area = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    area->setObjectName(QStringLiteral("chatInputArea"));
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    input_ = new ChatInput;
    connect(input_, &ChatInput::submitted, this, &AssistantChatView::sendMessage);
    // The send button depends on the text, so it is brought up to date with each edit, including
    // the clear() in sendMessage.
    connect(input_, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
    // Field and button both stand at the bottom, so the button stays beside the last line as the
    // field grows upwards.
    row->addWidget(input_, 1, Qt::AlignBottom);
    sendButton_ = new QToolButton;
    sendButton_->setObjectName(QStringLiteral("sendButton"));
    sendButton_->setAccessibleName(QStringLiteral("Send"));
    sendButton_->setToolTip(QStringLiteral("Send"));
    sendButton_->setAutoRaise(true);
    sendButton_->setCursor(Qt::PointingHandCursor);
    sendButton_->setIconSize(QSize(28, 28));
    sendButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(sendButton_, &QToolButton::clicked, this, &AssistantChatView::sendMessage);
    // The icon is a picture already tinted, so new colours need a new icon, which refresh makes.
    onAppearanceChange(sendButton_, [this] { refresh(); });
    row->addWidget(sendButton_, 0, Qt::AlignBottom);
    stack->addWidget(area);
    return holder;
}

void AssistantChatView::sendMessage() {
    const QString question = input_->toPlainText().trimmed();
    // Return reaches this even while the button is disabled, so the check has to be here too. It
    // also keeps a second request from starting before the first is answered, and so the turns in
    // order.
    if (question.isEmpty() || isThinking_) return;
    append(ChatMessage::make(ChatMessage::Role::user, question));
    input_->clear();
    // clear() has just run refresh with the flag still down; the call below is the one that shows
    // the thinking row and disables the button.
    isThinking_ = true;
    refresh();
    scrollToEnd();
    // messages_ already ends with the new question, since append ran first.
    whenSettled(this, viewModel_->chatWithAssistant(messages_), [this](QFuture<QString> settled) {
        QString answer;
        try {
            // result() throws again what the request failed with. The failure's text then takes
            // the answer's place and joins messages_ as an ordinary assistant turn.
            answer = settled.result();
        } catch (const std::exception& error) {
            answer = kConnectionTrouble + errorText(error);
        }
        // Lowered before refresh, which then hides the thinking row and enables the button again
        // if something was typed during the wait.
        isThinking_ = false;
        append(ChatMessage::make(ChatMessage::Role::assistant, answer));
        refresh();
    });
}

void AssistantChatView::append(const ChatMessage& message) {
    // The thinking row marks the place for new bubbles. With the empty state at 0 and the row at
    // 1, the first bubble goes in at 1 and the row moves to 2, so it stays below the newest turn.
    messages_.append(message);
    // Before the thinking row and the closing stretch.
    turns_->insertWidget(turns_->indexOf(thinkingRow_), new ChatBubble(*viewModel_, message));
    scrollToEnd();
}

void AssistantChatView::scrollToEnd() {
    // A bubble just added may not be laid out yet, and the maximum is then still the old one. The
    // flag lets the range handler finish the move, even if the writer had scrolled up before.
    followsEnd_ = true;
    list_->verticalScrollBar()->setValue(list_->verticalScrollBar()->maximum());
}

void AssistantChatView::refresh() {
    emptyState_->setVisible(messages_.isEmpty());
    thinkingRow_->setVisible(isThinking_);
    // Text alone decides the tint, while enabling also needs that no reply is awaited. Spaces and
    // line breaks count as no text, just as in sendMessage.
    const bool ready = !input_->toPlainText().trimmed().isEmpty();
    sendButton_->setEnabled(ready && !isThinking_);
    sendButton_->setIcon(
        Icons::tinted(QStringLiteral("arrow.up.circle.fill"),
                      ready ? Theme::Colors::gold.color() : Theme::Colors::sepia.color(0.3)));
}

}  // namespace quillory

#include "moc_AssistantChatView.cpp"
