/*
 * Checks the rules behind the gallery's text and order without opening a window: how a name
 * becomes initials, and how a list of characters is searched, sorted and split into rows. The row
 * tests build small casts in memory, pass them through galleryRows and flatten the result to
 * strings, so headers and cards are compared in one list. Where names alone cannot tell two cards
 * apart, the ids or keys are compared instead. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <QTimeZone>

#include "Support/QtPrinters.h"
#include "Views/Cast/GalleryRows.h"
#include "Views/Components/CharacterInitials.h"

using namespace quillory;

// Two words or more give the first character of the first two, so "Tessa Grove Lind" is TG; a
// single word gives its first two. Only spaces split words here: "ann\tlee" is AN, not AL. A
// character means what a reader sees as one, so an e with a combining accent, or a joined family
// emoji, counts once. Blank names give "?".
TEST(CharacterInitials, OneRuleForEveryName) {
    const struct {
        const char* name;
        const char* initials;
    } cases[] = {
        {"Tessa Grove Lind", "TG"},
        {"quin", "QU"},
        {"Q", "Q"},
        {"", "?"},
        {"   ", "?"},
        {"ann\tlee", "AN"},
        {" bob", "BO"},
        {"  ann   lee ", "AL"},
        {"élan", "ÉL"},
        {"e\u0301lan", "E\u0301L"},
        {"Ann & Lee", "A&"},
        {"👨‍👩‍👧 family", "👨‍👩‍👧F"},
        {"👨‍👩‍👧", "👨‍👩‍👧"},
        // A Thai or Lao vowel written before its consonant is no initial: the consonant is, with its marks.
        {"ไพศาล ใจดี", "พจ"},
        {"เมฆ", "มฆ"},
        {"ไพ", "พ"},
        {"เ", "เ"},
        {"มาลี ศรีสุข", "มศ"},
        {"สมเด็จ", "สม"},
        {"น้ำ ผึ้ง", "น้ำผึ้"},
        {"เจ้า", "จ้า"},
        {"ເມືອງ", "ມືອ"},
        {"सीता राम", "सीरा"},
        {"क्षमा राम", "क्षरा"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(characterInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

namespace {

// Gives each character an explicit id, so that tests can tell people with equal names apart.
Character person(qint64 id, const char* name, std::optional<CharacterRole> role = std::nullopt,
                 const char* description = "", int createdDay = 1) {
    Character c;
    c.id = id;
    c.name = QString::fromUtf8(name);
    c.description = QString::fromUtf8(description);
    c.characterRole = role;
    // A fixed hour in UTC makes two people of the same day share the exact instant, which the tie
    // in the recent order depends on.
    c.createdAt = QDateTime(QDate(2024, 1, createdDay), QTime(9, 0), QTimeZone::utc());
    return c;
}

// The rows as "# Header" and card names.
QStringList shown(const QList<GalleryRow>& rows) {
    QStringList out;
    for (const GalleryRow& row : rows)
        out.append(row.kind == GalleryRow::Kind::header ? QStringLiteral("# ") + row.title
                                                        : row.character.name);
    return out;
}

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out.append(QString::fromUtf8(item));
    return out;
}

}  // namespace

// The search ignores case and also looks in the description, so "ann" finds Bo through "Joanne".
// It isn't trimmed: a single space matches only texts that contain one. A precomposed é finds a
// name spelled with e and a combining accent.
TEST(GalleryRows, SearchKeepsNameOrDescriptionMatchesAsTyped) {
    const QList<Character> cast{
        person(1, "Anna"), person(2, "JOANNA"),  person(3, "Bo", {}, "Sister of Joanne"),
        person(4, "Carl"), person(5, "Dee Dee"), person(6, "Rene\u0301e Lafarge"),
    };
    const struct {
        const char* search;
        QStringList names;
    } cases[] = {
        {"ann", list({"Anna", "Bo", "JOANNA"})},
        {" ", list({"Bo", "Dee Dee", "Rene\u0301e Lafarge"})},
        {"", list({"Anna", "Bo", "Carl", "Dee Dee", "JOANNA", "Rene\u0301e Lafarge"})},
        {"zz", {}},
        {"Ren\u00E9e", list({"Rene\u0301e Lafarge"})},
        {"LAFARGE", list({"Rene\u0301e Lafarge"})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(galleryRows(cast, QString::fromUtf8(c.search), CharacterSortOption::name)), c.names)
            << c.search;
}

// Inside a group names sort by character code, so "Zed" (Z is 0x5A) comes before "adam" (a is
// 0x61). A role nobody has, such as the supporting one here, gets no header.
TEST(GalleryRows, RoleOrderGroupsUnderHeadersWithUnassignedLast) {
    using R = CharacterRole;
    const QList<Character> cast{
        person(1, "adam", R::protagonist),  person(2, "Nobody"),
        person(3, "Zed", R::protagonist),   person(4, "Twin", R::background),
        person(5, "Mid", R::mainCharacter), person(6, "Twin", R::background),
        person(7, "Eve", R::antagonist),
    };
    const QList<GalleryRow> rows = galleryRows(cast, {}, CharacterSortOption::role);
    EXPECT_EQ(shown(rows), list({"# Protagonist", "Zed", "adam", "# Antagonist", "Eve", "# Main Character",
                                 "Mid", "# Background", "Twin", "Twin", "# Unassigned", "Nobody"}));
    // Equal role and name keep the list's order.
    EXPECT_EQ(rows[8].character.id, 4);
    // Row 7 is the Background header, so the two Twins are rows 8 and 9 and only their ids show
    // which came first.
    EXPECT_EQ(rows[9].character.id, 6);
    EXPECT_EQ(rows[0].key(), "header:Protagonist");
    // A card's key comes from its id, not its name, so the two Twins would still have different
    // keys.
    EXPECT_EQ(rows[1].key(), "card:3");
}

// Names compare by code point, not by UTF-16 unit: U+FB01 sorts before U+1F600, although the
// emoji's first unit, 0xD83D, is smaller than 0xFB01. In the recent order, Zed stays ahead of Same
// on day 5 because it is earlier in the list, not because of its name.
TEST(GalleryRows, NameAndRecentOrdersHaveNoHeaders) {
    const QList<Character> cast{
        person(1, "adam", {}, "", 3),
        person(2, "Zed", {}, "", 5),
        person(3, "Old", {}, "", 1),
        person(4, "Same", {}, "", 5),
        person(5, "\U0001F600 emoji", {}, "", 2),
        person(6, "\uFB01ne", {}, "", 2),
    };
    EXPECT_EQ(shown(galleryRows(cast, {}, CharacterSortOption::name)),
              list({"Old", "Same", "Zed", "adam", "\uFB01ne", "\U0001F600 emoji"}));
    // Newest first; the same instant keeps list order.
    EXPECT_EQ(shown(galleryRows(cast, {}, CharacterSortOption::recent)),
              list({"Zed", "Same", "adam", "\U0001F600 emoji", "\uFB01ne", "Old"}));
}

TEST(GalleryRows, SortOptionTexts) {
    // The order of the cases matters to the screen as well: the gallery tests choose index 1 in
    // the sort box and expect the name order.
    EXPECT_EQ(allCases<CharacterSortOption>(),
              (QList<CharacterSortOption>{CharacterSortOption::role, CharacterSortOption::name,
                                          CharacterSortOption::recent}));
    EXPECT_EQ(toRaw(CharacterSortOption::recent), "Recently Added");
    // Reading back needs the exact text, so a different case gives no value.
    EXPECT_EQ(fromRaw<CharacterSortOption>(u"by role"), std::nullopt);
}
