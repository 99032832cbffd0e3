/*
 * Lays out a record for reading and makes the widgets that fill the page. The heading, box and row
 * functions return widgets without a parent; a caller hands them to RecordPage::setParts, and the
 * page owns them until the next call deletes them. The page changes nothing in the record itself:
 * Edit and the back button only emit signals for the owner. Running texts go through pageText,
 * whose wrapping lets the page do without a horizontal scroll bar.
 */
#include "Views/Components/RecordPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

constexpr int kBoxPadding = 10;

}  // namespace

RecordPage::RecordPage(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fillWith(this, Theme::Colors::paper);
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    column_ = new QVBoxLayout(body);
    column_->setContentsMargins(16, 16, 16, 16);
    column_->setSpacing(20);
    auto* top = top_ = new QHBoxLayout;
    // The stretch holds Edit at the right edge. addBackButton inserts at index 0, in front of it,
    // so its button lands at the left.
    top->addStretch();
    edit_ = new QPushButton(QStringLiteral("Edit"), body);
    edit_->setObjectName(QStringLiteral("editRecord"));
    edit_->setFont(Theme::systemFont(13));
    edit_->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(edit_, [this] {
        styleBorderedButton(edit_, Theme::Colors::ink);
        edit_->setIcon(Icons::tinted(QStringLiteral("pencil"), Theme::Colors::ink.color()));
    });
    connect(edit_, &QPushButton::clicked, this, &RecordPage::editRequested);
    top->addWidget(edit_);
    column_->addLayout(top);
    // This stretch stays the last item: setParts inserts in front of it, and it holds the parts of
    // a short page at the top.
    column_->addStretch();
    // The body has its layout by now, as Qt asks before setWidget. The scroll area owns the body
    // from here.
    setWidget(body);
    viewport()->setAutoFillBackground(false);
}

QPushButton* RecordPage::addBackButton(const QString& text) {
    QPushButton* back = backButton(text, widget());
    back->setObjectName(QStringLiteral("backButton"));
    back->setAccessibleName(text);
    connect(back, &QPushButton::clicked, this, &RecordPage::backRequested);
    top_->insertWidget(0, back);
    // Drawn before "Edit": Tab reaches it first.
    QWidget::setTabOrder(back, edit_);
    return back;
}

// Only the parts are swapped; the body stays, so the scroll area is not reset. The old parts are
// deleted at once: pass new widgets, none that the page already holds, and do not call this from a
// signal of one of those parts.
void RecordPage::setParts(const QList<QWidget*>& parts) {
    for (QWidget* part : std::as_const(parts_)) delete part;
    parts_ = parts;
    // Item 0 of the column is the Edit row, so three parts become items 1, 2 and 3 and the stretch
    // moves to 4.
    for (int i = 0; i < parts_.size(); ++i) column_->insertWidget(1 + i, parts_.at(i));
}

PageBox::PageBox(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    title_ = tintedLabel(title, Theme::TextStyles::headline(), Theme::Colors::ink, this);
    title_->setObjectName(QStringLiteral("boxTitle"));
    layout->addWidget(title_);
    auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 0.7), 8, this);
    // The wash alone is parchment on parchment: the edge shows where the box is.
    box->setOutline(Decor::RoundedPanel::tint(Theme::Colors::edge, 0.6));
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(kBoxPadding, kBoxPadding, kBoxPadding, kBoxPadding);
    // Adding the content to this layout makes the box its parent, so a content passed without a
    // parent is owned too.
    inside->addWidget(content_);
    layout->addWidget(box);
}

PageBox::PageBox(const QString& title, const QString& text, QWidget* parent)
    : PageBox(title, pageText(text, Theme::TextStyles::body(), Theme::Colors::ink), parent) {}

QString PageBox::title() const {
    return title_->text();
}

QLabel* pageText(const QString& text, const QFont& font, Theme::Color color, QWidget* parent) {
    return paragraphLabel(text, font, color, 1, parent);
}

QWidget* symbolLabel(const QString& symbol, const QString& text, const QFont& font, Theme::Color color,
                     QWidget* parent) {
    auto* label = new QWidget(parent);
    auto* row = new QHBoxLayout(label);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The symbol follows the size of the text: a font 18 pixels high gives a symbol size of 16.
    row->addWidget(new Decor::SymbolView(symbol, color, QFontMetrics(font).height() - 2, label), 0,
                   Qt::AlignVCenter);
    QLabel* words = pageText(text, font, color, label);
    words->setObjectName(QStringLiteral("labelText"));
    // As wide as its text while the row has room; a text longer than the row wraps.
    QSizePolicy policy = words->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Preferred);
    words->setSizePolicy(policy);
    row->addWidget(words, 0, Qt::AlignVCenter);
    return label;
}

QWidget* recordHeading(const RecordHeading& heading) {
    auto* widget = new QWidget;
    auto* stack = new QVBoxLayout(widget);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    const bool symbol = !heading.symbol.isEmpty();
    QHBoxLayout* row = nullptr;
    if (symbol) {
        row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Decor::SymbolView(heading.symbol, heading.symbolColor,
                                             QFontMetrics(Theme::TextStyles::largeTitle()).height(), widget),
                       0, Qt::AlignVCenter);
    }
    // With a symbol, the name and its line get a column of their own beside it; without one they
    // go straight into the stack. The spacing of 2 is set only on that separate column, as it
    // would otherwise replace the stack's 8.
    auto* names = symbol ? new QVBoxLayout : stack;
    if (symbol) names->setSpacing(2);
    QLabel* name = pageText(heading.name, Theme::TextStyles::title(), Theme::Colors::ink, widget);
    name->setObjectName(QStringLiteral("recordName"));
    names->addWidget(name);
    // A line that is set but empty still gets its label; only an unset one is left out.
    if (heading.line) {
        QLabel* line =
            pageText(*heading.line, symbol ? Theme::TextStyles::title3() : Theme::TextStyles::subheadline(),
                     Theme::SystemColors::secondary, widget);
        line->setObjectName(heading.lineName);
        names->addWidget(line);
    }
    if (symbol) {
        row->addLayout(names, 1);
        stack->addLayout(row);
    }
    if (!heading.labels.isEmpty()) {
        // A label longer than the row goes on a row of its own, rather than squeezing its neighbours.
        auto* labels = new QWidget(widget);
        auto* flow = new FlowLayout(16, labels);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const RecordHeading::Label& label : heading.labels)
            flow->addWidget(symbolLabel(label.symbol, label.text, Theme::TextStyles::subheadline(),
                                        Theme::SystemColors::secondary, labels));
        stack->addWidget(labels);
    }
    return widget;
}

// A null result means there is nothing to show; the caller leaves it out of the list for setParts.
PageBox* filledBox(const QString& title, const QString& text) {
    return text.isEmpty() ? nullptr : new PageBox(title, text);
}

QWidget* symbolRows(const QStringList& entries, const QString& symbol, Theme::Color color, int symbolSize,
                    const QString& objectName) {
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    for (const QString& entry : entries) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new Decor::SymbolView(symbol, color, symbolSize, list), 0, Qt::AlignVCenter);
        QLabel* text = pageText(entry, Theme::TextStyles::body(), Theme::Colors::ink, list);
        // The texts share one object name, so a lookup by name has to expect several; an empty
        // list gives a widget without rows.
        text->setObjectName(objectName);
        row->addWidget(text, 1);
        rows->addLayout(row);
    }
    return list;
}

}  // namespace quillory

#include "moc_RecordPage.cpp"
