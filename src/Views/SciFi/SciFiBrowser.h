#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

#include "Views/Components/RecordBrowser.h"

namespace quillory {

class CardGrid;
class RecordPage;
class WorldArea;
template <class R>
struct RecordGridKind;
namespace Decor {
class SegmentedControl;
}

// The frame of a science-fiction browser: the record browser with a "Sort" control, and the page of
// the kind's selection shown in place of the grid, under the toolbar, while there is one. The grid
// lives on under the page, so "Back" finds the search, the order and the scroll as they were.
class SciFiBrowser : public QWidget {
    Q_OBJECT
  public:
    RecordBrowser* browser() const { return browser_; }
    CardGrid* grid() const;
    RecordFilterProxy* filter() const { return filter_; }
    Decor::SegmentedControl* sortControl() const;
    // The page shown in place of the grid; none while nothing is selected.
    QWidget* page() const;

  protected:
    SciFiBrowser(WorldArea& viewModel, const RecordBrowser::Texts& texts, const QStringList& orders,
                 int sortWidth, QWidget* parent);

    // Whether `a` comes before `b` in the order at `index` of the sort control.
    template <class R>
    using Before = std::function<bool(int index, const R& a, const R& b)>;

    // Lists the kind in the grid, sorted (stably) by the chosen order, and shows `pageFor` the
    // selected record while one is selected. Defined in SciFiBrowserBind.h, which only the browsers'
    // own files include, so the screens that merely make a browser need not know the world area.
    template <class R>
    void bind(RecordGridKind<R> kind, Before<R> before, std::function<QWidget*(const R&)> pageFor);

    WorldArea& viewModel_;

  private:
    RecordBrowser* browser_;
    RecordFilterProxy* filter_ = nullptr;
    std::optional<qint64> pageId_;
};

// The read-only page of one science-fiction record: "Back" and "Edit" above its parts. "Edit" only
// opens the sheet "Edit view coming soon"; these records are neither edited nor deleted.
class SciFiDetailView : public QWidget {
    Q_OBJECT
  public:
    RecordPage* page() const { return page_; }
    // The placeholder sheet while it is open.
    QDialog* editSheet() const { return editSheet_; }
    bool isEditing() const;
    QDialog* openEditor();

  protected:
    SciFiDetailView(const QString& objectName, std::function<void()> onClose, QWidget* parent);
    void setParts(const QList<QWidget*>& parts);

    // The parts' building blocks, in the system's colours and text styles.
    static QWidget* titleBlock(const QString& name, const QList<QWidget*>& lines);
    static QWidget* secondaryLine(const QString& text);
    // Label–value rows: the label in the secondary colour, the value at the right.
    static QWidget* valueRows(const QList<QPair<QString, QString>>& rows);
    // One row per entry, each after a bullet; equal entries keep a row each.
    static QWidget* bulletRows(const QStringList& entries);

  private:
    RecordPage* page_;
    QPointer<QDialog> editSheet_;
};

}  // namespace quillory
