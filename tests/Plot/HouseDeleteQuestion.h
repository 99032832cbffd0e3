#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace quillory::test {

// Every delete question reads alike: the record's name in straight quotes as title and text, "This
// cannot be undone." under it, "Delete" and "Cancel", Cancel the default and Escape's answer.
inline void expectHouseDeleteQuestion(const QMessageBox* question, const QString& name) {
    ASSERT_TRUE(question);
    const QString ask = QStringLiteral("Delete \"%1\"?").arg(name);
    EXPECT_EQ(question->windowTitle(), ask);
    EXPECT_EQ(question->text(), ask);
    EXPECT_EQ(question->textFormat(), Qt::PlainText);
    EXPECT_EQ(question->informativeText(), "This cannot be undone.");
    EXPECT_TRUE(question->findChild<QPushButton*>(QStringLiteral("delete")));
    ASSERT_TRUE(question->defaultButton());
    EXPECT_EQ(question->defaultButton()->objectName(), "cancel");
    ASSERT_TRUE(question->escapeButton());
    EXPECT_EQ(question->escapeButton()->objectName(), "cancel");
}

}  // namespace quillory::test
