/*
 * Lays out the editor's formatting strip and turns its clicks and shortcuts into calls on the text
 * controller. The constructor builds the controls from left to right. Bold and italic are actions
 * shared by a button and a shortcut, while the menu entries call the controller directly. Each
 * resize or layout request leads through event() to placeProgress(), which puts the progress view
 * beside the controls or under them. The preferences panel is opened and closed through
 * togglePreferences(), and the time it was last hidden decides whether a click on its button
 * counts.
 */
#include "Views/Editor/FormattingBar.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>

#include "Views/Components/Decor.h"
#include "Views/Components/SymbolButton.h"
#include "Views/Editor/EditorPreferencesPanel.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/SessionProgressView.h"
#include "Views/Editor/WritingTimerView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Milliseconds after the panel hides in which a click on its button is ignored. The test is
// strict: a click at 249 ms is dropped, one at 250 ms opens the panel.
constexpr qint64 kReopenGuardMs = 250;

QWidget* verticalDivider(QWidget* parent) {
    auto* line = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::sepia, 0.25), 0, parent);
    line->setFixedSize(1, 16);
    return line;
}

// The button shows a symbol and no words, so the help text doubles as its accessible name for
// screen readers. The object name is read as Latin-1, so keep it to plain characters.
SymbolButton* barButton(const QString& symbol, const char* name, const QString& help, QWidget* parent) {
    auto* button = new SymbolButton(symbol, 14, Theme::Colors::sepia, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(help);
    button->setAccessibleName(help);
    return button;
}

}  // namespace

// placeProgress() uses controls_ and progress_ without a null check, so both must be set before
// the first resize or layout request is handled. The controller is kept by reference and has to
// outlive the bar.
FormattingBar::FormattingBar(EditorArea& viewModel, RichTextController& controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
    setObjectName(QStringLiteral("formattingBar"));
    auto* row = new QGridLayout(this);
    row->setContentsMargins(16, 0, 16, 8);
    // The empty middle column takes all spare width, which pushes the progress view in column 2 to
    // the right edge.
    row->setColumnStretch(1, 1);

    auto* group = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 0.8), 6, this);
    group->setObjectName(QStringLiteral("formattingControls"));
    auto* controls = new QHBoxLayout(group);
    controls->setContentsMargins(12, 6, 12, 6);
    controls->setSpacing(10);

    bold_ = new QAction(QStringLiteral("Bold"), this);
    bold_->setObjectName(QStringLiteral("boldAction"));
    bold_->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    // With this context the shortcut works only while focus is in a widget the action was added
    // to, or in one of its children. The bar adds it to none, so without shortcutActions() the
    // keys would do nothing.
    bold_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(bold_, &QAction::triggered, this, [this] { controller_.toggleBold(); });
    italic_ = new QAction(QStringLiteral("Italic"), this);
    italic_->setObjectName(QStringLiteral("italicAction"));
    italic_->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    italic_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(italic_, &QAction::triggered, this, [this] { controller_.toggleItalic(); });

    auto* boldButton =
        barButton(QStringLiteral("bold"), "boldButton", QStringLiteral("Bold (Ctrl+B)"), group);
    // The click goes through the action, so button and shortcut share one path to the controller.
    connect(boldButton, &QToolButton::clicked, bold_, &QAction::trigger);
    controls->addWidget(boldButton);
    auto* italicButton =
        barButton(QStringLiteral("italic"), "italicButton", QStringLiteral("Italic (Ctrl+I)"), group);
    connect(italicButton, &QToolButton::clicked, italic_, &QAction::trigger);
    controls->addWidget(italicButton);
    controls->addWidget(verticalDivider(group));

    auto* moreButton = barButton(QStringLiteral("ellipsis"), "moreFormattingButton",
                                 QStringLiteral("More formatting"), group);
    // setMenu() does not take ownership, so the menu gets the button as its parent and is deleted
    // with it.
    more_ = new QMenu(moreButton);
    more_->setObjectName(QStringLiteral("moreFormattingMenu"));
    // The section headers are disabled items, and the menu has no other: they read as captions.
    disabledItemsReadAsCaptions(more_);
    buildMenu();
    moreButton->setMenu(more_);
    moreButton->setPopupMode(QToolButton::InstantPopup);
    controls->addWidget(moreButton);
    controls->addWidget(verticalDivider(group));

    preferencesButton_ = barButton(QStringLiteral("textformat"), "editorPreferencesButton",
                                   QStringLiteral("Editor preferences"), group);
    preferences_ = new EditorPreferencesPanel(viewModel, controller, this);
    // Runs however the panel came to be hidden, by its button or otherwise. Until the first time
    // the timer is invalid, and the click handler below then lets the click through.
    connect(preferences_, &EditorPreferencesPanel::hidden, this, [this] { closedAt_.start(); });
    // The guard also asks that the pointer be over the button, so pressing it from the keyboard
    // with the mouse elsewhere is not swallowed. Direct calls to togglePreferences() skip the
    // guard.
    connect(preferencesButton_, &QToolButton::clicked, this, [this] {
        // The press that closed the panel reaches the button too: that click only closes.
        if (closedAt_.isValid() && closedAt_.elapsed() < kReopenGuardMs && preferencesButton_->underMouse())
            return;
        togglePreferences();
    });
    controls->addWidget(preferencesButton_);
    controls->addWidget(verticalDivider(group));

    timer_ = new WritingTimerView(group);
    controls->addWidget(timer_);

    controls_ = group;
    row->addWidget(group, 0, 0);
    progress_ = new SessionProgressView(viewModel, this);
    row->addWidget(progress_, 0, 2);
}

// A layout request also comes when a child's size hint changes, so a progress text that grows is
// placed anew without any resize. The base class's result is returned unchanged.
bool FormattingBar::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) placeProgress();
    return handled;
}

// The controls keep their whole width in the narrowest editor column; today's count wraps under them,
// still at the right edge, and goes back beside them once there is room.
void FormattingBar::placeProgress() {
    auto* grid = static_cast<QGridLayout*>(layout());
    const QMargins margins = grid->contentsMargins();
    // The sum rests on size hints, not on the row in use, so the choice cannot flip back and
    // forth. With margins of 32, controls of 300, spacing of 6 and progress of 120 it is 458: a
    // bar 458 wide keeps one row, 457 takes two. Spacing can be reported as -1, hence the floor of
    // zero.
    const int wanted = margins.left() + margins.right() + controls_->minimumSizeHint().width() +
                       std::max(0, grid->horizontalSpacing()) + progress_->sizeHint().width();
    const int row = width() >= wanted ? 0 : 1;
    int at = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(progress_), &at, &column, &rows, &columns);
    // Moving the view asks for another layout, which leads back here. This return ends that round.
    if (at == row) return;
    grid->removeWidget(progress_);
    if (row == 0)
        grid->addWidget(progress_, 0, 2);
    else  // across the whole bar, so it takes no width from the controls
        grid->addWidget(progress_, 1, 0, 1, 3, Qt::AlignRight);
}

// Headers are disabled items: not every style draws section titles.
void FormattingBar::buildMenu() {
    const auto section = [this](const QString& title) {
        if (!more_->isEmpty()) more_->addSeparator();
        QAction* header = more_->addAction(title);
        header->setEnabled(false);
        QFont font = header->font();
        font.setBold(true);
        header->setFont(font);
    };
    // Takes a controller method or a lambda alike. The callable is moved into the connection, so
    // it lives on after buildMenu() returns.
    const auto item = [this](const QString& text, std::function<void(RichTextController&)> call) {
        QAction* action = more_->addAction(text);
        connect(action, &QAction::triggered, this, [this, call = std::move(call)] { call(controller_); });
    };
    section(QStringLiteral("Emphasis"));
    item(QStringLiteral("Underline"), &RichTextController::toggleUnderline);
    item(QStringLiteral("Strikethrough"), &RichTextController::toggleStrikethrough);
    section(QStringLiteral("Structure"));
    item(QStringLiteral("Heading 1"), [](RichTextController& c) { c.heading(1); });
    item(QStringLiteral("Heading 2"), [](RichTextController& c) { c.heading(2); });
    item(QStringLiteral("Heading 3"), [](RichTextController& c) { c.heading(3); });
    // Body is set as a plain font size, not as a heading level.
    item(QStringLiteral("Body"), [](RichTextController& c) { c.applyFontSize(14); });
    section(QStringLiteral("Lists"));
    item(QStringLiteral("Bulleted List"), &RichTextController::toggleBulletedList);
    item(QStringLiteral("Numbered List"), &RichTextController::toggleNumberedList);
    section(QStringLiteral("Alignment"));
    item(QStringLiteral("Align Left"), [](RichTextController& c) { c.align(Qt::AlignLeft); });
    item(QStringLiteral("Align Center"), [](RichTextController& c) { c.align(Qt::AlignHCenter); });
    item(QStringLiteral("Align Right"), [](RichTextController& c) { c.align(Qt::AlignRight); });
}

// The bar stays the owner of these actions; the receiver adds them to its widget without deleting
// them.
QList<QAction*> FormattingBar::shortcutActions() const {
    return {bold_, italic_};
}

bool FormattingBar::isPreferencesShown() const {
    return preferences_->isVisible();
}

void FormattingBar::togglePreferences() {
    if (preferences_->isVisible())
        preferences_->hide();
    else
        preferences_->popUp(*preferencesButton_);
}

}  // namespace quillory

#include "moc_FormattingBar.cpp"
