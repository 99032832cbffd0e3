#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

#include "Models/SnowflakeProject.h"
#include "Views/Style/Theme.h"

class QPainter;
class QStyleOptionViewItem;

namespace quillory {

class BusyIndicator;
class SnowflakePlanner;

// One step of a plan's page. The page hands it each new value of its project (same id, same step)
// and asks it to store pending typing before it goes.
class SnowflakeStepView : public QWidget {
    Q_OBJECT

  public:
    using QWidget::QWidget;
    virtual void setProject(const SnowflakeProject& project) = 0;
    // Stores typing not stored yet; false when that failed (the failure is in the bar).
    virtual bool flush() { return true; }
};

// Typing in a plan: stored 0.5 s after the last change, at once on flush, on the view model's
// flush request, a reply's arrival and quit. A failed store keeps the change pending, so the next
// change or flush tries again.
class PlanEdit : public QObject {
  public:
    static constexpr int interval = 500;
    PlanEdit(SnowflakePlanner& viewModel, std::function<bool()> store, QObject* owner);

    void changed();
    bool flush();
    // The last flush, when the owner goes: nothing is stored after it. False when the library refused it.
    bool finish();
    bool isPending() const { return pending_; }

  private:
    std::function<bool()> store_;
    QTimer* timer_;
    bool pending_ = false;
};

// The plans' multi-line plain-text field: paper behind body text, a faint rounded outline.
// `edited` is the writer's typing only: text set by the program announces nothing.
class PlanTextEdit : public QPlainTextEdit {
    Q_OBJECT

  public:
    explicit PlanTextEdit(const QString& objectName, QWidget* parent = nullptr);
    // The text as stored: paragraph separators become line feeds.
    QString rawText() const;
    // Shows `text` without announcing an edit; nothing happens when it is already shown.
    void load(const QString& text);

  Q_SIGNALS:
    void edited();
    void focusLost();

  protected:
    void focusOutEvent(QFocusEvent* event) override;

  private:
    bool loading_ = false;
};

// The gold AI button of a step: its title with "sparkles", or a spinner and the busy text.
class PlanAIButton : public QPushButton {
    Q_OBJECT

  public:
    PlanAIButton(const QString& title, const QString& busyTitle, const QString& objectName,
                 QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

  private:
    QString title_, busyTitle_;
    BusyIndicator* spinner_;
    bool busy_ = false;
};

namespace SnowflakeParts {

// One line of a two-line list row.
struct RowLine {
    QString text;
    QFont font;
    Theme::Color color;
};
// A list row of the plans: the highlight, then two lines cut short at their end.
void paintTwoLineRow(QPainter* painter, const QStyleOptionViewItem& option, const RowLine& top,
                     const RowLine& bottom);
// Its size: each line as tall as the fonts that draw it.
QSize twoLineRowSize(const RowLine& top, const RowLine& bottom, int width);

// Draws the rows of a list as two lines each; a line cut short shows whole on hover.
class TwoLineRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    // The row's top and bottom lines; none where the index holds no record.
    virtual std::optional<std::pair<RowLine, RowLine>> lines(const QModelIndex& index) const = 0;
};

QLabel* title(const QString& text, QWidget* parent = nullptr);
// The help text: body in ink dust, wrapped to its full height.
QLabel* help(const QString& text, QWidget* parent = nullptr);
// The box quoting an earlier step: a gold caption over the text in italics (or `empty` when the
// text is empty), at most `maxLines` lines (0: all).
QWidget* quoteBox(const QString& caption, const QString& text, const QString& empty, int maxLines,
                  const QString& objectName, QWidget* parent = nullptr);
// The line under an AI button that names a failure ("Error: …"); hidden until set.
QLabel* errorLine(const QString& objectName, QWidget* parent = nullptr);
void showError(QLabel* line, const std::exception_ptr& error);
// Whether the failure only says a request ended without a usable answer (nothing to show).
bool isAbandoned(const std::exception_ptr& error);
// The rounded faint outline of the plans' lists and fields.
QString outlineStyle(const QString& widgetClass, const QString& background = QString());
// Asks `Delete "<name>"?` (Delete / Cancel, Cancel the default) without blocking; `confirm` runs
// on Delete.
void askToDelete(QWidget* parent, const QString& name, const QString& objectName,
                 std::function<void()> confirm);

}  // namespace SnowflakeParts

}  // namespace quillory
