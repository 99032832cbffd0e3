#pragma once

#include <QAbstractItemDelegate>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "Views/Components/Motion.h"

class QStackedLayout;

namespace quillory {

// The card grid of every gallery: a wrapping list over a keyed row model, one delegate per kind of
// card, as many columns of `minCardWidth`…`maxCardWidth` as fit (centred), full-width section headers
// and an empty state shown while the model has no rows. Arrows move between cards; a click, Return or
// Space activates one. The grid never selects: what a card opens is the caller's state.
class CardGrid : public QWidget {
    Q_OBJECT
  public:
    // Roles the grid reads from the model: the row's kind (`headerKind` rows show Qt::DisplayRole as a
    // section title) and its stable key.
    enum Role { KindRole = Qt::UserRole + 100, KeyRole };
    static constexpr int headerKind = 0;

    struct Metrics {
        int columns = 1;
        int cardWidth = 0;
        int margin = 0;       // left of the cards, centring them
        int rightMargin = 0;  // right of the cards: the rest of the width but a pixel the list needs
    };
    // The columns for a viewport `width` wide.
    static Metrics metricsFor(int width, int minCardWidth, int maxCardWidth, int spacing);

    explicit CardGrid(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model);
    // The painter of cards of `kind`; its sizeHint gives the height for the option's width. Not owned.
    void setDelegate(int kind, QAbstractItemDelegate* delegate);
    void setCardWidths(int minWidth, int maxWidth);
    // The room between cards and around the row (20 unless set).
    void setSpacing(int spacing);
    // Lays long lists out in batches across event-loop turns (cards whose height follows their text):
    // the first screen shows before every card has been measured.
    void setBatchedLayout(bool batched);
    // Shown in place of the cards while the model is empty; the grid takes ownership.
    void setEmptyState(QWidget* emptyState);
    // Narrows when an empty model shows the empty state: only while `noRecords` holds (a search
    // without hits then shows an empty grid). Asked again on every row change and `refreshEmptyState`.
    void setEmptyStateWhen(std::function<bool()> noRecords);
    void refreshEmptyState() { showEmptyOrCards(); }

    QListView* view() const;
    const Metrics& metrics() const { return metrics_; }
    int spacing() const { return spacing_; }
    // The row of the card with this key, or -1.
    int rowOfKey(const QString& key) const;
    // Scrolls the card with this key into view; the current card stays.
    void scrollToKey(const QString& key);

    // How far the card at `index` has risen into its hovered look, 0 to 1: entering and leaving ease
    // in and out over `hoverEaseMs`.
    qreal hoverAmount(const QModelIndex& index) const;
    // The same for a card painted by a grid's delegate (0 outside a grid).
    static qreal hoverAmount(const QStyleOptionViewItem& option, const QModelIndex& index);
    static constexpr int hoverEaseMs = 180;
    // Cards that rise on a spring of their own instead of the ease.
    void setHoverSpring(const Motion::Curve& spring) { hoverSpring_ = spring; }

  Q_SIGNALS:
    void cardActivated(const QModelIndex& index);
    // A second click of a double click, after its first click's activation.
    void cardDoubleClicked(const QModelIndex& index);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    class ListView;
    class Dispatcher;
    friend class Dispatcher;

    void relayout();
    void showEmptyOrCards();
    void hoverChanged(const QModelIndex& from, const QModelIndex& to);
    void easeHover(const QString& key, qreal target);
    // Every card at rest at once.
    void settleHover();
    bool isCard(const QModelIndex& index) const;

    ListView* view_;
    Dispatcher* dispatcher_;
    QStackedLayout* stack_;
    QPointer<QWidget> emptyState_;
    std::function<bool()> noRecords_;
    QHash<int, QAbstractItemDelegate*> delegates_;
    int minCardWidth_ = 220;
    int maxCardWidth_ = 250;
    int spacing_ = 20;
    Metrics metrics_;
    // By card key, while a card is hovered or easing.
    std::unordered_map<QString, std::unique_ptr<Motion::Tween<double>>> hoverEases_;
    std::optional<Motion::Curve> hoverSpring_;
};

}  // namespace quillory
