#pragma once

#include <QString>
#include <QWidget>

#include "Views/Style/Theme.h"

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace quillory {

// The title font of dossier sections and edit-form sections: the card section header, shown in
// capitals (the stored title keeps its case), tracked 0.5.
QFont sectionTitleFont();

// A titled section of a read-only page: the title in capitals above the content, 8 apart. No
// padding, background or border of its own; the page spaces its sections.
class DossierSection : public QWidget {
    Q_OBJECT
  public:
    DossierSection(const QString& title, QWidget* content, QWidget* parent = nullptr);
    QString title() const;
    QWidget* content() const { return content_; }

  private:
    QLabel* title_;
    QWidget* content_;
};

// A one-line fact with a gold symbol before it (age, occupation).
class InfoBadge : public QWidget {
    Q_OBJECT
  public:
    InfoBadge(const QString& icon, const QString& text, QWidget* parent = nullptr);
    QString text() const;
    const QString& icon() const { return icon_; }

  private:
    QString icon_;
    QLabel* text_;
};

// A card tinted with its accent: symbol and capitalised title above a wrapping paragraph. It takes
// the whole width offered, so cards side by side share a row equally.
class InfoCard : public QWidget {
    Q_OBJECT
  public:
    InfoCard(const QString& title, const QString& icon, const QString& content, Theme::Color color,
             QWidget* parent = nullptr);
    QString title() const;
    QString content() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Theme::Color color_;
    QLabel* title_;
    QLabel* content_;
};

// A wrapping plain-text paragraph in `font` and `color` with extra line spacing, as the pages show
// their texts (never rich text). A word wider than a line breaks where the line ends, and what the
// writer selects and copies is the text as given.
QLabel* paragraphLabel(const QString& text, const QFont& font, Theme::Color color, double opacity,
                       QWidget* parent);
// The same paragraph in the font and colour its owner gives it.
QLabel* wrappingLabel(const QString& text, QWidget* parent);
// Lets a paragraphLabel's font shrink, down to `smallest` of its size, where a line is narrower than
// one of its ordinary words (a title in a large font in a narrow column).
void setShrinksToWords(QLabel* paragraph, double smallest);
// Puts `spacing` pixels between the lines of a paragraphLabel.
void setParagraphLineSpacing(QLabel* paragraph, int spacing);

// The header bar of a record page or form: a row on `fill` at `opacity` (paper at 0.97 unless a page
// has a ground of its own), 24 from the sides, 12 from top and bottom. `row` receives its layout.
QWidget* pageHeaderBar(QHBoxLayout*& row, QWidget* parent, Theme::Color fill = Theme::Colors::paper,
                       double opacity = 0.97);
// The plain way back of a header: a chevron and `text`, both sepia.
QPushButton* backButton(const QString& text, QWidget* parent);
// The header of a record page: `back` (a chevron and `backText`) and `edit` ("Edit" with a pencil,
// gold); the caller connects them.
QWidget* recordPageHeader(const QString& backText, QPushButton*& back, QPushButton*& edit, QWidget* parent);
// The header of an edit form: `cancel` ("Cancel" back), the title in the middle, `save` ("Save",
// Ctrl+Return in its tooltip) on the right; the caller connects them.
QWidget* editFormHeader(const QString& title, QPushButton*& cancel, QPushButton*& save, QWidget* parent);

// A line across a page in sepia at `opacity`.
class PageDivider : public QWidget {
    Q_OBJECT
  public:
    PageDivider(double opacity, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double opacity_;
};

// The scrolling paper page of a record (a dossier): `header` and a divider at its top, then what the
// caller adds to `layout`. The page is `parent`'s child; its contents keep the scroll position.
struct DossierPage {
    QWidget* page;
    QScrollArea* scroll;
    QVBoxLayout* layout;
};
DossierPage dossierPage(QWidget* header, QWidget* parent);

}  // namespace quillory
