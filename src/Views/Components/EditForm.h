#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QWidget>

#include "Views/Style/Theme.h"

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quillory {

class BusyIndicator;

// The parts every edit form is made of: titled cards of rows, each row a small caption above its
// field, thin dividers between rows. They hold no state; the form owns the fields.

// A titled card: the title in capitals above a parchment card (radius 10, sepia outline) whose
// children stack without spacing or margin of their own; a child narrower than the card is centred.
class EditFormSection : public QWidget {
    Q_OBJECT
  public:
    explicit EditFormSection(const QString& title, QWidget* parent = nullptr);
    QString title() const;
    // Adds a child (a row, a divider, any other view) at the bottom of the card; returns it.
    QWidget* add(QWidget* child);
    // Adds an `EditRow` captioned `label` around `field`; returns the row.
    QWidget* addRow(const QString& label, QWidget* field);
    void addDivider();

  private:
    QLabel* title_;
    QVBoxLayout* card_;
};

// A field with its caption above it (capitals, tracked 0.4), padded 12 left and right, 8 above and below.
class EditRow : public QWidget {
    Q_OBJECT
  public:
    EditRow(const QString& label, QWidget* field, QWidget* parent = nullptr);
    QString label() const;
    void setLabel(const QString& label);
    QWidget* field() const { return field_; }

  private:
    QLabel* label_;
    QWidget* field_;
};

// A one-pixel line across the whole card, sepia at 0.12; two in a row make a double line.
class EditDivider : public QWidget {
    Q_OBJECT
  public:
    explicit EditDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {1, 1}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// The caption font of edit rows: system 10, medium, capitals, tracked 0.4.
QFont editCaptionFont();

// The pictures row of an edit form: the caption "Images" with a small busy mark beside it (hidden
// until a picture is being added), above `stack`, where the form puts its pictures.
QWidget* editPicturesRow(QVBoxLayout*& stack, BusyIndicator*& busy);

// A multi-line field growing with its text between `minLines` and `maxLines` lines; Tab moves on.
class GrowingTextEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    GrowingTextEdit(const QString& text, const QString& placeholder, int minLines, int maxLines,
                    QWidget* parent = nullptr);

    // Between the field's edge and its letters.
    static constexpr int kTextInsetX = 6;
    static constexpr int kTextInsetY = 3;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fit();

    int minLines_, maxLines_;
};

// The fields of the edit forms, in the edit-field style, standing on the section's card.
// Makes `form` a record's edit page: paper behind it, `header`, a divider, then the error line (hidden,
// in `errorColor`), which it returns. The caller adds the form's body to `layout`.
QLabel* editPageFrame(QWidget* form, QWidget* header, Theme::Color errorColor, QVBoxLayout*& layout);
QLineEdit* editLineField(const QString& text, const QString& placeholder);
GrowingTextEdit* editTextField(const QString& text, const QString& placeholder, int minLines, int maxLines);
// No background of its own: the field stands on the card.
void seeThrough(QWidget* field);

}  // namespace quillory
