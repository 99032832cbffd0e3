#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>

#include "Support/InkedRows.h"
#include "Views/Style/Appearance.h"
#include "Views/Style/Theme.h"

using namespace quillory;
using namespace quillory::test;

namespace {

// A desktop that says nothing of its appearance.
class SilentDesktop : public SystemAppearance {
  public:
    std::optional<ColorScheme> colorScheme() override { return std::nullopt; }
};

}  // namespace

// A one-line field clips its text to its contents: in the application's style it is tall enough
// for the scripts the application has fonts for, so a Thai tone mark or a Devanagari dot above the
// letters is drawn whole, as with room all round.
TEST(LineFieldScripts, AFieldsContentsHoldTheInkOfTallScripts) {
    Appearance appearance{std::make_unique<SilentDesktop>()};
    for (const QString& text : {QStringLiteral("ตลาดน้ำ"), QStringLiteral("अंगूठी"), QStringLiteral("ปู่ฎีฐู")}) {
        SCOPED_TRACE(text.toStdString());
        QLineEdit field;
        field.setFont(Theme::systemFont(13));
        field.setText(text);
        field.resize(240, field.sizeHint().height());
        const QImage picture = field.grab().toImage();
        const QRect contents = lineFieldContents(&field);
        const QColor ground = picture.pixelColor(contents.right() - 2, contents.center().y());

        EXPECT_GE(inkedRows(picture, contents, ground), freeInkRows(text, field.font()))
            << "a field " << field.height() << " high";
    }
}

// A field under a style sheet (its own, or one of a window around it) is sized and drawn by the sheet's
// style: it keeps the same room, and draws a Thai tone mark or a Devanagari top stroke whole.
TEST(LineFieldScripts, AStyleSheetedFieldDrawsTallScriptsWhole) {
    Appearance appearance{std::make_unique<SilentDesktop>()};
    const struct {
        const char* kind;
        std::function<void(QWidget& page, QLineEdit& field)> dress;
    } kinds[] = {
        {"a sheet's field under the window's style sheet",
         [](QWidget& page, QLineEdit&) {
             page.setStyleSheet(QStringLiteral("QPushButton { padding: 4px 8px; }"));
         }},
        {"a search field that lets its box show through",
         [](QWidget&, QLineEdit& field) {
             field.setFrame(false);
             field.setFont(Theme::systemFont(13));
             field.setStyleSheet(QStringLiteral("background: transparent;"));
         }},
        {"a field with an edge of its own",
         [](QWidget&, QLineEdit& field) {
             field.setStyleSheet(QStringLiteral(
                 "QLineEdit { border: 1px solid gray; border-radius: 6px; padding: 2px 6px; }"));
         }},
    };
    for (const auto& kind : kinds)
        for (const QString& text : {QStringLiteral("ตลาดน้ำ"), QStringLiteral("अंगूठी")}) {
            SCOPED_TRACE(std::string(kind.kind) + " " + text.toStdString());
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* field = new QLineEdit(text);
            column->addWidget(field);
            column->addStretch(1);
            kind.dress(page, *field);
            page.resize(300, 200);
            page.show();
            QApplication::processEvents();
            const QImage picture = field->grab().toImage();
            const QRect contents = lineFieldContents(field);
            const QColor ground = picture.pixelColor(contents.right() - 2, contents.center().y());

            EXPECT_GE(inkedRows(picture, contents, ground), freeInkRows(text, field->font()))
                << "a field " << field->height() << " high, its contents " << contents.top() << "–"
                << contents.bottom();
        }
}

// A line field raises a taller script's text above centre (its baseline follows the font's own ascent):
// across the letters themselves, the ink rows inside the field's contents are as many as the text has
// drawn freely, in a plain field and under a style sheet, so no tone mark or top stroke is clipped.
TEST(LineFieldScripts, TheLettersThemselvesAreWholeInsideTheContents) {
    Appearance appearance{std::make_unique<SilentDesktop>()};
    for (const bool styled : {false, true})
        for (const QString& text : {QStringLiteral("ตลาดน้ำ"), QStringLiteral("अंगूठी")}) {
            SCOPED_TRACE((styled ? "styled " : "plain ") + text.toStdString());
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* field = new QLineEdit(text);
            field->setFont(Theme::systemFont(13));
            if (styled)
                field->setStyleSheet(QStringLiteral(
                    "QLineEdit { border: 1px solid gray; border-radius: 6px; padding: 2px 6px; }"));
            column->addWidget(field);
            column->addStretch(1);
            page.resize(300, 200);
            page.show();
            QApplication::processEvents();
            const QImage picture = field->grab().toImage();
            QRect contents = lineFieldContents(field);
            const QColor ground = picture.pixelColor(contents.right() - 2, contents.center().y());
            // Only the columns the letters stand in: an edge's rounded corners stay out of the count.
            const int width = field->fontMetrics().horizontalAdvance(text);
            const QRect letters(contents.left() + 8, contents.top(), std::max(1, width - 12),
                                contents.height());

            EXPECT_GE(inkedRows(picture, letters, ground), freeInkRows(text, field->font()))
                << "a field " << field->height() << " high, its contents " << contents.top() << "–"
                << contents.bottom();
        }
}

// A line field keeps its text on one baseline whatever the script: a Thai name is not lifted to the
// field's top edge (Qt centres the text's ink box, which a Thai font makes tall), in a plain field and
// in a sheet's field with its text chosen.
TEST(LineFieldScripts, TallScriptTextKeepsTheLatinBaseline) {
    Appearance appearance{std::make_unique<SilentDesktop>()};
    // The lowest ink row of the leading "H", which stands on the baseline.
    const auto baseline = [](const QString& text, bool chosen) {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* field = new QLineEdit;
        column->addWidget(field);
        column->addStretch(1);
        page.resize(300, 200);
        page.show();
        field->setText(text);
        if (chosen) {
            field->setFocus();
            field->selectAll();
        }
        QApplication::processEvents();
        const QImage picture = field->grab().toImage();
        const int left = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
        const int width = field->fontMetrics().horizontalAdvance(u'H') - 2;
        int lowest = -1;
        for (int y = 3; y < picture.height() - 3; ++y)
            for (int x = left; x < left + width; ++x)
                if (qGray(picture.pixel(x, y)) < 110) lowest = y;
        return lowest;
    };
    for (const bool chosen : {false, true}) {
        const int latin = baseline(QStringLiteral("H"), chosen);
        ASSERT_GT(latin, 0);
        for (const QString& text :
             {QStringLiteral("Hตลาดน้ำ มาลี"), QStringLiteral("Hअंगूठी"), QStringLiteral("H王小明")})
            EXPECT_EQ(baseline(text, chosen), latin) << text.toStdString() << (chosen ? " chosen" : "");
    }
    // The field keeps its size whatever script it opens with or is given.
    for (const bool styled : {false, true}) {
        const auto shownHeight = [styled](const QString& opening, const QString& then) {
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* field = new QLineEdit(opening);
            if (styled)
                field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid gray; padding: 2px; }"));
            column->addWidget(field);
            column->addStretch(1);
            page.resize(300, 200);
            page.show();
            QApplication::processEvents();
            field->setText(then);
            QApplication::processEvents();
            return field->height();
        };
        const int latin = shownHeight(QStringLiteral("H"), QStringLiteral("H"));
        EXPECT_EQ(shownHeight(QStringLiteral("ตลาดน้ำ"), QStringLiteral("ตลาดน้ำ")), latin) << styled;
        EXPECT_EQ(shownHeight(QStringLiteral("H"), QStringLiteral("ตลาดน้ำ")), latin) << styled;
        EXPECT_EQ(shownHeight(QStringLiteral("ตลาดน้ำ"), QStringLiteral("H")), latin) << styled;
    }
}
