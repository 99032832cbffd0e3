#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/MessageBar.h"

class QPushButton;
class QVBoxLayout;

// Parts shared by the plot-thread sheets.
namespace quillory {

// The sheet's bold, centred title.
QLabel* sheetTitle(const QString& text, QWidget* parent);
// A red, wrapped, plain-text line for a failure; hidden until given a text.
QLabel* errorLabel(QWidget* parent);
// "Cancel" on Escape, a spacer, the default button on Return; returns the default button.
QPushButton* buttonRow(QDialog* sheet, QVBoxLayout* column, const QString& confirm, const QString& name);

// Runs the store with the sheet owning its failure: closes on success, else shows the error and
// keeps what was typed.
template <class Store>
void storeInSheet(QDialog* sheet, ContentViewModel& viewModel, QLabel* error, Store store) {
    bool stored = false;
    {
        MessageBar::Scope scope;
        stored = store();
    }
    if (stored) {
        sheet->accept();
        return;
    }
    error->setText(errorText(viewModel.error()));
    error->setVisible(!error->text().isEmpty());
}

}  // namespace quillory
