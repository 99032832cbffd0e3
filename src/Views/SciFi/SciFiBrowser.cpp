/*
 * Holds what the science-fiction screens share: a browser frame around a RecordBrowser, and a
 * detail page around a RecordPage. The browser part only builds the frame and forwards to it;
 * bind, called by the derived constructor, fills in the filter and the page. A derived detail page
 * makes its parts with the static builders and passes them to setParts. "Back" goes out through
 * the callback given at construction, while "Edit" is answered here with a placeholder sheet.
 */
#include "Views/SciFi/SciFiBrowser.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Views/Components/CardGrid.h"
#include "Views/Components/Decor.h"
#include "Views/Components/RecordPage.h"
#include "Views/Components/SplitPanes.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

// --- Browser ---

SciFiBrowser::SciFiBrowser(WorldArea& viewModel, const RecordBrowser::Texts& texts, const QStringList& orders,
                           int sortWidth, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new RecordBrowser(texts, this);
    // The control has to exist before the derived constructor calls bind, which listens for its
    // changes.
    browser_->addSortControl(orders, sortWidth);
    layout->addWidget(browser_);
}

CardGrid* SciFiBrowser::grid() const {
    return browser_->grid();
}

Decor::SegmentedControl* SciFiBrowser::sortControl() const {
    return browser_->sortControl();
}

QWidget* SciFiBrowser::page() const {
    return browser_->page();
}

// --- Page ---

SciFiDetailView::SciFiDetailView(const QString& objectName, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    page_ = new RecordPage(this);
    page_->addBackButton(QStringLiteral("Back"));
    layout->addWidget(page_);
    // The callback is moved into the connection, which ends with this widget. The test is needed
    // because calling an empty std::function throws.
    connect(page_, &RecordPage::backRequested, this, [onClose = std::move(onClose)] {
        if (onClose) onClose();
    });
    connect(page_, &RecordPage::editRequested, this, &SciFiDetailView::openEditor);
}

// Both tests count: a closed sheet is deleted a little later, so for a moment the pointer is still
// set though the sheet is hidden.
bool SciFiDetailView::isEditing() const {
    return editSheet_ && editSheet_->isVisible();
}

// A repeated request returns the sheet that already exists, so sheets never stack up.
QDialog* SciFiDetailView::openEditor() {
    if (editSheet_) return editSheet_;
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("editComingSoon"));
    sheet->setWindowTitle(QStringLiteral("Edit"));
    sheet->setWindowModality(Qt::WindowModal);
    // Deletion on closing empties the QPointer, which is what lets the next "Edit" build a fresh
    // sheet.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(360, 160);
    fillWith(sheet, Theme::Colors::paper);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(40, 32, 40, 32);
    QLabel* text = tintedLabel(QStringLiteral("Edit view coming soon"), Theme::TextStyles::body(),
                               Theme::SystemColors::primary, sheet);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    editSheet_ = sheet;
    // Unlike exec(), open() returns at once, so the caller gets the sheet while it is still
    // showing.
    sheet->open();
    return sheet;
}

void SciFiDetailView::setParts(const QList<QWidget*>& parts) {
    page_->setParts(parts);
}

// The block is made without a parent and takes over the given lines, which must not be null. An
// empty list leaves the name alone.
QWidget* SciFiDetailView::titleBlock(const QString& name, const QList<QWidget*>& lines) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* title = pageText(name, Theme::TextStyles::title(), Theme::SystemColors::primary, block);
    title->setObjectName(QStringLiteral("recordName"));
    column->addWidget(title);
    for (QWidget* line : lines) {
        line->setParent(block);
        column->addWidget(line);
    }
    return block;
}

// Has no parent yet; titleBlock adopts the line.
QWidget* SciFiDetailView::secondaryLine(const QString& text) {
    return pageText(text, Theme::TextStyles::subheadline(), Theme::SystemColors::secondary);
}

// The pair {"Gravity:", "1.0g"} becomes one line with the label at the left and the value at the
// right edge. No pairs give an empty widget, not null.
QWidget* SciFiDetailView::valueRows(const QList<QPair<QString, QString>>& rows) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const auto& [label, value] : rows) {
        auto* line = new QHBoxLayout;
        line->addWidget(tintedLabel(label, Theme::TextStyles::body(), Theme::SystemColors::secondary, box), 0,
                        Qt::AlignTop);
        line->addStretch();
        QLabel* shown = pageText(value, Theme::TextStyles::body(), Theme::SystemColors::primary, box);
        shown->setObjectName(QStringLiteral("rowValue"));
        shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // The label has stretch 0 and the value 1, so spare width goes to the value, whose
        // alignment pushes its text to the right.
        line->addWidget(shown, 1);
        column->addLayout(line);
    }
    return box;
}

QWidget* SciFiDetailView::bulletRows(const QStringList& entries) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const QString& entry : entries) {
        auto* line = new QHBoxLayout;
        // Aligned to the top, so the bullet stays beside the first line of an entry that takes
        // several.
        line->addWidget(
            tintedLabel(QStringLiteral("•"), Theme::TextStyles::body(), Theme::SystemColors::secondary, box),
            0, Qt::AlignTop);
        QLabel* text = pageText(entry, Theme::TextStyles::body(), Theme::SystemColors::primary, box);
        text->setObjectName(QStringLiteral("bulletText"));
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    return box;
}

}  // namespace quillory

#include "moc_SciFiBrowser.cpp"
