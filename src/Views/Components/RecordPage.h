#pragma once

#include <QList>
#include <QScrollArea>
#include <optional>

#include "Views/Style/Theme.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillory {

// The read-only page of one world-building record: "Edit" at the top right above the record's parts,
// in a scrolling column (inset 16, parts 20 apart). The owner replaces the parts when the record
// changes; the scroll position stays.
class RecordPage : public QScrollArea {
    Q_OBJECT
  public:
    explicit RecordPage(QWidget* parent = nullptr);

    QPushButton* editButton() const { return edit_; }
    // A way back at the top left (a chevron and `text`), announced by `backRequested`.
    QPushButton* addBackButton(const QString& text);
    // Replaces the parts under the Edit row.
    void setParts(const QList<QWidget*>& parts);

  Q_SIGNALS:
    void editRequested();
    void backRequested();

  private:
    QHBoxLayout* top_;
    QPushButton* edit_;
    QVBoxLayout* column_;
    QList<QWidget*> parts_;
};

// A titled box of a page: the title above a rounded box around the content.
class PageBox : public QWidget {
    Q_OBJECT
  public:
    PageBox(const QString& title, QWidget* content, QWidget* parent = nullptr);
    // The box of one text, shown as plain text.
    PageBox(const QString& title, const QString& text, QWidget* parent = nullptr);
    QString title() const;
    QWidget* content() const { return content_; }

  private:
    QLabel* title_;
    QWidget* content_;
};

// A page's wrapping text in `font` and `color`: its height follows its width, and a run too long for a
// line breaks where it must instead of widening the page.
QLabel* pageText(const QString& text, const QFont& font, Theme::Color color, QWidget* parent = nullptr);

// A symbol before a wrapping text in `font` and `color` (a page's domain or alignment label).
QWidget* symbolLabel(const QString& symbol, const QString& text, const QFont& font, Theme::Color color,
                     QWidget* parent = nullptr);

// The top of a record page: the kind's symbol, if it has one, before the name and the line under it
// (a species, a title), then the symbol labels when there are any, wrapping into rows. Without a symbol the
// name stands alone and its line is smaller.
struct RecordHeading {
    struct Label {
        QString symbol;
        QString text;
    };
    QString symbol;
    Theme::Color symbolColor = Theme::SystemColors::secondary;
    QString name;
    std::optional<QString> line;
    QString lineName;
    QList<Label> labels;
};
QWidget* recordHeading(const RecordHeading& heading);

// The box of one text, none when the text is empty.
PageBox* filledBox(const QString& title, const QString& text);
// One row per entry, each a wrapping text (named `objectName`) after the symbol; equal and empty
// entries get their rows too.
QWidget* symbolRows(const QStringList& entries, const QString& symbol, Theme::Color color, int symbolSize,
                    const QString& objectName);

}  // namespace quillory
