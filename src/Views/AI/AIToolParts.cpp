/*
 * Small builders shared by the AI tools: rules, headers, scroll areas, buttons, editors and error
 * labels in one style. They return objects without a parent, so the caller has to put each into a
 * layout or widget that will own it. errorLabel() and showError() work as a pair, the first making
 * a hidden label and the second filling and revealing it. appendToSelectedScene() is the one
 * function here that changes data, and the message it returns suits showError(), since an empty
 * text hides the label.
 */
#include "Views/AI/AIToolParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include "ViewModels/AIArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory::AIToolParts {

QWidget* line(Theme::Color color, double opacity) {
    auto* rule = new Decor::RoundedPanel(Decor::RoundedPanel::tint(color, opacity), 0);
    rule->setFixedHeight(1);
    return rule;
}

// Returns a layout, not a widget: its labels get their parent when the caller adds the row to a
// layout that sits on a widget.
QHBoxLayout* resultHeader(const QString& symbol, const QString& title) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* icon = new QLabel;
    tintSymbol(icon, symbol, 13, Theme::Colors::glyph(Theme::Colors::slate));
    row->addWidget(icon);
    row->addWidget(tintedLabel(title, Theme::systemFont(14, QFont::DemiBold), Theme::Colors::ink, nullptr));
    row->addStretch(1);
    return row;
}

// The scroll area takes ownership of content, which should already have its layout. With no
// horizontal bar, the content has to wrap to the width it is given.
QScrollArea* verticalScroll(const QString& objectName, QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

// The header only reports the click through close; hiding or deleting the tool is the caller's
// part. The function must not be empty, since calling an empty std::function throws.
QWidget* header(const QString& symbol, Theme::Color symbolColor, const QString& title,
                Theme::Color background, const QString& closeName, std::function<void()> close) {
    auto* bar = new Decor::RoundedPanel(Decor::RoundedPanel::tint(background, 1), 0);
    bar->setObjectName(QStringLiteral("toolHeader"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto* icon = new QLabel;
    tintSymbol(icon, symbol, 18, Theme::Colors::glyph(symbolColor));
    row->addWidget(icon);
    row->addWidget(tintedLabel(title, Theme::TextStyles::headline(), Theme::Colors::ink, bar));
    row->addStretch(1);
    auto* button = new QToolButton;
    button->setObjectName(closeName);
    button->setAccessibleName(QStringLiteral("Close"));
    button->setToolTip(QStringLiteral("Close"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(18, 18));
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px; }"));
    onAppearanceChange(button, [button] {
        button->setIcon(Icons::tinted(QStringLiteral("xmark.circle.fill"), Theme::Colors::inkDust.color()));
    });
    // With bar as the context, the connection and the stored function end with the header.
    QObject::connect(button, &QToolButton::clicked, bar, [close = std::move(close)] { close(); });
    row->addWidget(button);
    return bar;
}

namespace {

QPushButton* button(const QString& text, const QString& objectName) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    // In a dialog an auto-default button can be pressed by Enter in another field; these act only
    // when chosen themselves.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

QPushButton* prominentButton(const QString& text, const QString& objectName, Theme::Color tint) {
    QPushButton* b = button(text, objectName);
    b->setFont(Theme::systemFont(13, QFont::DemiBold));
    styleProminentButton(b, tint);
    return b;
}

QPushButton* borderedButton(const QString& text, const QString& objectName, Theme::Color tint) {
    QPushButton* b = button(text, objectName);
    b->setFont(Theme::systemFont(12));
    styleBorderedButton(b, tint);
    return b;
}

// Minimum and maximum are equal, so the height is fixed in spite of the parameter's name, and
// longer text scrolls inside.
QPlainTextEdit* textEditor(const QString& objectName, const QString& accessibleName, int minimumHeight) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(objectName);
    edit->setAccessibleName(accessibleName);
    edit->setFont(Theme::Typography::body());
    edit->setMinimumHeight(minimumHeight);
    edit->setMaximumHeight(minimumHeight);
    // Tab moves on to the next control, so the keyboard can leave the editor; it types no tab.
    edit->setTabChangesFocus(true);
    onAppearanceChange(edit, [edit] {
        // The border keeps its alpha through HexArgb; the paper and ink go in as opaque colours.
        edit->setStyleSheet(QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3;"
                                           " border-radius: 6px; padding: 4px; }")
                                .arg(Theme::Colors::paper.color().name(), Theme::Colors::ink.color().name(),
                                     Theme::Colors::edge.color().name(QColor::HexArgb)));
    });
    return edit;
}

QLabel* errorLabel(const QString& objectName) {
    // A service's words can hold an address or a token wider than the panel.
    QLabel* label = paragraphLabel(QString(), Theme::Typography::caption(),
                                   Theme::Colors::text(Theme::Colors::burgundy), 1, nullptr);
    label->setObjectName(objectName);
    // Hidden until showError() brings a text, so an empty label takes no room in the layout.
    label->hide();
    return label;
}

// An empty text clears the message and hides the label again, so the same call serves failure and
// success.
void showError(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
    label->setVisible(!text.isEmpty());
}

// An empty return alone does not mean success. With no selected scene, or one without an id, it
// returns an empty text and stored stays false; a successful append also returns an empty text,
// but sets stored. Only a failed append returns a message. The pointer stored must not be null.
QString appendToSelectedScene(AIArea& viewModel, const QString& text, bool* stored) {
    *stored = false;
    const std::optional<Scene>& scene = viewModel.selectedScene();
    if (!scene || !scene->id) return {};
    if (viewModel.appendTextToScene(*scene->id, text)) {
        *stored = true;
        return {};
    }
    // The reason is read from the view model right after the failed call, before other work can
    // replace it.
    return QStringLiteral("Error: ") + errorText(viewModel.error());
}

}  // namespace quillory::AIToolParts
