#pragma once

#include <QFuture>
#include <QString>
#include <functional>

#include "Platform/QuilloryError.h"
#include "ViewModels/ErrorText.h"
#include "Views/Style/Theme.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;

// Pieces shared by the tools of the AI side panel and the brainstorming window.
namespace quillory {
class AIArea;
}

namespace quillory::AIToolParts {

// A horizontal line of `color` at `opacity`, drawn when painted.
QWidget* line(Theme::Color color, double opacity);

// A frameless area scrolling `content` up and down only, named `objectName`.
QScrollArea* verticalScroll(const QString& objectName, QWidget* content);

// A tool's title row: the symbol, the title, and at the trailing edge a close button named
// `closeName` that runs `close`. `background` is painted behind it.
QWidget* header(const QString& symbol, Theme::Color symbolColor, const QString& title,
                Theme::Color background, const QString& closeName, std::function<void()> close);

// The title row above a reply: the symbol in slate and the title, then room; the caller adds the
// row's action at the trailing edge.
QHBoxLayout* resultHeader(const QString& symbol, const QString& title);

// A button of the given look, named for tests and screen readers.
QPushButton* prominentButton(const QString& text, const QString& objectName, Theme::Color tint);
QPushButton* borderedButton(const QString& text, const QString& objectName, Theme::Color tint);

// A multi-line plain-text field on the paper colour with a faint sepia outline.
QPlainTextEdit* textEditor(const QString& objectName, const QString& accessibleName, int minimumHeight);

// A wrapped plain-text label for a failure ("Error: " and its cause), hidden while empty.
QLabel* errorLabel(const QString& objectName);
void showError(QLabel* label, const QString& text);

// Appends the text after a blank line to the selected scene and stores it. Returns "Error: " and the
// reason when it was not stored, an empty text when it was; nothing happens without a selected scene
// (`stored` tells which).
QString appendToSelectedScene(AIArea& viewModel, const QString& text, bool* stored);

// "Error: " and the failure's own words, for a future that settled with an error.
template <class T>
QString failureOf(QFuture<T>& settled) {
    try {
        settled.waitForFinished();
        return {};
    } catch (const std::exception&) {
        // The one mapping: a refused write in words, never SQLite's own.
        return QStringLiteral("Error: ") + errorText(std::current_exception());
    } catch (...) {
        return QStringLiteral("Error: The request failed.");
    }
}

}  // namespace quillory::AIToolParts
