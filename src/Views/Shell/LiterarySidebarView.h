#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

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
    // height changes, the current book's row stays in view rather than the section's item.
    void keepCurrentBookInView();

    // The footer logo's side for a sidebar `height` tall: the full 128 when the window is tall, smaller
    // as it gets shorter, 0 (hidden) when the navigation needs all of it.
    static int logoSide(int height);

  protected:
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
    // An item chosen with the keys hands the keyboard on to the page it opened, once that is built.
    void keyboardIntoPage(SidebarNavButton* from);
    // A row was clicked: the book with its newest chapter and scene, shown in the chapters section.
    void choose(const Manuscript& manuscript);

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
    bool keepCurrentBook_ = false;
    // Where the keyboard went when an item opened its page, and the item: Shift+Tab from there comes back
    // to the item.
    QPointer<QWidget> handedTo_;
    QPointer<SidebarNavButton> handedFrom_;
};

}  // namespace quillory
