/*
 * Checks a word counter that is kept between edits against a full count of the text. One document
 * and one counter go through a chain of edits, and after each edit the two results must agree, so
 * a paragraph count left stale by any step shows up. The steps build on each other: each starts
 * from the text and often the cursor position that the previous one left.
 */
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <functional>

#include "Models/WordCount.h"
#include "Platform/SceneText.h"
#include "Views/Editor/ParagraphWordCounts.h"

using namespace quillory;

namespace {

// One document edited step by step: after every step the kept counts give what counting the whole
// text again gives.
TEST(ParagraphWordCounts, EveryEditCountsAsTheWholeTextDoes) {
    QTextDocument document;
    // Must outlive all steps; a new counter for each step would have nothing kept that could go
    // stale.
    ParagraphWordCounts counts;
    QTextCursor cursor(&document);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"empty", [] {}},
        {"three paragraphs",
         [&] { cursor.insertText(QStringLiteral("One two three\nfour—five\n six  seven ")); }},
        {"a letter typed inside a word",
         [&] {
             cursor.setPosition(2);
             // Turns "One" into "Onxe" and leaves the cursor behind the x, which is where the next
             // step's space makes "Onx e".
             cursor.insertText(QStringLiteral("x"));
         }},
        {"a space splits a word", [&] { cursor.insertText(QStringLiteral(" ")); }},
        {"the same paragraph twice",
         [&] {
             cursor.movePosition(QTextCursor::End);
             cursor.insertText(QStringLiteral("\nOne two three\nOne two three"));
         }},
        {"a paragraph break joined",
         [&] {
             cursor.setPosition(document.findBlockByNumber(1).position());
             // Deletes the break in front of the second paragraph, so two paragraphs become one.
             cursor.deletePreviousChar();
         }},
        {"a line break and a no-break space",
         [&] { cursor.insertText(QString(QChar::LineSeparator) + u"a" + QChar(0xA0) + u"b"); }},
        {"emoji and accents", [&] { cursor.insertText(QStringLiteral(" 👩‍👩‍👧 café ")); }},
        {"a table",
         [&] {
             cursor.movePosition(QTextCursor::End);
             // Two of the four cells stay empty.
             QTextTable* table = cursor.insertTable(2, 2);
             table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("cell words"));
             table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("more"));
         }},
        {"a paragraph removed",
         [&] {
             QTextCursor block(document.findBlockByNumber(0));
             block.select(QTextCursor::BlockUnderCursor);
             block.removeSelectedText();
         }},
        {"everything removed", [&] { document.clear(); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step();
        EXPECT_EQ(counts.count(document), wordCount(SceneText::documentText(document)));
    }
}

}  // namespace
