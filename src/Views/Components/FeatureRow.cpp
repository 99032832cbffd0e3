/*
 * Sets a symbol and a wrapping text side by side, both centred vertically, the text taking the
 * width the symbol leaves.
 */
#include "Views/Components/FeatureRow.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Views/Components/Decor.h"
#include "Views/Style/Theme.h"

namespace quillory {

FeatureRow::FeatureRow(const QString& icon, const QString& text, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QFont headline = Theme::TextStyles::headline();
    auto* symbol = new Decor::SymbolView(icon, Theme::SystemColors::blue, headline.pixelSize() + 3);
    // The same width for every symbol, so the texts of rows stacked in a list start at the same x.
    symbol->setFixedWidth(24);
    row->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* label = new QLabel(text);
    label->setFont(Theme::TextStyles::subheadline());
    label->setWordWrap(true);
    row->addWidget(label, 1, Qt::AlignVCenter);
}

}  // namespace quillory

#include "moc_FeatureRow.cpp"
