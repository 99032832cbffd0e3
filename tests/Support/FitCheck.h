#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quillory::test {

// Walks the shown widgets under `root` and describes, one line each:
// - a label, button or line edit (its placeholder while empty) whose text does not fit its rectangle,
//   unless the text is cut short on purpose ("…") with the whole text in the tooltip; a wrapping label
//   with the property "breaksLongWords" breaks a word wider than its line and needs only the height,
//   yet is described when its line is narrower than an ordinary word (20 characters at most); a plain
//   wrapping label holding a longer word (a writer's or an AI's) is described wherever it stands, as it
//   never breaks the word;
// - a combo box whose chosen item does not fit its field, unless the box cuts it short itself with the
//   whole item in the tooltip (property "elidesChoice");
// - a widget cut off by an ancestor that offers no visible scroll bar to reach the rest;
// - a page (a resizable scroll area's content) wider than its column, unless it scrolls across on
//   purpose (property "scrollsAcross");
// - two controls or texts drawn over each other;
// - the field that has the keyboard lying outside the visible part of its scroll area.
// - a text the paint engine is asked to draw (`root` is drawn once more into a recording device) that
//   was cut short with "…" and whose whole, asked for with a tooltip event where it is drawn, is not
//   shown; or that was cut short though its whole fits the room it was drawn in: up to the next thing
//   drawn on its line or the edge of its cell, label or a box drawn around it alone, or, on a canvas
//   (a graph's node over a ground and rings shared by many), the width it was cut to.
// - a text painted in a row of a list or on a card of a grid that stands past its row or card, or on
//   another of its lines;
// - a painted text (a hover card's among them) that a widget stacked above it draws over, but for a
//   layer the pointer passes through, a picture shown over the whole window, and a canvas's or a
//   scrolled list's content, which panning or scrolling brings out from under what is pinned over it.
// A cut-off widget is reported once, not with every child inside it.
QStringList fitProblems(QWidget* root);
// The same without the painted texts, and the painted texts alone.
QStringList fitProblemsBesidesPaintedText(QWidget* root);
QStringList paintedTextProblems(QWidget* root);

// The painted texts the checks above read, over every check made in this process: how many, how many
// of them cut short with a whole known (from the elision or from an item view's model), and how many
// end in "…" with no whole known (a status, "Saving…").
struct PaintedTally {
    int read = 0;
    int elided = 0;
    int unknownWhole = 0;
    qint64 nanoseconds = 0;  // spent drawing again and reading them
};
PaintedTally& paintedTally();

}  // namespace quillory::test
