#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "Models/Manuscript.h"
#include "ViewModels/ContentViewModel.h"

class QAbstractButton;
class QScrollArea;
class QVBoxLayout;

namespace quillory {

class SidebarManuscriptRow;
class SidebarNavButton;

// The sidebar: the writer's books with "New Manuscript" and "Show all books", then the sections that
// choose what the other columns show; "Fantasy" and "Sci-Fi" only for a book of that genre.
class LiterarySidebarView : public QWidget {
    Q_OBJECT

  public:
    using MiddleSection = ContentViewModel::MiddleSection;

    explicit LiterarySidebarView(ContentViewModel& viewModel, QWidget* parent = nullptr);

    // The rows shown, top to bottom.
    const QList<SidebarManuscriptRow*>& manuscriptRows() const { return rows_; }
    // Every navigation item in its order, those of hidden sections included.
    QList<SidebarNavButton*> navButtons() const;
    // The "Fantasy" and "Sci-Fi" sections (title, items and the divider after them).
    QWidget* fantasySection() const { return fantasySection_; }
    QWidget* sciFiSection() const { return sciFiSection_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // Built anew in place of the sidebar the writer left (focus mode ending): once laid out, and as its
    // height changes, the list stands where the writer left it, `scrolled` down, until the writer
    // scrolls it or chooses another section.
    void returnTo(int scrolled);

    // The footer logo's side for a sidebar `height` tall: the full 128 when the window is tall, smaller
    // as it gets shorter, 0 (hidden) when the navigation needs all of it.
    static int logoSide(int height);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct NavItem;
    QWidget* navSection(const QString& title, const QList<NavItem>& items, bool dividerAfter);
    QList<Manuscript> filteredManuscripts() const;
    void refreshManuscripts();
    void refreshSections();
    void refreshNavigation();
    // Brings the selected section's item into view when it is out of view, by the least move that
    // leaves a whole row at the top; an item in view is never moved.
    void scrollToSelected();
    // The same for the row holding `item` (a row, or a control on one), wholly in view; moved there by
    // the keys (`withCurrentBook`), the list shows the current book's row with it where both fit.
    void bringIntoView(QWidget* item, bool withCurrentBook = false);
    SidebarManuscriptRow* currentBookRow() const;
    // Whether the selected section's item is wholly in the list's view as it is drawn now.
    // Whether the current section's item was whole in a viewport `grownBy` pixels shorter than now.
    bool selectedItemInView(int grownBy = 0) const;
    // An item chosen with the keys hands the keyboard on to the page it opened, once that is built.
    void keyboardIntoPage(SidebarNavButton* from);
    // A row was clicked or pressed: the book with its newest chapter and scene, shown in the chapters
    // section. A click leaves the list where it stands: the book stays under the pointer.
    void choose(SidebarManuscriptRow* row);
    // The rows and items are hovered as the pointer is over them now: the list moved under a pointer
    // that did not move, which brings no enter or leave.
    void followPointer();
    // Whether the pointer is over the list now.
    bool pointerOverList() const;
    // Notes the row, item or section the pointer is on, and where it is drawn.
    void noteUnderPointer();
    // Something laid out anew (a row's actions opening or closing above) moved what the pointer is on:
    // the list follows it, so it stays under the pointer.
    void keepUnderPointer();

    ContentViewModel* viewModel_;
    QScrollArea* scroll_ = nullptr;
    QWidget* logo_ = nullptr;
    QVBoxLayout* footerLayout_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    QList<SidebarManuscriptRow*> rows_;
    QAbstractButton* showAllBooks_ = nullptr;
    QWidget* fantasySection_ = nullptr;
    QWidget* sciFiSection_ = nullptr;
    QList<QPair<SidebarNavButton*, MiddleSection>> nav_;
    // Where the list stands after focus mode, until the writer scrolls it or chooses a section.
    std::optional<int> returnTo_;
    // A click chose: nothing the choice brings in this turn scrolls the list.
    bool holdStill_ = false;
    // The last known book and genre sections: the list brings the section's item into view when they
    // change, not when the same book is stored again.
    std::optional<qint64> shownBook_;
    QPair<bool, bool> shownGenres_;
    // What the pointer is on (a row, item or section of the list) and where it was drawn in the list's
    // view.
    QPointer<QWidget> anchor_;
    int anchorY_ = 0;
    bool anchoring_ = false;
    // Where the keyboard went when an item opened its page, and the item: Shift+Tab from there comes back
    // to the item.
    QPointer<QWidget> handedTo_;
    QPointer<SidebarNavButton> handedFrom_;
};

}  // namespace quillory
