/*
 * Builds the header of a gallery page: a search box, a stretch, then a status label and whatever
 * sort menu and buttons the caller adds. `buildGalleryToolbar` comes first, as the two add
 * functions put their widgets in the row it returns, left to right in the order of the calls. An
 * event filter on the bar then spreads the widgets after the stretch over the top row and two
 * lines below, again at each resize or layout request. `galleryColumn` puts a finished toolbar and
 * a divider at the top of a page.
 */
#include "Views/Components/GalleryToolbar.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Views/Components/Buttons.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// What follows the search box's stretch stays beside it while it fits with a search box that shows its
// whole placeholder; the rest, from the end, moves to the lines below (right-aligned) rather than
// squeezing them, each line taking what fits before the next: "Generating…" joining a narrow header
// pushes the sort menu down, and the line below could not hold it beside both buttons.
class ToolbarWrap : public QObject {
  public:
    // The bar is the parent and so owns this object; callers need not keep a pointer to it.
    ToolbarWrap(QWidget* bar, QWidget* box, QHBoxLayout* top, QList<QHBoxLayout*> below)
        : QObject(bar), bar_(bar), box_(box), lines_{top} {
        lines_.append(below);
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A layout request follows when a child is added, shown, hidden or changes its size hint,
        // so "Generating…" appearing is enough to wrap again. The event is passed on, as the bar's
        // own layout needs it too.
        if (watched == bar_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            arrange();
        return false;
    }

  private:
    // The widgets after the top line's stretch and on the lines below, in order, with each one's line.
    QList<std::pair<QWidget*, int>> placed() const {
        QList<std::pair<QWidget*, int>> widgets;
        // The search box stands before the stretch and is passed over, so it never leaves the top
        // line.
        bool afterStretch = false;
        for (int i = 0; i < lines_[0]->count(); ++i) {
            QLayoutItem* item = lines_[0]->itemAt(i);
            if (item->spacerItem())
                afterStretch = true;
            else if (afterStretch && item->widget())
                widgets.append({item->widget(), 0});
        }
        for (int line = 1; line < lines_.size(); ++line)
            for (int i = 0; i < lines_[line]->count(); ++i)
                if (QWidget* w = lines_[line]->itemAt(i)->widget()) widgets.append({w, line});
        return widgets;
    }
    // Fills the lines afresh from the top each time, whatever line a widget is on now, so widgets
    // move back up when the bar widens or the label goes.
    void arrange() {
        QList<std::pair<QWidget*, int>> widgets = placed();
        const QMargins margins = bar_->layout()->contentsMargins();
        const int sides = margins.left() + margins.right();
        // The box's least width is what its layout asks, not only a width set on it.
        int used = sides + std::max(box_->minimumWidth(), box_->minimumSizeHint().width());
        int line = 0;
        bool changed = false;
        for (auto& [w, at] : widgets) {
            // A hidden widget takes no room but still gets a line, which keeps its place in the
            // order for when it is shown.
            const int width = w->isHidden() ? 0 : std::max(w->sizeHint().width(), w->minimumWidth());
            if (width > 0) {
                // In a bar 600 wide with sides of 40, a box of 200 and spacing 12, widgets of 90
                // and 150 bring `used` to 342 and 504. One of 120 would make 636, so it starts the
                // next line, where `used` becomes 160. The last line takes all that remains,
                // fitting or not.
                if (used + lines_[line]->spacing() + width > bar_->width() && line + 1 < lines_.size()) {
                    ++line;
                    used = sides + width;
                } else {
                    used += lines_[line]->spacing() + width;
                }
            }
            changed |= at != line;
            at = line;
        }
        // Moving widgets causes another layout request. That pass finds each one on its line and
        // ends here; without this the bar would lay itself out without end.
        if (!changed) return;
        // All are taken out before any goes back, because `addWidget` appends: putting them back
        // in list order keeps their order on each line. The stretches stay where they are, ahead
        // of the widgets, and hold them to the right.
        for (const auto& [w, at] : widgets)
            for (QHBoxLayout* row : lines_) row->removeWidget(w);
        for (const auto& [w, at] : widgets) lines_[at]->addWidget(w);
    }

    QWidget* bar_;
    QWidget* box_;
    QList<QHBoxLayout*> lines_;
};

}  // namespace

QVBoxLayout* galleryColumn(QWidget* page, QWidget* toolbar) {
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    auto* divider = new QFrame(page);
    divider->setFixedHeight(1);
    fillBackground(divider, Theme::Colors::sepia, 0.2);
    layout->addWidget(divider);
    return layout;
}

GalleryToolbar buildGalleryToolbar(QWidget* parent, const QString& placeholder,
                                   const QString& accessibleName) {
    GalleryToolbar t;
    t.bar = new QWidget(parent);
    t.bar->setObjectName(QStringLiteral("toolbar"));
    QWidget* bar = t.bar;
    fillBackground(bar, Theme::Colors::paper, 0.95);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(20, 12, 20, 12);
    rows->setSpacing(10);
    t.row = new QHBoxLayout;
    t.row->setSpacing(12);
    rows->addLayout(t.row);
    QList<QHBoxLayout*> below;
    // The lower lines begin with only a stretch, and widgets reach them through `ToolbarWrap`.
    for (int line = 0; line < 2; ++line) {
        below.append(new QHBoxLayout);
        below.last()->setSpacing(12);
        below.last()->addStretch(1);
        rows->addLayout(below.last());
    }

    auto* box = new QFrame(bar);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setMaximumWidth(280);
    FocusRing::edgeFieldIn(box, 6);
    // A style sheet holds colours as plain text, so it is written again for a new appearance.
    // `HexArgb` keeps their opacity.
    onAppearanceChange(box, [box] {
        box->setStyleSheet(
            QStringLiteral("#searchBox { background: %1; border: 1px solid %2; border-radius: 6px; }")
                .arg(Theme::Colors::parchment.color().name(QColor::HexArgb),
                     Theme::Colors::edge.color().name(QColor::HexArgb)));
    });
    auto* searchRow = new QHBoxLayout(box);
    searchRow->setContentsMargins(12, 7, 12, 7);
    searchRow->setSpacing(6);
    auto* glass = new QLabel(box);
    tintSymbol(glass, QStringLiteral("magnifyingglass"), 12, Theme::Colors::sepia);
    searchRow->addWidget(glass);
    t.search = new QLineEdit(box);
    t.search->setObjectName(QStringLiteral("searchText"));
    t.search->setAccessibleName(accessibleName);
    t.search->setPlaceholderText(placeholder);
    t.search->setFrame(false);
    t.search->setFont(Theme::Typography::body());
    t.search->setStyleSheet(QStringLiteral("background: transparent;"));
    tintText(t.search, Theme::Colors::ink);
    // The whole placeholder and the line edit's own side margins.
    t.search->setMinimumWidth(t.search->fontMetrics().horizontalAdvance(placeholder) + 10);
    searchRow->addWidget(t.search, 1);
    QToolButton* clear = t.clearSearch = new QToolButton(box);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setAccessibleName(QStringLiteral("Clear search"));
    onAppearanceChange(clear, [clear] {
        clear->setIcon(Icons::tinted(QStringLiteral("xmark.circle.fill"), Theme::Colors::inkDust.color()));
    });
    clear->setIconSize(QSize(11, 11));
    clear->setAutoRaise(true);
    clear->hide();
    searchRow->addWidget(clear);
    // Measured while the clear button is hidden, so its width is not in it. A long placeholder
    // raises the minimum above 180.
    box->setMinimumWidth(std::max(180, searchRow->minimumSize().width()));
    t.row->addWidget(box, 1);
    // Shares the spare width with the box until that reaches its maximum of 280. It also marks
    // where the widgets that may wrap begin.
    t.row->addStretch(1);
    // The clear button shows only over typed text, so it takes the room the placeholder needs.
    const int withPlaceholder = t.search->minimumWidth();
    // With a placeholder width of 150, spacing 6 and a button 20 wide this is 124, and 124 + 6 +
    // 20 is 150 again: the box needs the same width with or without text, so typing moves nothing.
    // A short placeholder still leaves 40 to type in.
    const int withClear = std::max(40, withPlaceholder - searchRow->spacing() - clear->sizeHint().width());
    QObject::connect(t.search, &QLineEdit::textChanged, clear,
                     [clear, search = t.search, withPlaceholder, withClear](const QString& text) {
                         search->setMinimumWidth(text.isEmpty() ? withPlaceholder : withClear);
                         clear->setVisible(!text.isEmpty());
                     });
    QObject::connect(clear, &QToolButton::clicked, t.search, &QLineEdit::clear);

    t.generating = new QLabel(QStringLiteral("Generating…"), bar);
    t.generating->setObjectName(QStringLiteral("generating"));
    t.generating->setFont(Theme::Typography::caption());
    tintText(t.generating, Theme::Colors::text(Theme::Colors::inkDust));
    t.generating->hide();
    t.row->addWidget(t.generating);
    // The lines are read anew at each pass, so widgets added to the row after this are wrapped as
    // well.
    new ToolbarWrap(bar, box, t.row, below);
    return t;
}

QComboBox* addGallerySortMenu(const GalleryToolbar& toolbar, const QStringList& items,
                              std::function<void(int)> chosen) {
    auto* sort = new QComboBox(toolbar.bar);
    sort->setObjectName(QStringLiteral("sortBy"));
    sort->setAccessibleName(QStringLiteral("Sort"));
    sort->setToolTip(QStringLiteral("Sort"));
    sort->setFixedWidth(150);
    sort->setFont(Theme::Typography::caption());
    sort->addItems(items);
    // Connected after the items are in: filling an empty combo box moves its index from -1 to 0,
    // which would otherwise call `chosen` before the user chose anything.
    QObject::connect(sort, &QComboBox::currentIndexChanged, sort, std::move(chosen));
    toolbar.row->addWidget(sort);
    return sort;
}

// Widgets wrap from the end of the row, so when this is called after `addGallerySortMenu` the
// buttons drop to a lower line before the menu does.
GalleryActions addGalleryActions(const GalleryToolbar& toolbar, const QString& createTitle,
                                 const QString& createName, const QString& generateTip) {
    GalleryActions actions;
    QPushButton* create = actions.create = new QPushButton(createTitle, toolbar.bar);
    create->setObjectName(createName);
    create->setAccessibleName(createTitle);
    create->setFont(Theme::systemFont(13, QFont::Medium));
    setThemedIcon(create, QStringLiteral("plus.circle.fill"),
                  [] { return prominentLabel(Theme::Colors::gold); });
    styleProminentButton(create, Theme::Colors::gold);
    toolbar.row->addWidget(create);

    QPushButton* generate = actions.generate = new QPushButton(QStringLiteral("AI Generate"), toolbar.bar);
    generate->setObjectName(QStringLiteral("aiGenerate"));
    generate->setAccessibleName(QStringLiteral("AI Generate"));
    generate->setToolTip(generateTip);
    generate->setFont(Theme::systemFont(13));
    // Style and icon are both made from the colours of the moment, so they are renewed together.
    onAppearanceChange(generate, [generate] {
        styleBorderedButton(generate, Theme::Colors::slate);
        generate->setIcon(
            Icons::tinted(QStringLiteral("sparkles"), Theme::Colors::glyph(Theme::Colors::slate).color()));
    });
    toolbar.row->addWidget(generate);
    return actions;
}

}  // namespace quillory
