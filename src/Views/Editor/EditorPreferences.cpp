/*
 * Reads the writer's typographic settings, applies them to a whole document and does the
 * arithmetic for placing the text in its view. Each setting missing from the defaults keeps the
 * member's initial value, which is passed as the fallback. Styles are merged through a cursor that
 * selects the whole document, so properties not set here survive.
 */
#include "Views/Editor/EditorPreferences.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "Platform/UserDefaults.h"
#include "Views/Style/Fonts.h"

namespace quillory {

EditorPreferences EditorPreferences::read() {
    const UserDefaults& defaults = UserDefaults::standard();
    EditorPreferences p;
    p.fontFamily = defaults.string(QStringLiteral("editorFontFamily"), p.fontFamily);
    p.lineHeight = defaults.doubleValue(QStringLiteral("editorLineHeight"), p.lineHeight);
    p.firstLineIndent = defaults.doubleValue(QStringLiteral("editorFirstLineIndent"), p.firstLineIndent);
    p.paragraphSpacing = defaults.doubleValue(QStringLiteral("editorParagraphSpacing"), p.paragraphSpacing);
    p.maxMeasure = defaults.doubleValue(QStringLiteral("editorMaxMeasure"), p.maxMeasure);
    p.smartQuotes = defaults.boolValue(QStringLiteral("smartQuotesEnabled"), p.smartQuotes);
    p.smartDashes = defaults.boolValue(QStringLiteral("smartDashesEnabled"), p.smartDashes);
    return p;
}

void EditorPreferences::applyProseStyle(QTextDocument& document) const {
    QTextBlockFormat prose;
    // Qt takes a proportional height in percent, so 1.5 becomes 150.
    prose.setLineHeight(lineHeight * 100.0, QTextBlockFormat::ProportionalHeight);
    prose.setTextIndent(firstLineIndent);
    prose.setBottomMargin(paragraphSpacing);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(prose);
}

void EditorPreferences::applyFontFamily(QTextDocument& document) const {
    setFontFamily(document, fontFamily);
}

bool isKnownFontFamily(const QString& family) {
    // A name that the fonts table maps to a different one counts as known without asking the
    // system.
    return Fonts::installedFamily(family) != family || QFontDatabase::hasFamily(family);
}

bool setFontFamily(QTextDocument& document, const QString& family) {
    if (!isKnownFontFamily(family)) return false;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    // The paragraph marks too, so that empty lines keep the height of the text.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor mark(block);
        mark.mergeBlockCharFormat(format);
    }
    return true;
}

double measureInset(double width, double maxMeasure) {
    // Half of what is left over: a width of 1000 and a measure of 700 give 150 on each side.
    return maxMeasure > 0 && maxMeasure < width ? (width - maxMeasure) * 0.5 : 0;
}

double typewriterInset(double height) {
    // The floor of 100 takes over in views less than 200 high.
    return std::max(height / 2, 100.0);
}

double typewriterScrollTarget(double caretTop, double caretHeight, double inset, double viewHeight) {
    return std::max(0.0, caretTop + inset - viewHeight / 2 + caretHeight / 2);
}

}  // namespace quillory
