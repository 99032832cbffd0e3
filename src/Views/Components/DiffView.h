#pragma once

#include <QWidget>

#include "Views/Components/LineDiff.h"

class QLabel;
class QListView;

namespace quillory {

class DiffRowModel;

// A list holding this property is read, not opened: its rows have nothing for Return to open.
inline constexpr const char* kReadOnlyList = "quilloryReadOnlyList";

// Two texts side by side, one row per line: the older text left, the newer right, removed lines
// tinted red and added ones green. Compared once per setTexts, not per paint. Under the rows a note
// says when the texts were longer than the lines compared.
class DiffView : public QWidget {
    Q_OBJECT

  public:
    explicit DiffView(QWidget* parent = nullptr);
    ~DiffView() override;

    void setTexts(const QString& oldText, const QString& newText);
    const QList<SideBySideRow>& rows() const;
    // The rows' list, a Tab stop, read only.
    QListView* rowsView() const;

    // One cell's text as the view sets it (a fixed-pitch face at 12).
    static QFont cellFont();
    // The height of a row whose cells are `cellWidth` wide.
    static int rowHeight(const SideBySideRow& row, int cellWidth);
    // The width the rows' scroll bar takes from them.
    int scrollBarWidth() const;

  private:
    DiffRowModel* model_;
    QListView* list_;
    QLabel* capNote_;
};

// The two captions above a DiffView, each over its column.
class DiffColumnHeader : public QWidget {
    Q_OBJECT

  public:
    DiffColumnHeader(const QString& leftTitle, const QString& rightTitle, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Room kept at the right for the scroll bar of the DiffView below, so the halves line up.
    void setTrailingInset(int inset);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int trailingInset_ = 0;
    QString leftTitle_;
    QString rightTitle_;
};

}  // namespace quillory
