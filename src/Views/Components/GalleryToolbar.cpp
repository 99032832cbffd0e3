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
// whole placeholder; the rest, from the end, moves to a line of its own (right-aligned) rather than
// squeezing both.
class ToolbarWrap : public QObject {
  public:
    ToolbarWrap(QWidget* bar, QWidget* box, QHBoxLayout* top, QHBoxLayout* bottom)
        : QObject(bar), bar_(bar), box_(box), top_(top), bottom_(bottom) {
        bar->installEventFilter(this);
    }
    // A note that comes and goes beside the buttons ("Generating…") takes its room as a resize would:
    // shown in a bar of the same width, it sends the bar no event of its own.
    void watchShowing(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
            arrange();
        else if (watched != bar_ &&
                 (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            arrange();
        return false;
    }

  private:
    // The widgets after the stretch in order, and how many of them are on the top line now.
    QList<QWidget*> trailing(int& above) const {
        QList<QWidget*> widgets;
        bool afterStretch = false;
        for (int i = 0; i < top_->count(); ++i) {
            QLayoutItem* item = top_->itemAt(i);
            if (item->spacerItem())
                afterStretch = true;
            else if (afterStretch && item->widget())
                widgets.append(item->widget());
        }
        above = int(widgets.size());
        for (int i = 0; i < bottom_->count(); ++i)
            if (QWidget* w = bottom_->itemAt(i)->widget()) widgets.append(w);
        return widgets;
    }
    void arrange() {
        int above = 0;
        const QList<QWidget*> widgets = trailing(above);
        const QMargins margins = bar_->layout()->contentsMargins();
        const QMargins row = top_->contentsMargins();
        // The box's least width is what its layout asks, not only a width set on it.
        int used = margins.left() + margins.right() + row.left() + row.right() +
                   std::max(box_->minimumWidth(), box_->minimumSizeHint().width());
        int fitting = 0;
        for (QWidget* w : widgets) {
            if (!w->isHidden()) used += top_->spacing() + std::max(w->sizeHint().width(), w->minimumWidth());
            if (used > bar_->width()) break;
            ++fitting;
        }
        if (fitting == above) return;
        for (qsizetype i = 0; i < widgets.size(); ++i) {
            top_->removeWidget(widgets[i]);
            bottom_->removeWidget(widgets[i]);
            (i < fitting ? top_ : bottom_)->addWidget(widgets[i]);
        }
    }

    QWidget* bar_;
    QWidget* box_;
    QHBoxLayout* top_;
    QHBoxLayout* bottom_;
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
    auto* below = new QHBoxLayout;
    below->setSpacing(12);
    below->addStretch(1);
    rows->addLayout(below);

    auto* box = new QFrame(bar);
    box->setObjectName(QStringLiteral("searchBox"));
    box->setMaximumWidth(280);
    FocusRing::edgeFieldIn(box, 6);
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
    box->setMinimumWidth(std::max(180, searchRow->minimumSize().width()));
    t.row->addWidget(box, 1);
    t.row->addStretch(1);
    // The clear button shows only over typed text, so it takes the room the placeholder needs.
    const int withPlaceholder = t.search->minimumWidth();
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
    auto* wrap = new ToolbarWrap(bar, box, t.row, below);
    wrap->watchShowing(t.generating);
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
    QObject::connect(sort, &QComboBox::currentIndexChanged, sort, std::move(chosen));
    toolbar.row->addWidget(sort);
    return sort;
}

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
    onAppearanceChange(generate, [generate] {
        styleBorderedButton(generate, Theme::Colors::slate);
        generate->setIcon(
            Icons::tinted(QStringLiteral("sparkles"), Theme::Colors::glyph(Theme::Colors::slate).color()));
    });
    toolbar.row->addWidget(generate);
    return actions;
}

}  // namespace quillory
