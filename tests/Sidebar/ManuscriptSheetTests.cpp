/*
 * Opens the manuscript sheet either empty, to create a book, or on a stored one, to edit it, then
 * works its fields and checks what was kept. Each `open` replaces the sheet before it, so widgets
 * fetched through `field` are good only until the next call. Outcomes are read from the dialog's
 * result, from the row fetched back from the database and from the view model, which must agree
 * after a store and stay unchanged after a cancel or a refused write.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "Views/Shell/ManuscriptEditSheet.h"
#include "Workspace/WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

class Sheet : public Workspace {
  protected:
    ManuscriptEditSheet& open(std::optional<Manuscript> manuscript) {
        // The new sheet is built before the assignment deletes the old one, so for a moment both
        // exist on the same view model.
        sheet = std::make_unique<ManuscriptEditSheet>(vm, std::move(manuscript));
        sheet->show();
        drainEvents();
        return *sheet;
    }
    template <class W>
    W* field(const char* name) {
        auto* found = sheet->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QPushButton* confirm() { return field<QPushButton>("confirm"); }
    // Replaces the field's text by typing.
    void type(QLineEdit* edit, const QString& text) {
        // Key events pass through the field's input handling, which setText goes around; the
        // number cases depend on that. With an empty `text` only the Backspace is sent, leaving
        // the field blank.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    std::unique_ptr<ManuscriptEditSheet> sheet;
};

}  // namespace

TEST_F(Sheet, CreateAtOnceStoresTheDefaultsAndSelectsTheBook) {
    open(std::nullopt);
    EXPECT_EQ(field<QLabel>("heading")->text(), "New Manuscript");
    EXPECT_EQ(confirm()->text(), "Create");
    EXPECT_EQ(sheet->size(), QSize(500, 550));
    // Return in the untouched title field confirms the sheet, so all the values checked below are
    // its defaults.
    QTest::keyClick(field<QLineEdit>("title"), Qt::Key_Return);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);

    ASSERT_EQ(vm.manuscripts().size(), 1);
    const Manuscript stored = *db.fetchManuscript(*vm.manuscripts().first().id);
    EXPECT_EQ(stored.title, "New Manuscript");
    EXPECT_EQ(stored.description, "");
    EXPECT_EQ(stored.genre, "General Fiction");
    EXPECT_EQ(stored.status, ManuscriptStatus::planning);
    EXPECT_EQ(stored.targetWordCount, 80000);
    EXPECT_EQ(stored.structureTemplate, StructureTemplate::threeAct);
    EXPECT_EQ(stored.currentWordCount, 0);
    EXPECT_EQ(vm.selectedManuscript(), stored);
}

TEST_F(Sheet, WhatIsTypedIsWhatIsStored) {
    Manuscript cozy = manuscript("Old");
    // A genre that is not among the offered ones: the sheet must add it to its list for as long as
    // the book has it.
    cozy.genre = "Cozy";
    cozy.targetWordCount = 1234;
    cozy = db.saveManuscript(cozy);
    vm.loadInitialDataNow();

    struct Case {
        QString title;
        QString target;  // typed into the field; the last whole number typed counts
        qint64 stored;
    };
    // The order matters, since each case opens the row the one before it stored. "12x" leaves 12,
    // the last whole number on the way. The empty case then opens with 12, has no number typed and
    // keeps 12.
    const Case cases[] = {{"  X \n", "-5", -5},
                          {"Y", "0", 0},
                          {"Z", QLocale().toString(qint64(54321)), 54321},
                          {"V", "12x", 12},
                          {"W", "", 12}};
    for (const Case& c : cases) {
        open(*db.fetchManuscript(*cozy.id));
        EXPECT_EQ(field<QComboBox>("genre")->currentText(), "Cozy");
        // The twelve offered genres and the stored "Cozy".
        EXPECT_EQ(field<QComboBox>("genre")->count(), 13);
        field<QLineEdit>("title")->setText(c.title);
        field<QPlainTextEdit>("description")->setPlainText("\nD\n");
        type(field<QLineEdit>("targetWordCount"), c.target);
        field<QComboBox>("status")->setCurrentIndex(1);
        QTest::mouseClick(confirm(), Qt::LeftButton);
        EXPECT_EQ(sheet->result(), QDialog::Accepted) << c.title.toStdString();
        const Manuscript stored = *db.fetchManuscript(*cozy.id);
        // The title is trimmed, so "  X \n" is stored as "X", while the description keeps its line
        // breaks.
        EXPECT_EQ(stored.title, c.title.trimmed());
        EXPECT_EQ(stored.description, "\nD\n");
        EXPECT_EQ(stored.targetWordCount, c.stored) << c.target.toStdString();
        EXPECT_EQ(stored.genre, "Cozy");
        EXPECT_EQ(stored.status, ManuscriptStatus::drafting);
        EXPECT_EQ(vm.selectedManuscript(), stored);
    }

    // Picking an offered genre drops the stored one from the list.
    open(*db.fetchManuscript(*cozy.id));
    field<QComboBox>("genre")->setCurrentText("Horror");
    EXPECT_EQ(field<QComboBox>("genre")->count(), 12);
    QTest::mouseClick(confirm(), Qt::LeftButton);
    EXPECT_EQ(db.fetchManuscript(*cozy.id)->genre, "Horror");
}

TEST_F(Sheet, ConfirmNeedsATitleAndCancelStoresNothing) {
    const Manuscript m = manuscript("Kept");
    vm.loadInitialDataNow();
    open(m);
    EXPECT_EQ(confirm()->text(), "Save");
    for (const auto& [text, enabled] : {std::pair{"", false}, {"   ", false}, {"\n", false}, {" a ", true}}) {
        field<QLineEdit>("title")->setText(text);
        EXPECT_EQ(confirm()->isEnabled(), enabled) << text;
    }
    field<QLineEdit>("title")->setText(" ");
    // Return must obey the same rule as the disabled button, or a blank title could be stored from
    // the keyboard.
    QTest::keyClick(field<QLineEdit>("title"), Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());

    // The title is valid again, so it is Escape alone that keeps the change from being stored.
    field<QLineEdit>("title")->setText("Changed");
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(*db.fetchManuscript(*m.id), m);
    EXPECT_EQ(vm.manuscripts(), QList<Manuscript>{m});
}

TEST_F(Sheet, AFailedStoreKeepsTheSheetOpenWithTheReason) {
    const Manuscript m = manuscript("Guarded");
    vm.loadInitialDataNow();
    // Comes after the book is saved and loaded, because from here on writes to the table fail.
    refuseWrites("manuscripts");
    // Without a manuscript the sheet tries to add a row, with one to change it; both failures must
    // keep it open.
    for (const std::optional<Manuscript>& mode : {std::optional<Manuscript>(), std::optional(m)}) {
        open(mode);
        QTest::mouseClick(confirm(), Qt::LeftButton);
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_NE(sheet->result(), QDialog::Accepted);
        EXPECT_TRUE(field<QLabel>("errorText")->isVisible());
        EXPECT_TRUE(field<QLabel>("errorText")->text().contains("refused"));
    }
    EXPECT_EQ(*db.fetchManuscript(*m.id), m);
}

TEST_F(Sheet, AnAutosaveWhileOpenKeepsItsNewTotal) {
    const Manuscript m = manuscript("Growing");
    const Scene s = scene(chapter(m, 1), 1);
    vm.loadInitialDataNow();
    // The sheet gets its copy of the book while the total is still 0.
    open(*vm.selectedManuscript());
    ASSERT_TRUE(vm.saveSceneContent(*s.id, "four words written here"));
    drainEvents();
    field<QLineEdit>("title")->setText("Grown");
    QTest::mouseClick(confirm(), Qt::LeftButton);
    const Manuscript stored = *db.fetchManuscript(*m.id);
    EXPECT_EQ(stored.title, "Grown");
    // The scene's four words were counted after the sheet opened. Writing back the sheet's whole
    // copy would reset the total to 0, so the store must take only the edited fields from it.
    EXPECT_EQ(stored.currentWordCount, 4);
}
