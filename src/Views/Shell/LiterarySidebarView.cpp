#include "Views/Shell/LiterarySidebarView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QHash>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

#include "ViewModels/CastArea.h"
#include "ViewModels/FieldWatch.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/PaintedText.h"
#include "Views/Components/TabChain.h"
#include "Views/Components/ThinScrollBar.h"
#include "Views/Shell/SidebarManuscriptRow.h"
#include "Views/Shell/SidebarNavButton.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/FocusRing.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

using Field = ContentViewModel::Field;

struct LiterarySidebarView::NavItem {
    QString title;
    QString icon;
    MiddleSection section;
};

namespace {

// A 1-pixel gold rule at `opacity`, inset left and right, below `above` pixels of space.
class GoldRule : public QWidget {
  public:
    GoldRule(double opacity, int inset, int above, QWidget* parent = nullptr)
        : QWidget(parent), opacity_(opacity), inset_(inset) {
        setFixedHeight(above + 1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(inset_, height() - 1, std::max(0, width() - 2 * inset_), 1),
                         Theme::Colors::gold.color(opacity_));
    }

  private:
    double opacity_;
    int inset_;
};

// The footer's artwork, scaled to fit its frame.
class Logo : public QWidget {
  public:
    explicit Logo(QWidget* parent = nullptr) : QWidget(parent), svg_(QStringLiteral(":/logo.svg")) {
        setObjectName(QStringLiteral("logo"));
        setAccessibleName(QStringLiteral("Quillory Studio"));
        setFixedSize(128, 128);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QSizeF size = svg_.defaultSize();
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
        svg_.render(&painter,
                    QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    }

  private:
    QSvgRenderer svg_;
};

// "New Manuscript": a gold symbol and text across the whole width.
class NewManuscriptButton : public QAbstractButton {
  public:
    explicit NewManuscriptButton(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("newManuscript"));
        setText(QStringLiteral("New Manuscript"));
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFont(Theme::systemFont(12));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        return {16 + 12 + 6 + fontMetrics().horizontalAdvance(text()) + 16, fontMetrics().height() + 16};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor color = Theme::Colors::gold.color();
        Icons::tinted(QStringLiteral("plus.circle"), color)
            .paint(&painter, QRect(16, (height() - 12) / 2, 12, 12));
        painter.setPen(color);
        painter.drawText(QRect(16 + 12 + 6, 0, width() - 16 - 12 - 6, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

// "Show all books": the label and a switch tinted gold; a click anywhere on it flips it.
class BooksSwitch : public QAbstractButton {
  public:
    explicit BooksSwitch(QWidget* parent = nullptr) : QAbstractButton(parent) {
        setObjectName(QStringLiteral("showAllBooks"));
        setText(QStringLiteral("Show all books"));
        setAccessibleName(text());
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFont(Theme::systemFont(11));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(text()) + kGap + kTrack.width(),
                std::max(fontMetrics().height(), kTrack.height())};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Theme::Colors::sepiaOnLeather.color());
        const int textWidth = fontMetrics().horizontalAdvance(text());
        painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        const QRectF track(QPointF(textWidth + kGap, (height() - kTrack.height()) / 2.0), QSizeF(kTrack));
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? Theme::Colors::gold.color() : Theme::Colors::leatherAccent.color());
        painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
        const qreal knob = track.height() - 4;
        const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
        painter.setBrush(Theme::Colors::inkOnLeather.color());
        painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    }

  private:
    static constexpr int kGap = 8;
    static constexpr QSize kTrack{30, 17};
};

// The sidebar's scroll area brings the row holding the keyboard into view itself, by whole rows, however
// the keyboard came (Tab from inside or outside, the arrows); Qt's own would show the control with a
// margin that cuts the row above it.
class KeyboardFollowingScroll : public QScrollArea {
  public:
    KeyboardFollowingScroll() { setProperty(kBringsKeyboardIntoView, true); }

  protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// The rows the list may start from when it scrolls: a section's title, a book, an item.
const char* const kWholeRow = "sidebarRow";

// A section title in gold, inset 16 on both sides.
QWidget* sectionTitle(const QString& text, int above, int below) {
    auto* box = new QWidget;
    box->setProperty(kWholeRow, true);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, above, 16, below);
    layout->addWidget(new PaintedText(text, Theme::Typography::sidebarSectionLabel(),
                                      [] { return Theme::Colors::gold.color(); }));
    return box;
}

QString navObjectName(ContentViewModel::MiddleSection section) {
    QString raw = toRaw(section);
    raw[0] = raw[0].toUpper();
    return QStringLiteral("nav") + raw;
}

}  // namespace

LiterarySidebarView::LiterarySidebarView(ContentViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel) {
    setObjectName(QStringLiteral("literarySidebarView"));
    setAccessibleName(QStringLiteral("Library"));
    // Named in the palette as well as painted, with the light text that reads on it: what is drawn over
    // it without colours of its own (the keyboard's ring) takes them.
    setAutoFillBackground(true);
    onAppearanceChange(this, [this] {
        QPalette leather = palette();
        leather.setColor(QPalette::Window, Theme::Colors::leather.color());
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            leather.setColor(role, Theme::Colors::inkOnLeather.color());
        setPalette(leather);
    });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* header = new QWidget;
    header->setFixedHeight(43);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 0, 0, 0);
    headerLayout->setSpacing(8);
    headerLayout->addWidget(new PaintedText(QStringLiteral("Quillory Studio"),
                                            Theme::Typography::manuscriptTitle(),
                                            [] { return Theme::Colors::inkOnLeather.color(); }));
    headerLayout->addStretch();
    outer->addWidget(header);
    outer->addWidget(new GoldRule(0.25, 0, 0));

    auto* scroll = new KeyboardFollowingScroll;
    scroll_ = scroll;
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    ThinScrollBar::install(scroll, Qt::Vertical);
    static_cast<ThinScrollBar*>(scroll->verticalScrollBar())->setHandleColor(Theme::Colors::gold, 0.55);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("sidebarContent"));
    // Each row, item and section that comes is watched for moves under the pointer.
    content->installEventFilter(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(0);

    // Manuscripts.
    column->addWidget(sectionTitle(QStringLiteral("Manuscripts"), 20, 12));
    rowsLayout_ = new QVBoxLayout;
    rowsLayout_->setSpacing(0);
    column->addLayout(rowsLayout_);
    auto* newManuscript = new NewManuscriptButton;
    newManuscript->setProperty(kWholeRow, true);
    connect(newManuscript, &QAbstractButton::clicked, this, [this] { viewModel_->createNewManuscript(); });
    column->addWidget(newManuscript);
    auto* toggleBox = new QWidget;
    toggleBox->setProperty(kWholeRow, true);
    auto* toggleLayout = new QHBoxLayout(toggleBox);
    toggleLayout->setContentsMargins(16, 4, 16, 8);
    showAllBooks_ = new BooksSwitch;
    toggleLayout->addWidget(showAllBooks_);
    column->addWidget(toggleBox);
    connect(showAllBooks_, &QAbstractButton::clicked, this,
            [this](bool checked) { viewModel_->setShowAllBooks(checked); });
    column->addWidget(new GoldRule(0.18, 16, 8));

    const QList<NavItem> navigate = {
        {QStringLiteral("Chapters"), QStringLiteral("book.pages"), MiddleSection::chapters},
        {QStringLiteral("Blueprint"), QStringLiteral("rectangle.grid.1x2"), MiddleSection::outline},
        {QStringLiteral("Characters"), QStringLiteral("person.2"), MiddleSection::characters},
        {QStringLiteral("Locations"), QStringLiteral("map"), MiddleSection::locations},
        {QStringLiteral("Relationships"), QStringLiteral("link"), MiddleSection::relationships},
        {QStringLiteral("Subplots"), QStringLiteral("link.circle"), MiddleSection::subplots},
        {QStringLiteral("Foreshadowing"), QStringLiteral("arrow.triangle.branch"),
         MiddleSection::foreshadowing},
        {QStringLiteral("POV Manager"), QStringLiteral("person.3.sequence.fill"), MiddleSection::povManager},
    };
    const QList<NavItem> fantasy = {
        {QStringLiteral("Magic Systems"), QStringLiteral("sparkles"), MiddleSection::magicSystems},
        {QStringLiteral("Pantheon"), QStringLiteral("crown"), MiddleSection::deities},
        {QStringLiteral("Factions"), QStringLiteral("shield"), MiddleSection::factions},
        {QStringLiteral("Bestiary"), QStringLiteral("hare"), MiddleSection::creatures},
    };
    const QList<NavItem> sciFi = {
        {QStringLiteral("Technology"), QStringLiteral("cpu"), MiddleSection::technologies},
        {QStringLiteral("Starships"), QStringLiteral("airplane.departure"), MiddleSection::starships},
        {QStringLiteral("Planets"), QStringLiteral("moon.stars"), MiddleSection::planets},
    };
    const QList<NavItem> tools = {
        {QStringLiteral("World Codex"), QStringLiteral("globe"), MiddleSection::worldLore},
        {QStringLiteral("Timeline"), QStringLiteral("clock"), MiddleSection::timeline},
        {QStringLiteral("Snowflake Method"), QStringLiteral("snowflake"), MiddleSection::snowflake},
        {QStringLiteral("Writing Stats"), QStringLiteral("chart.bar"), MiddleSection::stats},
    };
    column->addWidget(navSection(QStringLiteral("Navigate"), navigate, true));
    fantasySection_ = navSection(QStringLiteral("Fantasy"), fantasy, true);
    fantasySection_->setObjectName(QStringLiteral("fantasySection"));
    column->addWidget(fantasySection_);
    sciFiSection_ = navSection(QStringLiteral("Sci-Fi"), sciFi, true);
    sciFiSection_->setObjectName(QStringLiteral("sciFiSection"));
    column->addWidget(sciFiSection_);
    column->addWidget(navSection(QStringLiteral("Tools"), tools, false));
    column->addStretch();
    scroll->setWidget(content);
    // The leather painted behind the sidebar shows through the scroll area.
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll, 1);
    QScrollBar* bar = scroll->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (anchoring_) return;
        // Scrolled: what the pointer is on now is what stays under it.
        noteUnderPointer();
        followPointer();
    });
    // The writer's own scrolling (the wheel, the bar, the keys) ends the return to the place left.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this] { returnTo_.reset(); });
    // A list growing under the pointer gets its room only after the row has moved.
    connect(bar, &QAbstractSlider::rangeChanged, this, [this] { keepUnderPointer(); });
    scroll->viewport()->installEventFilter(this);

    auto* footer = new QWidget;
    footerLayout_ = new QVBoxLayout(footer);
    footerLayout_->setContentsMargins(0, 0, 0, 16);
    footerLayout_->setSpacing(16);
    footerLayout_->addWidget(new GoldRule(0.25, 0, 0));
    logo_ = new Logo;
    footerLayout_->addWidget(logo_, 0, Qt::AlignHCenter);
    outer->addWidget(footer);

    new FieldWatch(
        viewModel,
        {Field::manuscripts, Field::hiddenManuscriptIDs, Field::showAllBooks, Field::selectedManuscript},
        [this] {
            refreshManuscripts();
            refreshSections();
            const std::optional<qint64> book =
                viewModel_->selectedManuscript() ? viewModel_->selectedManuscript()->id : std::nullopt;
            const QPair<bool, bool> genres(fantasySection_->isVisibleTo(this),
                                           sciFiSection_->isVisibleTo(this));
            // The same book stored again (every autosave) moves nothing.
            const bool changed = book != shownBook_ || genres != shownGenres_;
            shownBook_ = book;
            shownGenres_ = genres;
            if (holdStill_) return;
            // A book edited from its own row (its pencil, behind a sheet) keeps that row in view: the
            // keyboard comes back to it.
            QWidget* kept = window()->focusWidget();
            if (kept && scroll_->widget()->isAncestorOf(kept) && kept->isVisibleTo(scroll_->widget())) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                bringIntoView(kept);
            } else if (changed) {
                scrollToSelected();
            }
        },
        this);
    new FieldWatch(
        viewModel, {Field::middleSection},
        [this] {
            returnTo_.reset();
            refreshNavigation();
        },
        this);
    // The keyboard moved here from another control (not given back to a window coming forward), once
    // whatever moved it is done: a board's arrow scrolls as well.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
        const Qt::FocusReason reason = FocusRing::lastReason();
        if (handedTo_ && before == handedTo_) {
            const QPointer<SidebarNavButton> from = handedFrom_;
            handedTo_ = nullptr;
            handedFrom_ = nullptr;
            if (from && now && scroll_->widget()->isAncestorOf(now) && now != from &&
                reason == Qt::BacktabFocusReason && from->isVisibleTo(this)) {
                QMetaObject::invokeMethod(
                    this,
                    [from] {
                        if (from) from->setFocus(Qt::BacktabFocusReason);
                    },
                    Qt::QueuedConnection);
                return;
            }
        }
        if (!before || !now || !scroll_->widget()->isAncestorOf(now)) return;
        // Moved by the writer's keys only: a window opening or a page placing the keyboard leaves the
        // list where it stands.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::ShortcutFocusReason)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, now = QPointer<QWidget>(now)] {
                if (now && now->hasFocus()) bringIntoView(now, true);
            },
            Qt::QueuedConnection);
    });
    refreshManuscripts();
    refreshSections();
    refreshNavigation();
    if (viewModel_->selectedManuscript()) shownBook_ = viewModel_->selectedManuscript()->id;
    shownGenres_ = {fantasySection_->isVisibleTo(this), sciFiSection_->isVisibleTo(this)};
}

QWidget* LiterarySidebarView::navSection(const QString& title, const QList<NavItem>& items,
                                         bool dividerAfter) {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(sectionTitle(title, 16, 8));
    for (const NavItem& item : items) {
        auto* button = new SidebarNavButton(item.icon, item.title);
        button->setObjectName(navObjectName(item.section));
        button->setProperty(kWholeRow, true);
        layout->addWidget(button);
        nav_.append({button, item.section});
        connect(button, &QAbstractButton::clicked, this, [this, button, section = item.section] {
            // Read before the choice: the pages it builds may move the keyboard.
            const bool byKeys = button->hasFocus() && !button->isClickByPointer();
            viewModel_->setMiddleSection(section);
            // The location gallery goes back to its grid, also when it is already shown.
            if (section == MiddleSection::locations)
                viewModel_->cast().setLocationsResetToken(QUuid::createUuid());
            // What the writer types next belongs to the page, not to the list's type-ahead.
            if (byKeys) keyboardIntoPage(button);
        });
    }
    if (dividerAfter) layout->addWidget(new GoldRule(0.18, 16, 8));
    return section;
}

QList<SidebarNavButton*> LiterarySidebarView::navButtons() const {
    QList<SidebarNavButton*> buttons;
    for (const auto& [button, section] : nav_) buttons.append(button);
    return buttons;
}

QList<Manuscript> LiterarySidebarView::filteredManuscripts() const {
    if (viewModel_->showAllBooks()) return viewModel_->manuscripts();
    QList<Manuscript> shown;
    const QSet<qint64>& hidden = viewModel_->hiddenManuscriptIDs();
    for (const Manuscript& m : viewModel_->manuscripts())
        if (!m.id || !hidden.contains(*m.id)) shown.append(m);
    return shown;
}

void LiterarySidebarView::refreshManuscripts() {
    const std::optional<Manuscript>& selected = viewModel_->selectedManuscript();
    // Rows are kept by id, so hover and an open question survive every autosave.
    QHash<qint64, SidebarManuscriptRow*> byId;
    QList<SidebarManuscriptRow*> unkeyed;
    for (SidebarManuscriptRow* row : std::as_const(rows_)) {
        if (row->manuscript().id && !byId.contains(*row->manuscript().id))
            byId.insert(*row->manuscript().id, row);
        else
            unkeyed.append(row);
    }
    QList<SidebarManuscriptRow*> next;
    for (const Manuscript& m : filteredManuscripts()) {
        const bool isSelected = selected && selected->id == m.id;
        SidebarManuscriptRow* row = m.id ? byId.take(*m.id) : nullptr;
        if (row) {
            row->setState(m, isSelected);
        } else {
            row = new SidebarManuscriptRow(*viewModel_, m, isSelected, {});
            row->setProperty(kWholeRow, true);
            row->setOnTap([this, row] { choose(row); });
        }
        next.append(row);
    }
    for (SidebarManuscriptRow* gone : byId.values() + unkeyed) {
        rowsLayout_->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    for (int i = 0; i < next.size(); ++i) {
        if (rowsLayout_->indexOf(next[i]) == i) continue;
        rowsLayout_->removeWidget(next[i]);
        rowsLayout_->insertWidget(i, next[i]);
        next[i]->show();
    }
    rows_ = std::move(next);
    showAllBooks_->setChecked(viewModel_->showAllBooks());
}

void LiterarySidebarView::refreshSections() {
    const QString genre =
        viewModel_->selectedManuscript() ? viewModel_->selectedManuscript()->genre.toLower() : QString();
    fantasySection_->setVisible(genre.contains(QStringLiteral("fantasy")));
    sciFiSection_->setVisible(genre.contains(QStringLiteral("sci")));
}

void LiterarySidebarView::refreshNavigation() {
    const MiddleSection current = viewModel_->middleSection();
    for (const auto& [button, section] : nav_) button->setSelected(section == current);
    scrollToSelected();
}

void LiterarySidebarView::scrollToSelected() {
    // A click's choice, or the place the writer left before focus mode, holds the list where it is.
    if (holdStill_ || returnTo_) return;
    // The row holding the keyboard stays where the writer reads it: a book chosen with Return keeps its
    // row in view, whatever section comes with it.
    if (QWidget* held = window()->focusWidget())
        for (SidebarManuscriptRow* row : std::as_const(rows_))
            if ((row == held || row->isAncestorOf(held)) && row->isVisibleTo(scroll_->widget())) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                bringIntoView(row);
                return;
            }
    const MiddleSection current = viewModel_->middleSection();
    for (const auto& [button, section] : nav_) {
        if (section != current || !button->isVisibleTo(this)) continue;
        // Sections shown or hidden this turn move the items: lay them out before measuring.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        bringIntoView(button, button->hasFocus());
        return;
    }
}

bool LiterarySidebarView::selectedItemInView(int grownBy) const {
    const MiddleSection current = viewModel_->middleSection();
    QWidget* content = scroll_->widget();
    for (const auto& [button, section] : nav_) {
        if (section != current || !button->isVisibleTo(content)) continue;
        const int top = button->mapTo(content, QPoint()).y();
        const int shown = scroll_->verticalScrollBar()->value();
        return top >= shown && top + button->height() <= shown + scroll_->viewport()->height() - grownBy;
    }
    return false;
}

SidebarManuscriptRow* LiterarySidebarView::currentBookRow() const {
    const std::optional<Manuscript>& current = viewModel_->selectedManuscript();
    if (!current || !current->id) return nullptr;
    for (SidebarManuscriptRow* row : rows_)
        if (row->manuscript().id == current->id && row->isVisibleTo(scroll_->widget())) return row;
    return nullptr;
}

void LiterarySidebarView::keyboardIntoPage(SidebarNavButton* from) {
    // The columns build the section's page as the choice arrives and place its toolbar and columns on
    // the next turn: the keyboard goes once they stand.
    QTimer::singleShot(0, this, [this, from = QPointer<SidebarNavButton>(from)] {
        if (!from) return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (!from) return;
        QWidget* window = this->window();
        const QList<QWidget*> stops = tabStops(window, tabPartsOf(window));
        for (qsizetype i = stops.indexOf(from) + 1; i > 0 && i < stops.size(); ++i) {
            if (isAncestorOf(stops[i])) continue;
            handedTo_ = stops[i];
            handedFrom_ = from;
            stops[i]->setFocus(Qt::TabFocusReason);
            return;
        }
    });
}

void LiterarySidebarView::bringIntoView(QWidget* item, bool withCurrentBook) {
    QWidget* content = scroll_->widget();
    if (!item || !content->isAncestorOf(item) || !item->isVisibleTo(content)) return;
    // A control on a row (a book's action buttons) shows with its whole row.
    QWidget* whole = item;
    for (QWidget* w = item; w && w != content; w = w->parentWidget())
        if (w->property(kWholeRow).toBool()) {
            whole = w;
            break;
        }
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int top = whole->mapTo(content, QPoint()).y();
    const int bottom = top + whole->height();
    const int shown = bar->value(), view = scroll_->viewport()->height();
    // The first row starting at `from` or below, so no row is cut at the top.
    const auto wholeRowFrom = [&](int from) {
        int at = bar->maximum();
        for (const QWidget* row : content->findChildren<QWidget*>()) {
            if (!row->property(kWholeRow).toBool() || !row->isVisibleTo(content)) continue;
            const int rowTop = row->mapTo(content, QPoint()).y();
            if (rowTop >= from && rowTop < at) at = rowTop;
        }
        return at;
    };
    const bool inView = top >= shown && bottom <= shown + view;
    // An item in view stays under the pointer: the next click lands where the writer aims.
    if (inView && !withCurrentBook) return;
    // The least move that shows it.
    int to = inView ? shown : top > shown ? wholeRowFrom(bottom - view) : top;
    // The book the sections belong to stays in sight while the keys move among them, as far as the
    // item lets it.
    if (SidebarManuscriptRow* book = withCurrentBook ? currentBookRow() : nullptr; book && book != whole) {
        const int bookTop = book->mapTo(content, QPoint()).y();
        const int low = std::max(bottom, bookTop + book->height()) - view, high = std::min(top, bookTop);
        if (low <= high) to = to > high ? high : to < low ? std::min(wholeRowFrom(low), high) : to;
    }
    if (to != shown) bar->setValue(std::min(to, bar->maximum()));
}

int LiterarySidebarView::logoSide(int height) {
    // Full from about 900 px; a shorter window gives the logo's pixels to the navigation first.
    const int side = std::min(128, (height - 640) / 2);
    return side < 48 ? 0 : side;
}

void LiterarySidebarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int side = logoSide(height());
    logo_->setVisible(side > 0);
    if (side > 0) logo_->setFixedSize(side, side);
    footerLayout_->setContentsMargins(0, 0, 0, side > 0 ? 16 : 0);
    // A shorter sidebar may hide the selected item under the footer: once laid out, it is brought
    // back. A change of width alone (the middle column coming with the section a click chose) moves
    // nothing, nor does one that finds the item out of view already (a toolbar coming with the page).
    if (event->size().height() == event->oldSize().height()) return;
    const bool placed = event->oldSize().height() > 0 && scroll_->viewport()->height() > 0;
    // The children are laid out to the new size already: asked of the old one.
    if (!returnTo_ && placed && !selectedItemInView(event->size().height() - event->oldSize().height()))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (returnTo_) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                scroll_->verticalScrollBar()->setValue(*returnTo_);
                return;
            }
            scrollToSelected();
        },
        Qt::QueuedConnection);
}

void LiterarySidebarView::returnTo(int scrolled) {
    returnTo_ = scrolled;
}

void LiterarySidebarView::choose(SidebarManuscriptRow* row) {
    // The row's current copy: the one it was built with may be older than the last autosave.
    const Manuscript manuscript = row->manuscript();
    const bool byPointer = !row->hasFocus();
    holdStill_ = holdStill_ || byPointer;
    viewModel_->openManuscript(manuscript);
    viewModel_->setMiddleSection(MiddleSection::chapters);
    // After the refreshes the choice has queued.
    if (byPointer)
        QMetaObject::invokeMethod(
            this, [this] { holdStill_ = false; }, Qt::QueuedConnection);
}

bool LiterarySidebarView::pointerOverList() const {
    const QWidget* viewport = scroll_->viewport();
    return viewport->isVisible() && viewport->underMouse() &&
           viewport->rect().contains(viewport->mapFromGlobal(QCursor::pos()));
}

void LiterarySidebarView::followPointer() {
    const bool over = pointerOverList();
    const QPoint at = QCursor::pos();
    const auto under = [&](const QWidget* item) {
        return over && item->isVisible() && item->rect().contains(item->mapFromGlobal(at));
    };
    for (SidebarManuscriptRow* row : std::as_const(rows_)) row->setHovered(under(row));
    for (const auto& [button, section] : nav_) button->setHovered(under(button));
}

void LiterarySidebarView::noteUnderPointer() {
    anchor_ = nullptr;
    if (!pointerOverList()) return;
    QWidget* content = scroll_->widget();
    const QPoint at = content->mapFromGlobal(QCursor::pos());
    for (QObject* child : content->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isVisible() && w->geometry().contains(at)) {
            anchor_ = w;
            anchorY_ = w->mapTo(scroll_->viewport(), QPoint()).y();
            return;
        }
}

void LiterarySidebarView::keepUnderPointer() {
    if (!anchor_ || anchoring_ || !pointerOverList()) return;
    const int by = anchor_->mapTo(scroll_->viewport(), QPoint()).y() - anchorY_;
    if (by == 0) return;
    // Scrolled by as much as it moved, it stays where the writer aims; the value the list cannot take
    // yet (it has not grown yet) is taken once it has.
    anchoring_ = true;
    QScrollBar* bar = scroll_->verticalScrollBar();
    bar->setValue(bar->value() + by);
    anchoring_ = false;
}

bool LiterarySidebarView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            if (QObject* child = static_cast<QChildEvent*>(event)->child();
                child->isWidgetType() && watched->objectName() == QLatin1String("sidebarContent"))
                child->installEventFilter(this);
            break;
        case QEvent::Enter:
            // The pointer came onto a row, item or section: what it is on now.
            if (scroll_->widget() && watched->parent() == scroll_->widget()) noteUnderPointer();
            break;
        case QEvent::Move:
            if (scroll_->widget() && watched->parent() == scroll_->widget()) keepUnderPointer();
            break;
        case QEvent::Leave:
            if (watched == scroll_->viewport()) {
                anchor_ = nullptr;
                followPointer();
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

void LiterarySidebarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::Colors::leather.color());
}

}  // namespace quillory

#include "moc_LiterarySidebarView.cpp"
