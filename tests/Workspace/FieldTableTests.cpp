/*
 * Checks the workspace view model and its areas: starting values, change announcements, stored
 * preferences, and the rules for character groups, the AI panel, raw enum values and alerts. The
 * field tests expand the program's own field macros, so a field added there enters the tests by
 * itself and fails them until its default is listed here. render() turns a value of whatever type
 * into one word, which lets a single list of names and words describe a whole object.
 * Announcements are recorded with a QSignalSpy on the changed signal and compared in order. The
 * lists are compared position by position, so their order counts as much as their content.
 */
#include <QSignalSpy>

#include "Platform/UserDefaults.h"
#include "WorkspaceFixture.h"

using namespace quillory;
using namespace quillory::test;

namespace {

using Section = ContentViewModel::MiddleSection;
using Mode = ContentViewModel::AIPanelMode;
using Layout = CastArea::RelationshipLayoutMode;

// One word per default, so that the whole field table reads as one list.
QString render(bool v) {
    return v ? "true" : "false";
}
QString render(qint64 v) {
    return QString::number(v);
}
QString render(double v) {
    // QString::number() writes a double with up to six significant digits and no trailing zeros:
    // 24.0 becomes "24" and 1.5 stays "1.5". A default with more digits would be compared in
    // rounded form.
    return QString::number(v);
}
QString render(const QString& v) {
    // The quotes keep a text apart from the state words: an empty string reads as two quotes, not
    // as "empty". QString has isEmpty() as well, but a plain function is preferred to an equally
    // good template, so the container overload does not take it.
    return QString(u'"') + v + u'"';
}
QString render(const QUuid& v) {
    // A random token differs from run to run, so the table can state no more than whether it is
    // null.
    return v.isNull() ? "null" : "random";
}
QString render(const std::exception_ptr& v) {
    // A null exception_ptr means that no error is held.
    return v ? "present" : "absent";
}
QString render(PomodoroPhase v) {
    // The last branch takes whatever is not one of the first two, so a further phase would need a
    // branch of its own to avoid reading as longBreak.
    return v == PomodoroPhase::writing      ? "writing"
           : v == PomodoroPhase::shortBreak ? "shortBreak"
                                            : "longBreak";
}
// Gives enums with raw values their raw text, so the tables can say "chapters" or "chat" where the
// field holds an enum.
template <RawEnum E>
QString render(E v) {
    return toRaw(v);
}
// Tells whether there is a value, not which one. That is enough for the tables, where the optional
// fields start out absent.
template <class T>
QString render(const std::optional<T>& v) {
    return v ? "present" : "absent";
}
// Takes lists, maps and sets alike, whatever their element type, by asking for nothing but
// isEmpty(). std::optional has no such member and so goes to the overload above.
template <class C>
requires requires(const C& c) {
    c.isEmpty();
}
QString render(const C& v) {
    return v.isEmpty() ? "empty" : "filled";
}

// Follows the order of QUILLORY_CONTENT_FIELDS, and allFields() is compared with it too, so a
// field that moves there has to move here. The names are those of the accessors, which can differ
// from the preference key: timerModeRaw is stored under "timerMode".
const QList<std::pair<QString, QString>> kDefaults = {{"manuscripts", "empty"},
                                                      {"selectedManuscript", "absent"},
                                                      {"selectedChapter", "absent"},
                                                      {"selectedChapterId", "absent"},
                                                      {"selectedScene", "absent"},
                                                      {"scenesByChapter", "empty"},
                                                      {"expandedChapterIds", "empty"},
                                                      {"snowflakeProjects", "empty"},
                                                      {"selectedSnowflakeProjectId", "absent"},
                                                      {"showWiki", "true"},
                                                      {"showManuscriptEdit", "false"},
                                                      {"editingManuscript", "absent"},
                                                      {"showAllBooks", "false"},
                                                      {"middleSection", "chapters"},
                                                      {"showAIPanel", "false"},
                                                      {"aiPanelMode", "chat"},
                                                      {"showSceneInspector", "false"},
                                                      {"showContinuousRead", "false"},
                                                      {"showImport", "false"},
                                                      {"showGlobalSearchReplace", "false"},
                                                      {"showExport", "false"},
                                                      {"isLoading", "false"},
                                                      {"error", "absent"},
                                                      {"pendingHighlightRange", "absent"},
                                                      {"isFocusMode", "false"},
                                                      {"dailyWordGoal", "500"},
                                                      {"editorFontFamily", "\"Georgia\""},
                                                      {"isCharacterHoverEnabled", "true"},
                                                      {"isSpellCheckEnabled", "true"},
                                                      {"isTypewriterModeEnabled", "false"},
                                                      {"editorLineHeight", "1.5"},
                                                      {"editorFirstLineIndent", "24"},
                                                      {"editorParagraphSpacing", "0"},
                                                      {"editorMaxMeasure", "700"},
                                                      {"smartQuotesEnabled", "true"},
                                                      {"smartDashesEnabled", "true"},
                                                      {"timerModeRaw", "\"freeWrite\""},
                                                      {"pomodoroDuration", "25"},
                                                      {"pomodoroShortBreak", "5"},
                                                      {"pomodoroLongBreak", "15"},
                                                      {"hiddenManuscriptIDs", "empty"},
                                                      {"alertTitle", "\"\""},
                                                      {"alertMessage", "\"\""},
                                                      {"showingAlert", "false"},
                                                      {"sceneContentReloadToken", "random"}};

// Read across and then down: the two columns are one list, in which magicSystems follows
// worldItems and selectedMagicSystem comes third.
const QList<std::pair<QString, QString>> kWorldDefaults = {
    {"worldItems", "empty"},           {"magicSystems", "empty"},
    {"selectedMagicSystem", "absent"}, {"deities", "empty"},
    {"selectedDeity", "absent"},       {"factions", "empty"},
    {"selectedFaction", "absent"},     {"creatures", "empty"},
    {"selectedCreature", "absent"},    {"technologies", "empty"},
    {"selectedTechnology", "absent"},  {"starships", "empty"},
    {"selectedStarship", "absent"},    {"planets", "empty"},
    {"selectedPlanet", "absent"}};

// Laid out in two columns like the world table, with the same reading order.
const QList<std::pair<QString, QString>> kOutlineDefaults = {
    {"outlineItems", "empty"},         {"editingOutlineItem", "absent"},
    {"draggingOutlineItem", "absent"}, {"selectedLearningTemplate", "absent"},
    {"timelineItems", "empty"},        {"isGeneratingOutline", "false"}};

// "random" for locationsResetToken demands a token that is set from the start. That two objects
// get different ones is checked separately, as the word cannot show it.
const QList<std::pair<QString, QString>> kCastDefaults = {{"characters", "empty"},
                                                          {"locations", "empty"},
                                                          {"relationships", "empty"},
                                                          {"aiTraitsMap", "empty"},
                                                          {"selectedCharacterId", "absent"},
                                                          {"selectedLocationId", "absent"},
                                                          {"locationsResetToken", "random"},
                                                          {"relationshipShowGroups", "false"},
                                                          {"relationshipShowConflictOnly", "false"},
                                                          {"relationshipShowOrphansOnly", "false"},
                                                          {"selectedGroupFilter", "absent"},
                                                          {"relationshipLayoutMode", "role"}};

// The 1500 seconds remaining equal 25 times 60, the pomodoroDuration default taken as minutes.
// Whoever changes one of the two defaults should look at the other.
const QList<std::pair<QString, QString>> kEditorDefaults = {{"sessionWordsWritten", "0"},
                                                            {"sessionWordsRevised", "0"},
                                                            {"todayWordsWritten", "0"},
                                                            {"todayWordsRevised", "0"},
                                                            {"writingStreak", "0"},
                                                            {"weeklyStats", "empty"},
                                                            {"pomodoroPhase", "writing"},
                                                            {"pomodoroSecondsRemaining", "1500"},
                                                            {"pomodorosCompleted", "0"},
                                                            {"pomodoroRunning", "false"},
                                                            {"pomodoroAlertMessage", "absent"},
                                                            {"sceneComments", "empty"},
                                                            {"pendingCommentFocus", "absent"},
                                                            {"sceneVersions", "empty"},
                                                            {"rewriteBaseline", "absent"},
                                                            {"rewriteFeedback", "absent"},
                                                            {"isAnalyzingRewrite", "false"},
                                                            {"rewriteFeedbackError", "absent"}};

// Belongs to the area reached through vm.assistant(), whose field macro yields this single entry.
const QList<std::pair<QString, QString>> kAIDefaults = {{"continuityIssues", "empty"}};

// Analytics and statistics are fields here like the lists beside them, so they too have to
// announce an assignment.
const QList<std::pair<QString, QString>> kThreadsDefaults = {{"subplots", "empty"},
                                                             {"selectedSubplot", "absent"},
                                                             {"subplotAnalytics", "empty"},
                                                             {"foreshadowing", "empty"},
                                                             {"selectedForeshadowing", "absent"},
                                                             {"unpaidForeshadowing", "empty"},
                                                             {"povKnowledgeEntries", "empty"},
                                                             {"selectedPOVKnowledgeEntry", "absent"},
                                                             {"povCharacterStats", "empty"}};

}  // namespace

TEST_F(Workspace, NewObjectHoldsTheDefaultOfEveryFieldInDeclarationOrder) {
    QList<std::pair<QString, QString>> actual;
// #name supplies the word for the table and vm.name() the value, so the two cannot drift apart.
// The variadic tail swallows the setter and whatever else a row carries, which lets one macro
// serve three kinds of row.
#define QUILLORY_TEST_RENDER(type, name, ...) actual.append({QStringLiteral(#name), render(vm.name())});
    QUILLORY_CONTENT_FIELDS(QUILLORY_TEST_RENDER, QUILLORY_TEST_RENDER, QUILLORY_TEST_RENDER,
                            QUILLORY_FIELD_NONE)
#undef QUILLORY_TEST_RENDER
    EXPECT_EQ(actual, kDefaults);

    // The enum is compared with the same table as the accessors. A field listed in another order,
    // or under another name, in allFields() and fieldName() fails here.
    QStringList names;
    for (Field f : ContentViewModel::allFields()) names.append(ContentViewModel::fieldName(f));
    QStringList expectedNames;
    for (const auto& [name, value] : kDefaults) expectedNames.append(name);
    EXPECT_EQ(names, expectedNames);

    // A second view model on the same database shows that the token is drawn per object and is not
    // a shared constant. The check after it compares two tokens within one object.
    ContentViewModel other(db, &ai);
    EXPECT_NE(other.cast().locationsResetToken(), vm.cast().locationsResetToken());
    EXPECT_NE(vm.sceneContentReloadToken(), vm.cast().locationsResetToken());
    // The accessors have been read by now, so this covers reading a default as well as
    // construction: neither may store it.
    EXPECT_FALSE(UserDefaults::standard().contains("dailyWordGoal")) << "construction writes no preference";
}

TEST_F(Workspace, EveryAssignmentAnnouncesItsFieldOnceEvenWhenTheValueIsEqual){
// Assigns the value the field already holds, the case in which a setter that skips equal values
// would stay silent. The braces give each field a new spy, which therefore sees one assignment and
// nothing from the fields before it.
#define QUILLORY_TEST_ASSIGN(type, name, setter, ...)                  \
    {                                                                  \
        QSignalSpy spy(&vm, &ContentViewModel::changed);               \
        vm.setter(vm.name());                                          \
        EXPECT_EQ(announced(spy), QList<Field>{Field::name}) << #name; \
    }
// For rows whose setter is reached through Internals, which takes the view model as its first
// argument. The expectation is the same: one announcement, naming this field.
#define QUILLORY_TEST_ASSIGN_OWNED(type, name, setter, ...)            \
    {                                                                  \
        QSignalSpy spy(&vm, &ContentViewModel::changed);               \
        Internals::setter(vm, vm.name());                              \
        EXPECT_EQ(announced(spy), QList<Field>{Field::name}) << #name; \
    }
    // The position of a handler decides which rows it gets. The second receives those assigned
    // through Internals, the first and third those with a setter on the view model itself, so they
    // cannot be swapped.
    QUILLORY_CONTENT_FIELDS(QUILLORY_TEST_ASSIGN, QUILLORY_TEST_ASSIGN_OWNED, QUILLORY_TEST_ASSIGN,
                            QUILLORY_FIELD_NONE)
#undef QUILLORY_TEST_ASSIGN_OWNED
#undef QUILLORY_TEST_ASSIGN
}

// Each area's own fields, as the view model's: defaults, names, one announcement per assignment.
#define QUILLORY_TEST_RENDER(type, name, ...) actual.append({QStringLiteral(#name), render(area.name())});
// Relies on area, Area, AreaField and announcedArea, which QUILLORY_TEST_AREA declares around it,
// so it can be expanded only in there. Besides the announcement it checks that fieldName() returns
// the accessor's name, which for the view model is done by comparing whole lists.
#define QUILLORY_TEST_ASSIGN(type, name, setter, ...)                              \
    {                                                                              \
        QSignalSpy spy(&area, &Area::changed);                                     \
        area.setter(area.name());                                                  \
        EXPECT_EQ(announcedArea(spy), QList<AreaField>{AreaField::name}) << #name; \
        EXPECT_EQ(Area::fieldName(AreaField::name), QStringLiteral(#name));        \
    }
// Internals receives vm even though the field belongs to an area, yet the announcement is expected
// from the area's own signal, on which the spy listens.
#define QUILLORY_TEST_ASSIGN_OWNED(type, name, setter, ...)                        \
    {                                                                              \
        QSignalSpy spy(&area, &Area::changed);                                     \
        Internals::setter(vm, area.name());                                        \
        EXPECT_EQ(announcedArea(spy), QList<AreaField>{AreaField::name}) << #name; \
        EXPECT_EQ(Area::fieldName(AreaField::name), QStringLiteral(#name));        \
    }
// Runs both checks for one area. The defaults come first, while the area is still as constructed,
// and the assignments follow. The braces keep the aliases, the list and the lambda local, so
// several areas can be expanded one after another in the same test. The lambda takes the field
// from the signal's first argument, stored by the spy as a QVariant. The trace adds the area's
// accessor to a failure message, since field names alone would not tell which area failed.
#define QUILLORY_TEST_AREA(accessor, FIELDS, defaults)                                            \
    {                                                                                             \
        auto& area = vm.accessor();                                                               \
        using Area = std::remove_reference_t<decltype(area)>;                                     \
        using AreaField = Area::Field;                                                            \
        SCOPED_TRACE(#accessor);                                                                  \
        QList<std::pair<QString, QString>> actual;                                                \
        FIELDS(QUILLORY_TEST_RENDER, QUILLORY_TEST_RENDER)                                        \
        EXPECT_EQ(actual, defaults);                                                              \
        const auto announcedArea = [](const QSignalSpy& spy) {                                    \
            QList<AreaField> fields;                                                              \
            for (const QList<QVariant>& call : spy) fields.append(call.at(0).value<AreaField>()); \
            return fields;                                                                        \
        };                                                                                        \
        FIELDS(QUILLORY_TEST_ASSIGN, QUILLORY_TEST_ASSIGN_OWNED)                                  \
    }

TEST_F(Workspace, EachAreaHoldsItsDefaultsAndAnnouncesEveryAssignmentOnce){
    // A further area needs a line here with its accessor, field macro and table. The expansions
    // are complete blocks and so take no semicolon. The helper macros are looked up when this one
    // is expanded, not when it is defined, so they may be undefined only after the test.
    QUILLORY_TEST_AREA(world, QUILLORY_WORLD_FIELDS, kWorldDefaults)
        QUILLORY_TEST_AREA(assistant, QUILLORY_AI_FIELDS, kAIDefaults)
            QUILLORY_TEST_AREA(threads, QUILLORY_THREADS_FIELDS, kThreadsDefaults)
                QUILLORY_TEST_AREA(outline, QUILLORY_OUTLINE_FIELDS, kOutlineDefaults)
                    QUILLORY_TEST_AREA(cast, QUILLORY_CAST_FIELDS, kCastDefaults)
                        QUILLORY_TEST_AREA(editor, QUILLORY_EDITOR_FIELDS, kEditorDefaults)}
#undef QUILLORY_TEST_AREA
#undef QUILLORY_TEST_ASSIGN_OWNED
#undef QUILLORY_TEST_ASSIGN
#undef QUILLORY_TEST_RENDER

TEST_F(Workspace, PreferencesReadTheirKeyOrTheDefaultAndWriteThrough) {
    // One row per preference. The reader and the writer wrap differently typed accessors in
    // QVariant, so a single loop can treat them alike.
    struct Case {
        // The name in the store, which is what other users of the preference share. It need not
        // match the accessor, as "timerMode" and timerModeRaw() show.
        const char* key;
        QVariant fallback;
        // Has to differ from the fallback, or reading it back would prove nothing. Several rows
        // use 0.0 or false on purpose: a stored zero, as for editorMaxMeasure with its default of
        // 700, is a value and must not be mistaken for a missing key.
        QVariant stored;
        std::function<QVariant()> read;
        std::function<void(const QVariant&)> write;
    };
    const Case cases[] = {
        {"dailyWordGoal", qint64(500), qint64(750), [&] { return QVariant(vm.dailyWordGoal()); },
         [&](const QVariant& v) { vm.setDailyWordGoal(v.toLongLong()); }},
        {"editorFontFamily", "Georgia", "Menlo", [&] { return QVariant(vm.editorFontFamily()); },
         [&](const QVariant& v) { vm.setEditorFontFamily(v.toString()); }},
        {"isCharacterHoverEnabled", true, false, [&] { return QVariant(vm.isCharacterHoverEnabled()); },
         [&](const QVariant& v) { vm.setIsCharacterHoverEnabled(v.toBool()); }},
        {"isSpellCheckEnabled", true, false, [&] { return QVariant(vm.isSpellCheckEnabled()); },
         [&](const QVariant& v) { vm.setIsSpellCheckEnabled(v.toBool()); }},
        {"isTypewriterModeEnabled", false, true, [&] { return QVariant(vm.isTypewriterModeEnabled()); },
         [&](const QVariant& v) { vm.setIsTypewriterModeEnabled(v.toBool()); }},
        {"editorLineHeight", 1.5, 2.0, [&] { return QVariant(vm.editorLineHeight()); },
         [&](const QVariant& v) { vm.setEditorLineHeight(v.toDouble()); }},
        {"editorFirstLineIndent", 24.0, 0.0, [&] { return QVariant(vm.editorFirstLineIndent()); },
         [&](const QVariant& v) { vm.setEditorFirstLineIndent(v.toDouble()); }},
        {"editorParagraphSpacing", 0.0, 12.5, [&] { return QVariant(vm.editorParagraphSpacing()); },
         [&](const QVariant& v) { vm.setEditorParagraphSpacing(v.toDouble()); }},
        {"editorMaxMeasure", 700.0, 0.0, [&] { return QVariant(vm.editorMaxMeasure()); },
         [&](const QVariant& v) { vm.setEditorMaxMeasure(v.toDouble()); }},
        {"smartQuotesEnabled", true, false, [&] { return QVariant(vm.smartQuotesEnabled()); },
         [&](const QVariant& v) { vm.setSmartQuotesEnabled(v.toBool()); }},
        {"smartDashesEnabled", true, false, [&] { return QVariant(vm.smartDashesEnabled()); },
         [&](const QVariant& v) { vm.setSmartDashesEnabled(v.toBool()); }},
        {"timerMode", "freeWrite", "pomodoro", [&] { return QVariant(vm.timerModeRaw()); },
         [&](const QVariant& v) { vm.setTimerModeRaw(v.toString()); }},
        {"pomodoroDuration", qint64(25), qint64(50), [&] { return QVariant(vm.pomodoroDuration()); },
         [&](const QVariant& v) { vm.setPomodoroDuration(v.toLongLong()); }},
        {"pomodoroShortBreak", qint64(5), qint64(7), [&] { return QVariant(vm.pomodoroShortBreak()); },
         [&](const QVariant& v) { vm.setPomodoroShortBreak(v.toLongLong()); }},
        {"pomodoroLongBreak", qint64(15), qint64(30), [&] { return QVariant(vm.pomodoroLongBreak()); },
         [&](const QVariant& v) { vm.setPomodoroLongBreak(v.toLongLong()); }},
    };
    UserDefaults& defaults = UserDefaults::standard();
    for (const Case& c : cases) {
        // Has to come before anything is stored under the key, because it is the missing key that
        // brings out the default.
        EXPECT_EQ(c.read(), c.fallback) << c.key;
        defaults.set(c.key, c.stored);  // as another screen bound to the key does
        // The value was set without going through the view model, so a copy cached there would
        // still give the old one.
        EXPECT_EQ(c.read(), c.stored) << c.key;
        // Writing the default is a real write. For dailyWordGoal the reads give 500 without a key
        // and 750 after the outside change; then the key itself has to hold 500, replacing the
        // 750.
        c.write(c.fallback);
        EXPECT_EQ(defaults.object(c.key), c.fallback) << c.key;
        EXPECT_EQ(c.read(), c.fallback) << c.key;
    }
}

TEST_F(Workspace, AvailableGroupsAreTheFirstGroupOfEachCharacterOnceInCodePointOrder) {
    EXPECT_TRUE(vm.cast().availableGroups().isEmpty());

    // Builds characters that differ in nothing but their group text; nullopt stands for a
    // character without one.
    const auto withGroups = [](const QList<std::optional<QString>>& groups) {
        QList<Character> list;
        for (const auto& group : groups) {
            Character c;
            c.group = group;
            list.append(c);
        }
        return list;
    };
    // "Rebels, Nobles" counts as Rebels alone, and "  crew " is trimmed. " ; Nobles" adds nothing:
    // the part before the separator is blank, and the next part does not take its place. Case
    // matters, so crew stays apart from Crew, and it comes last because C, R and c have the code
    // points 67, 82 and 99.
    Internals::setCharacters(
        vm, withGroups({"Crew", "Rebels, Nobles", "  crew ", "/Crew", " ; Nobles", std::nullopt}));
    EXPECT_EQ(vm.cast().availableGroups(), QStringList({"Crew", "Rebels", "crew"}));

    // Canonically equal spellings are one group; order is by code point, not by UTF-16 unit
    // (U+FF21 before U+1D49C although its first unit is larger).
    const QString composed = QString::fromUtf8("\u00C9lite");
    // E followed by the combining accent U+0301 looks like U+00C9 and is canonically equal to it,
    // but the two strings hold different code units. A plain QString comparison would therefore
    // list the group twice.
    const QString decomposed = QString::fromUtf8("E\u0301lite");
    // The input is nearly the reverse of the expected order: zeta begins with U+007A, then come
    // U+00C9, U+FF21 and U+1D49C. In UTF-16 the last one starts with the surrogate D835, which is
    // smaller than FF21, so QString's own ordering would swap the final two. Of the two equal
    // spellings the composed one is expected, which is also the first in the list.
    Internals::setCharacters(vm, withGroups({QString::fromUtf8("\U0001D49C"), composed, decomposed,
                                             QString::fromUtf8("\uFF21"), "zeta"}));
    EXPECT_EQ(vm.cast().availableGroups(),
              QStringList({"zeta", composed, QString::fromUtf8("\uFF21"), QString::fromUtf8("\U0001D49C")}));
}

TEST_F(Workspace, OpenAIPanelTogglesPerMode) {
    struct Case {
        bool open;
        Mode mode;
        Mode requested;
        bool openAfter;
        Mode modeAfter;
        // Compared in order: the mode is announced before the panel flag, so whoever reacts to the
        // flag already finds the requested mode.
        QList<Field> announced;
    };
    // Asking for the mode that is already showing closes the panel and leaves the mode untouched,
    // hence the single announcement in the second row. Another mode keeps the panel open and just
    // switches it. showAIPanel is announced there as well, because true is assigned again and
    // equal values are announced too.
    const Case cases[] = {
        {false, Mode::chat, Mode::chat, true, Mode::chat, {Field::aiPanelMode, Field::showAIPanel}},
        {true, Mode::chat, Mode::chat, false, Mode::chat, {Field::showAIPanel}},
        {true, Mode::chat, Mode::draft, true, Mode::draft, {Field::aiPanelMode, Field::showAIPanel}},
        // The mode is compared only while the panel is open.
        {false,
         Mode::feedback,
         Mode::feedback,
         true,
         Mode::feedback,
         {Field::aiPanelMode, Field::showAIPanel}},
    };
    for (const Case& c : cases) {
        vm.setShowAIPanel(c.open);
        vm.setAiPanelMode(c.mode);
        // Created after the two setters above, whose own announcements would otherwise end up in
        // the list.
        QSignalSpy spy(&vm, &ContentViewModel::changed);
        vm.openAIPanel(c.requested);
        EXPECT_EQ(vm.showAIPanel(), c.openAfter) << toRaw(c.requested).toStdString();
        EXPECT_EQ(vm.aiPanelMode(), c.modeAfter);
        EXPECT_EQ(announced(spy), c.announced);
    }
}

TEST_F(Workspace, SelectorsConvertFromExactRawValuesOnly) {
    // Raw values are matched with their case, so a capital letter is enough to get no result.
    EXPECT_EQ(fromRaw<Section>(u"Chapters"), std::nullopt);
    EXPECT_EQ(fromRaw<Section>(u"chapters"), Section::chapters);
    EXPECT_EQ(fromRaw<Section>(u"worldLore"), Section::worldLore);
    // A new section means raising this number. The loop below then checks the way there and back,
    // and would also catch two sections sharing a raw value, as one of them could not return to
    // itself.
    EXPECT_EQ(allCases<Section>().size(), 19);
    for (Section s : allCases<Section>()) EXPECT_EQ(fromRaw<Section>(toRaw(s)), s);
    EXPECT_EQ(fromRaw<Layout>(u"Group"), std::nullopt);
    EXPECT_EQ(fromRaw<Layout>(u"group"), Layout::group);

    struct Row {
        Mode mode;
        const char* raw;
        const char* title;
        const char* icon;
    };
    // The rows stand in the order of allCases<Mode>(), which is compared with them at the end. The
    // title is display text and may differ from the raw value: assistant is shown as "Rewrite".
    const Row rows[] = {{Mode::chat, "chat", "Chat", "bubble.left.and.bubble.right"},
                        {Mode::assistant, "assistant", "Rewrite", "wand.and.stars"},
                        {Mode::analysis, "analysis", "Analysis", "chart.bar.doc.horizontal"},
                        {Mode::dialogue, "dialogue", "Dialogue", "quote.bubble"},
                        {Mode::draft, "draft", "Draft", "sparkles.rectangle.stack"},
                        {Mode::feedback, "feedback", "Feedback", "text.magnifyingglass"}};
    // Gathers the modes of the rows, so that the comparison after the loop fails if a mode is
    // missing from the table, surplus or out of place.
    QList<Mode> modes;
    for (const Row& r : rows) {
        modes.append(r.mode);
        EXPECT_EQ(toRaw(r.mode), r.raw);
        EXPECT_EQ(title(r.mode), r.title);
        EXPECT_EQ(icon(r.mode), r.icon);
    }
    EXPECT_EQ(allCases<Mode>(), modes);
    EXPECT_EQ(title(Layout::role), "By Role");
    EXPECT_EQ(icon(Layout::role), "circle.circle");
    // Here too the title departs from the raw value: "group" is shown as "By Faction", so a title
    // cannot be converted back with fromRaw().
    EXPECT_EQ(title(Layout::group), "By Faction");
    EXPECT_EQ(icon(Layout::group), "person.3");
}

TEST_F(Workspace, AlertRequestSetsTitleThenMessageThenFlagAndTheLatestWins) {
    QSignalSpy spy(&vm, &ContentViewModel::changed);
    // The flag is not reset between the two calls, so the second request meets an alert that is
    // still showing. It replaces the texts and does not wait in a queue.
    vm.showAlert("First", "one");
    vm.showAlert("Second", "two");
    EXPECT_EQ(vm.alertTitle(), "Second");
    EXPECT_EQ(vm.alertMessage(), "two");
    EXPECT_TRUE(vm.showingAlert());
    // Adding the list to itself gives the six announcements of two calls. The flag comes last, so
    // whoever reacts to it reads the new title and message, and it is announced the second time as
    // well although it was already true.
    const QList<Field> once = {Field::alertTitle, Field::alertMessage, Field::showingAlert};
    EXPECT_EQ(announced(spy), once + once);
}
