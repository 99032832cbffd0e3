/*
 * Builds a scrolling page out of a learning guide: title and summary, two prose sections, a box
 * with two bullet lists, and two buttons that lead back. The constructor creates the widgets once,
 * with empty texts, and ends with setGuide, which writes the texts and rebuilds both lists, so a
 * later call can show another guide in the same widgets. Both buttons end in goBack, which only
 * clears a selection in the view model. Colours that are baked into style sheets, palettes or
 * icons are set inside onAppearanceChange callbacks.
 */
#include "Views/Plot/LearningGuideView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ViewModels/OutlineArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/MarkdownView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// The symbol takes its height from the font's metrics, so icon and text stay in proportion for the
// section titles as well as the smaller list titles. The row is made without a parent: the caller
// has to add it to a layout, which then gives it one.
QWidget* heading(const QString& symbol, const QString& text, const QFont& font, const Theme::Color& tint) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* icon = new QLabel;
    tintSymbol(icon, symbol, QFontMetrics(font).height(), tint);
    line->addWidget(icon);
    line->addWidget(tintedLabel(text, font, Theme::Colors::ink, nullptr));
    line->addStretch(1);
    return row;
}

// A section's text: inline emphasis is rendered, the rest stays as written.
MarkdownView* sectionText(const char* name) {
    auto* view = new MarkdownView(true);
    view->setObjectName(QString::fromLatin1(name));
    view->setFrameShape(QFrame::NoFrame);
    view->setFont(Theme::Typography::body());
    // A text document keeps a margin of its own by default, which would set the text in from the
    // heading above it.
    view->document()->setDocumentMargin(0);
    // The style sheet holds the ink as a fixed colour name, so it has to be written anew whenever
    // the appearance changes.
    onAppearanceChange(view, [view] {
        view->setBaseStyleSheet(
            QStringLiteral("body { color: %1; line-height: 140%; } strong, b { font-weight: 600; }")
                .arg(Theme::Colors::ink.color().name()));
        // Base is the colour a text view fills its area with; made transparent, it lets the page's
        // paper show through. Starting from the view's own palette keeps its other roles.
        QPalette clear = view->palette();
        clear.setColor(QPalette::Base, Qt::transparent);
        view->setPalette(clear);
    });
    return view;
}

// Returns the inner layout for the entries, not the column, because that is what fillList empties
// and fills. The heading stands in the outer layout and so survives each refill. The stretch below
// the entries keeps a short list at the top when the neighbouring column is taller.
QVBoxLayout* listColumn(QHBoxLayout* box, const QString& symbol, const QString& title, const char* name) {
    auto* column = new QWidget;
    column->setObjectName(QString::fromLatin1(name));
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(heading(symbol, title, Theme::TextStyles::headline(), Theme::Colors::ink));
    auto* entries = new QVBoxLayout;
    entries->setSpacing(8);
    stack->addLayout(entries);
    stack->addStretch(1);
    // Both columns are added with the same factor, so they share the width of the box equally.
    box->addWidget(column, 1);
    return entries;
}

void fillList(QVBoxLayout* list, const QStringList& entries, const Theme::Color& bullet) {
    // Taking an item out of a layout does not delete its widget, which stays a child of the column
    // and would remain on screen under the new rows. So the row goes first, with its labels, and
    // then the item that pointed to it. The loop ends when takeAt finds nothing at 0, at once for
    // a list not yet filled.
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& entry : entries) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* dot = tintedLabel(QStringLiteral("•"), Theme::Typography::body(), bullet, nullptr);
        // Aligned to the top, the bullet stays beside the first line when the entry wraps over
        // several.
        line->addWidget(dot, 0, Qt::AlignTop);
        auto* text = tintedLabel(entry, Theme::Typography::body(), Theme::Colors::ink, nullptr);
        // entries() finds the text by this name. The bullet is a label too, so a search by type
        // alone could return the dot.
        text->setObjectName(QStringLiteral("guideEntry"));
        text->setWordWrap(true);
        line->addWidget(text, 1);
        list->addWidget(row);
    }
}

}  // namespace

// The members for labels, sections and lists get their values in the body, in the order the page
// shows them from top to bottom. setGuide uses all of them and must therefore come last.
LearningGuideView::LearningGuideView(OutlineArea& viewModel, StructureTemplate structureTemplate,
                                     QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), template_(structureTemplate) {
    setObjectName(QStringLiteral("learningGuideView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, which makes the wrapping labels break their
    // lines there. With the horizontal bar switched off, a wider page would have a part nobody
    // could scroll to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* page = new QWidget;
    fillBackground(page, Theme::Colors::paper);
    scroll->setWidget(page);
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(40, 40, 40, 40);
    stack->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    auto* back = new QPushButton(QStringLiteral("Back to Templates"));
    back->setObjectName(QStringLiteral("backToTemplates"));
    back->setAccessibleName(back->text());
    back->setFlat(true);
    back->setCursor(Qt::PointingHandCursor);
    back->setFont(Theme::systemFont(13, QFont::Medium));
    back->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding: 0 4px 0 0; }"));
    tintText(back, Theme::Colors::sepia);
    // The icon is a picture already coloured in, so unlike a live tint it has to be made again for
    // a new appearance.
    onAppearanceChange(back, [back] {
        back->setIcon(Icons::tinted(QStringLiteral("arrow.left"), Theme::Colors::sepia.color()));
    });
    connect(back, &QPushButton::clicked, this, &LearningGuideView::goBack);
    header->addWidget(back, 0, Qt::AlignLeft);
    header->addSpacing(8);
    title_ = tintedLabel(QString(), Theme::Typography::displayTitle(),
                         Theme::Colors::glyph(Theme::Colors::gold), nullptr);
    title_->setObjectName(QStringLiteral("guideTitle"));
    title_->setWordWrap(true);
    header->addWidget(title_);
    summary_ = tintedLabel(QString(), Theme::Typography::body(), Theme::Colors::ink, nullptr);
    summary_->setObjectName(QStringLiteral("guideSummary"));
    summary_->setWordWrap(true);
    header->addWidget(summary_);
    header->addSpacing(12);
    stack->addLayout(header);
    stack->addWidget(Decor::divider());

    const auto section = [&](const QString& symbol, const QString& title, MarkdownView* text) {
        auto* box = new QVBoxLayout;
        box->setSpacing(12);
        box->addWidget(heading(symbol, title, Theme::Typography::sectionTitle(), Theme::Colors::ink));
        box->addWidget(text);
        stack->addLayout(box);
    };
    why_ = sectionText("whyUseIt");
    section(QStringLiteral("lightbulb.fill"), QStringLiteral("Why use this method?"), why_);
    how_ = sectionText("howToUseIt");
    section(QStringLiteral("book.closed.fill"), QStringLiteral("How to use it"), how_);

    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("prosAndCons"));
    // Has the background from the style sheet painted for this plain container widget.
    box->setAttribute(Qt::WA_StyledBackground);
    onAppearanceChange(box, [box] {
        // The selector names this one box, so the fill and the round corners do not pass to the
        // columns and labels inside it.
        box->setStyleSheet(QStringLiteral("QWidget#prosAndCons { background: %1; border-radius: 12px; }")
                               .arg(Theme::Colors::vellum.color().name()));
    });
    auto* row = new QHBoxLayout(box);
    row->setSpacing(24);
    pros_ = listColumn(row, QStringLiteral("hand.thumbsup.fill"), QStringLiteral("Best For"), "bestFor");
    cons_ = listColumn(row, QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("Watch Out For"),
                       "watchOutFor");
    stack->addWidget(box);
    // In a scrolling page the flexible space keeps only its least height.
    stack->addSpacing(40);

    auto* done = new QPushButton(QStringLiteral("Got it, take me back"));
    done->setObjectName(QStringLiteral("gotItTakeMeBack"));
    done->setAccessibleName(done->text());
    done->setCursor(Qt::PointingHandCursor);
    done->setFont(Theme::systemFont(14, QFont::DemiBold));
    onAppearanceChange(done, [done] {
        // The two names fill the markers by number, not by place: the first, gold, goes to %1 as
        // the background, and the second to %2 as the text colour, although %2 stands earlier in
        // the string.
        done->setStyleSheet(
            QStringLiteral("QPushButton { color: %2; background: %1; border: none; "
                           "border-radius: 8px; padding: 12px 24px; }")
                .arg(Theme::Colors::gold.color().name(), prominentLabel(Theme::Colors::gold).name()));
    });
    connect(done, &QPushButton::clicked, this, &LearningGuideView::goBack);
    stack->addWidget(done, 0, Qt::AlignHCenter);
    stack->addStretch(1);

    setGuide(learningGuide(template_));
}

// Replaces the texts only. template_ is left alone, so structureTemplate() goes on returning the
// value given to the constructor even when the guide shown is another one.
void LearningGuideView::setGuide(const StructureLearningGuide& guide) {
    title_->setText(guide.title);
    summary_->setText(guide.summary);
    why_->setMarkdownText(guide.whyUseIt);
    how_->setMarkdownText(guide.howToUseIt);
    fillList(pros_, guide.pros, Theme::Colors::text(Theme::Colors::gold));
    fillList(cons_, guide.cons, Theme::Colors::text(Theme::Colors::burgundy));
}

// Reads the texts back from the row widgets, in the order shown, so the result is what fillList
// last put there. The name is looked up within one row at a time, because every row uses the same
// one. An empty list gives an empty result.
QStringList LearningGuideView::entries(bool pros) const {
    QStringList texts;
    QVBoxLayout* list = pros ? pros_ : cons_;
    for (int i = 0; i < list->count(); ++i)
        if (QWidget* row = list->itemAt(i)->widget())
            if (auto* text = row->findChild<QLabel*>(QStringLiteral("guideEntry")))
                texts.append(text->text());
    return texts;
}

// The view neither hides nor deletes itself here; leaving the page is up to whatever acts on the
// cleared selection.
void LearningGuideView::goBack() {
    viewModel_->setSelectedLearningTemplate(std::nullopt);
}

}  // namespace quillory

#include "moc_LearningGuideView.cpp"
