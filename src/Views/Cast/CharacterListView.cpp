/*
 * Shows the characters as one-line rows, or a panel with a create button when there are none. The
 * view model owns both the characters and the selection: refresh() copies the records into rows_,
 * picks the page to show and repaints the rows whose selected look changed. A click travels the
 * other way, setting just the id in the view model, and the new look comes back through
 * followFields() and refresh(). The list's own selection is switched off, so the delegate learns
 * from SelectedRole which row to highlight.
 */
#include "Views/Cast/CharacterListView.h"

#include <QLabel>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "ViewModels/CastArea.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InkAreas.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

// Lies above Qt::UserRole, so it cannot collide with a role Qt itself asks for.
enum Role { SelectedRole = Qt::UserRole + 1 };

// The part of a row the list shows: rows laid out before a scroll bar took its room run on under it.
QRect shownRow(const QStyleOptionViewItem& option) {
    QRect row = option.rect;
    // QRect::right() is the last pixel inside, hence the - 1: in a viewport 200 wide, a row
    // reaching 211 is pulled back to 199. Without a view as the option's widget, the row keeps its
    // full width.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        row.setRight(std::min(row.right(), view->viewport()->width() - 1));
    return row;
}

// A name on one line across the whole row; the selected one semibold on a gold wash.
class CharacterRow : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = index.data(SelectedRole).toBool();
        const QRect row = shownRow(option);
        // The view hands the same painter to one row after another, so the font and pen set here
        // must not leak into the next.
        painter->save();
        if (selected) painter->fillRect(row, withOpacity(Theme::Colors::gold, 0.15));
        Decor::paintCurrentRing(painter, option, QRectF(row).adjusted(2, 1, -2, -1), 4);
        QFont font(Fonts::serifFamily());
        font.setPixelSize(13);
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        painter->setFont(font);
        painter->setPen(QColor(Theme::Colors::ink));
        const QRect text = row.adjusted(14, 0, -14, 0);
        // Measured with the very font that draws, since the semibold name runs wider and may be
        // cut where the normal one fits. A row 200 wide leaves 172 for the name after 14 on either
        // side.
        const QString name =
            elidedText(QFontMetrics(font), index.data().toString(), Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        // Takes the same rectangle, flags and shortened text as the drawText() call above; change
        // them together, or the noted text no longer matches the painted one.
        InkAreas::noteText(*painter, text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, name);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The height must not depend on the name: with uniform item sizes on, the view measures
        // one row and uses that size for the rest.
        return QSize(option.rect.width(), 30);
    }

    // The name keeps one line; cut short, it shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // The option is const, so a copy carries the narrowed rectangle. The name is thereby
        // judged cut against the same visible width that paint() used.
        QStyleOptionViewItem shown(option);
        shown.rect = shownRow(option);
        return showCutTextsOnHover(event, view, shown, index, *this, {index.data().toString()}) ||
               QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

// The list's background, drawn in the current appearance.
class CharacterList : public QListView {
  public:
    // The viewport leaves its background alone because paintEvent() fills it with paper first.
    explicit CharacterList(QWidget* parent) : QListView(parent) { viewport()->setAutoFillBackground(false); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner scope ends this painter before the base class opens its own on the
            // viewport; two painters cannot be active on one widget at once.
            QPainter painter(viewport());
            painter.fillRect(event->rect(), Theme::Colors::paper);
        }
        QListView::paintEvent(event);
    }
};

}  // namespace

CharacterListView::CharacterListView(CastArea& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    setObjectName(QStringLiteral("characterListView"));
    stack_ = new QStackedLayout(this);
    // Page 0 is the empty state and page 1 the list. refresh() switches by these numbers, so the
    // order of the two addWidget() calls matters.
    stack_->addWidget(buildEmptyState());

    list_ = new CharacterList(this);
    list_->setObjectName(QStringLiteral("characterList"));
    list_->setAccessibleName(QStringLiteral("Characters"));
    list_->setFrameShape(QFrame::NoFrame);
    // Keeps Qt's selection from competing with the view model's. The current index still moves, so
    // the keyboard can walk the rows.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setItemDelegate() does not take ownership; the list as parent is what deletes the delegate.
    list_->setItemDelegate(new CharacterRow(list_));
    rows_ = new RecordListModel<Character>(
        [this](const Character& c, int role) -> QVariant {
            switch (role) {
                case Qt::DisplayRole:
                case Qt::AccessibleTextRole:
                    return c.name;
                case SelectedRole:
                    // Two empty optionals compare equal, so without the has_value() test a
                    // character with no id would look selected whenever nothing is.
                    return c.id.has_value() && viewModel_.selectedCharacterId() == c.id;
                default:
                    return {};
            }
        },
        RecordListModel<Character>::defaultKey(), this);
    list_->setModel(rows_);
    stack_->addWidget(list_);
    // A click or Return on the current row opens it.
    for (auto signal : {&QListView::clicked, &QListView::activated})
        connect(list_, signal, this, [this](const QModelIndex& index) {
            // Where the platform activates on a single click, both signals can arrive for one
            // click; setting the same id twice ends in the same selection. An index without a
            // record leaves the selection as it is.
            if (const Character* character = rows_->recordAt(index))
                viewModel_.setSelectedCharacterId(character->id);
        });

    using Field = CastArea::Field;
    // Comes after the stack, list and model are built, because refresh() uses stack_ and rows_
    // without checking them.
    followFields(this, viewModel_, {Field::characters, Field::selectedCharacterId}, [this] { refresh(); });
    refresh();
}

// The panel is made without a parent; adding it to the stacked layout gives it one. The stretches
// at both ends of the column keep its contents centred vertically.
QWidget* CharacterListView::buildEmptyState() {
    auto* empty = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::parchment, 1), 0);
    empty->setObjectName(QStringLiteral("emptyState"));
    auto* column = new QVBoxLayout(empty);
    column->setSpacing(12);
    column->addStretch();
    auto* symbol = new QLabel(empty);
    tintSymbol(symbol, QStringLiteral("person.2.slash"), 36, Theme::Colors::sepia, 0.75);
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* text = new QLabel(QStringLiteral("No characters yet"), empty);
    tintText(text, Theme::Colors::sepia);
    column->addWidget(text, 0, Qt::AlignHCenter);
    auto* create = new QPushButton(QStringLiteral("New Character"), empty);
    create->setObjectName(QStringLiteral("newCharacter"));
    // The tint is baked into the icon when it is made, so icon and style are set inside the
    // callback; set just once, they would keep the old colours after a change of appearance.
    onAppearanceChange(create, [create] {
        create->setIcon(
            Icons::tinted(QStringLiteral("plus"), Theme::Colors::glyph(Theme::Colors::gold).color()));
        styleBorderedButton(create, Theme::Colors::gold);
    });
    // Leaves the stack alone: the list page appears when refresh() next finds a row.
    connect(create, &QPushButton::clicked, this,
            [this] { viewModel_.createNewCharacter(QStringLiteral("New Character"), QString()); });
    column->addWidget(create, 0, Qt::AlignHCenter);
    column->addStretch();
    return empty;
}

void CharacterListView::refresh() {
    // Must run first, as both the page choice and the rowOf() lookups below work on the new
    // records.
    rows_->setRecords(viewModel_.characters());
    stack_->setCurrentIndex(rows_->rowCount() == 0 ? 0 : 1);
    const std::optional<qint64> selected = viewModel_.selectedCharacterId();
    if (selected == shownSelection_) return;
    // The selected look comes from the view model, not from the rows: repaint the two that changed.
    for (const std::optional<qint64>& id : {shownSelection_, selected}) {
        // An empty id, or one whose character has gone, has no row to repaint. Moving from 4 to 9
        // repaints both rows; going from nothing to 9 repaints one.
        const int row = id ? rows_->rowOf(*id) : -1;
        if (row >= 0) Q_EMIT rows_->dataChanged(rows_->index(row), rows_->index(row));
    }
    // Stored last, since the loop needs the previous selection to clear its highlight.
    shownSelection_ = selected;
}

}  // namespace quillory

#include "moc_CharacterListView.cpp"
