#pragma once

#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Subplot.h"
#include "ViewModels/RecordListModel.h"
#include "ViewModels/ThreadsArea.h"
#include "Views/Components/ListDetailManager.h"

namespace quillory {

using SubplotListModel = RecordListModel<Subplot>;

// The subplots by id, each named by its name; the accessible description reads the subplot's balance
// entry in `viewModel` when asked.
SubplotListModel* newSubplotListModel(const ThreadsArea& viewModel, QObject* parent);

// The first balance entry of the subplot's id (an absent id matches only an absent one).
std::optional<SubplotAnalytics> analyticsFor(const QList<SubplotAnalytics>& analytics,
                                             const Subplot& subplot);
// The characters whose id the subplot names, in the characters' order, each once; a character
// without an id counts as -1.
QList<Character> charactersFor(const QList<Character>& characters, const Subplot& subplot);

// Drawing shared by the subplot rows, cards and balance lines.
namespace SubplotPaint {
// The subplot's colour as a filled circle of `diameter` centred on `centre`.
// In the stored colour's readable side, on `ground` when it is not the page's (a chosen row).
void dot(QPainter* painter, QPointF centre, qreal diameter, const QString& color, const QColor& ground = {});
// The arc position's label on a faint gold chip ending at `right`, centred on `middle`; gives the
// chip's left edge.
qreal arcChip(QPainter* painter, qreal right, qreal middle, ArcPosition position);
// The chip's width.
qreal arcChipWidth(ArcPosition position);
// "%1 scenes" and "%1 words" with their symbols from `topLeft`, `gap` apart, in sepia caption;
// gives the right edge.
qreal counts(QPainter* painter, QPointF topLeft, const SubplotAnalytics& analytics, qreal gap);
// The warning triangle of `size` at `topLeft`.
void warning(QPainter* painter, QPointF topLeft, int size);
// A faint track with the subplot's colour filled to the arc position's share of the width.
void arcBar(QPainter* painter, const QRectF& bounds, const QString& color, ArcPosition position);
}  // namespace SubplotPaint

// The arc bar as a widget of a fixed height.
class ArcProgressBar : public QWidget {
    Q_OBJECT

  public:
    ArcProgressBar(const QString& color, ArcPosition position, int height, QWidget* parent = nullptr);
    double fraction() const { return progress(position_); }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString color_;
    ArcPosition position_;
};

// The subplot's colour as a filled circle.
class SubplotDot : public QWidget {
    Q_OBJECT

  public:
    SubplotDot(const QString& color, int diameter, QWidget* parent = nullptr);
    QColor color() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString color_;
};

// Paints a subplot of `model` with its balance entry in `viewModel`, if any.
class SubplotDelegate : public QStyledItemDelegate {
  public:
    SubplotDelegate(const SubplotListModel& model, const ThreadsArea& viewModel, QObject* parent);
    // A name or description cut short shows whole on hover.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    const Subplot* subplotAt(const QModelIndex& index) const { return model_->recordAt(index); }
    std::optional<SubplotAnalytics> analytics(const Subplot& subplot) const;

  private:
    const SubplotListModel* model_;
    const ThreadsArea* viewModel_;
};

// One row of the manager's list: colour dot, name, counts when the subplot has a balance entry, arc
// chip and, when it needs attention, the warning.
class SubplotRow : public SubplotDelegate {
  public:
    using SubplotDelegate::SubplotDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    static qreal nameWidth(const Subplot& subplot, const std::optional<SubplotAnalytics>& entry, qreal width);
    static qreal nameHeight(const Subplot& subplot, qreal room);
};

// A caption above a bold figure.
class StatItem : public QWidget {
    Q_OBJECT

  public:
    StatItem(const QString& label, const QString& value, QWidget* parent = nullptr);
    QString value() const { return value_; }

  private:
    QString value_;
};

// One balance line of the overview: dot, name, counts, arc bar and arc label.
class SubplotAnalyticsRow : public QWidget {
    Q_OBJECT

  public:
    SubplotAnalyticsRow(const SubplotAnalytics& analytics, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    qreal nameRoom(int width) const;
    SubplotAnalytics analytics_;
};

// A quiet subplot in the overview's warning box; "View" calls `onSelect`.
class SubplotAlert : public QWidget {
    Q_OBJECT

  public:
    SubplotAlert(const SubplotAnalytics& analytics, std::function<void()> onSelect,
                 QWidget* parent = nullptr);
};

// The subplots of the selected manuscript: a list beside the selected one's detail or the balance
// overview.
class SubplotManagerView : public ListDetailManager {
    Q_OBJECT

  public:
    explicit SubplotManagerView(ThreadsArea& viewModel, QWidget* parent = nullptr);

  private:
    void load() override;
    void refreshList() override;
    void refreshRightPane() override;
    void create() override { openEditSheet(std::nullopt); }
    bool fillMenu(QMenu* menu, const QModelIndex& index) override;
    void open(const QModelIndex& index) override;
    void openEditSheet(const std::optional<Subplot>& subplot);
    void confirmDelete(const Subplot& subplot);
    QWidget* detailView(const Subplot& subplot);
    QWidget* statistics(const Subplot& subplot, const SubplotAnalytics& analytics, QWidget* parent);
    QWidget* overview();

    SubplotListModel* model_;
};

}  // namespace quillory
