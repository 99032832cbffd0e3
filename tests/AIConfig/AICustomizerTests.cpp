/*
 * Checks the feedback settings in two parts: how AICustomizerManager loads and saves them as JSON,
 * and how PromptBuilder turns them into the lines placed before a prompt. The manager tests work
 * in a temporary folder and write the file before building a manager, because it loads on
 * construction; a second manager on the same folder shows what really reached the disk. The prompt
 * tests need no files: they change a default AICustomizerConfig and compare the resulting lines
 * with kDefaultBlock, whose line positions they rely on.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "Platform/AppPaths.h"
#include "Services/AI/AICustomizerManager.h"
#include "Services/AI/PromptBuilder.h"
#include "Support/QtPrinters.h"
#include "Support/TestSupport.h"

using namespace quillory;
using namespace quillory::test;
using Genre = AICustomizerConfig::Genre;

namespace {

// The defaults, member by member, as the settings file spells them.
const QByteArray kDefaultsFile = R"({
    "feedbackIntensity": 3, "detailLevel": 3, "positivityBalance": 3, "professionalLevel": 2,
    "prosePolish": 2, "dialogueEmphasis": 2, "showVsTell": 1, "pacingAnalysis": 1,
    "selectedGenre": "General",
    "worldBuilding": 1, "romanticTension": 1, "suspensePacing": 1, "characterAuthenticity": 1,
    "atmosphericElements": 1, "historicalAccuracy": 1,
    "developmentDepth": 2, "plotStructure": 1, "conflictAnalysis": 2, "relationshipDynamics": 1,
    "responseLength": 2, "exampleInclusion": 1, "creativityLevel": 3, "readerFocus": 3
})";

// Each test gets its own temporary folder, which QTemporaryDir removes at the end, so no settings
// file carries over to another test.
class AICustomizerTest : public ::testing::Test {
  protected:
    QString path() const { return dir.filePath("ai-customizer-config.json"); }
    // ASSERT_TRUE needs a function returning void and leaves only this helper when it fails; the
    // test itself goes on.
    void writeFile(const QByteArray& bytes) const {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Uses EXPECT because a function that returns a value cannot contain a fatal assertion. Text
    // that does not parse gives an empty object.
    QJsonObject readFile() const {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object();
    }
    // The defaults file with one member replaced (or removed when `value` is undefined).
    static QByteArray defaultsWith(const QString& member, const QJsonValue& value) {
        QJsonObject o = QJsonDocument::fromJson(kDefaultsFile).object();
        if (value.isUndefined())
            o.remove(member);
        else
            o.insert(member, value);
        return QJsonDocument(o).toJson();
    }

    QTemporaryDir dir;
    LogCapture log;
};

}  // namespace

// Compares the loaded settings with both kDefaultsFile and a default-constructed config, so a
// changed default has to be changed in the JSON above as well.
TEST_F(AICustomizerTest, WithoutAFileTheDefaultsApplyAndNothingIsWritten) {
    AICustomizerManager manager(dir.path());
    EXPECT_EQ(manager.configFileURL(), path());
    EXPECT_EQ(manager.config(),
              AICustomizerConfig::fromJson(QJsonDocument::fromJson(kDefaultsFile).object()));
    EXPECT_EQ(manager.config(), AICustomizerConfig());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_TRUE(log.lines.isEmpty());
    // Only the path of the shared manager is looked at: it belongs to the library folder, not to
    // this test's folder.
    EXPECT_EQ(AICustomizerManager::shared().configFileURL(),
              QDir(AppPaths::libraryFolder()).filePath("ai-customizer-config.json"));
}

// One bad member is enough to lose the whole file: the result is the full set of defaults, not the
// readable members with one gap filled.
TEST_F(AICustomizerTest, AFileThatDoesNotDecodeStrictlyGivesTheDefaultsWithAWarning) {
    // The cases cover a missing member, wrong types, genre names that do not match exactly and
    // text that is no JSON object. The level 3.5 fails, while the next test shows that 4.0 passes
    // as 4.
    const std::vector<std::pair<const char*, QByteArray>> damaged = {
        {"missing readerFocus", defaultsWith("readerFocus", QJsonValue::Undefined)},
        {"genre in other case", defaultsWith("selectedGenre", "fantasy")},
        {"unknown genre", defaultsWith("selectedGenre", "Sci-Fi")},
        {"genre as number", defaultsWith("selectedGenre", 1)},
        {"level as text", defaultsWith("detailLevel", "3")},
        {"level with a fraction", defaultsWith("detailLevel", 3.5)},
        {"level null", defaultsWith("detailLevel", QJsonValue::Null)},
        {"not an object", "[1, 2, 3]"},
        {"cut short", kDefaultsFile.left(120)},
        {"empty file", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        writeFile(bytes);
        // The log is shared by the loop, so it is emptied for each case; otherwise the count of
        // one line would fail from the second case on.
        log.lines.clear();
        AICustomizerManager manager(dir.path());
        EXPECT_EQ(manager.config(), AICustomizerConfig());
        // This has to be fatal, because the next check reads the first line and there may be none.
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].startsWith("⚠️ Failed to load AI Customizer config: "))
            << log.lines[0].toStdString();
    }
}

// Strict decoding concerns presence and type, not range: 9 is loaded as it stands, and a member
// the config does not know is passed over without a warning.
TEST_F(AICustomizerTest, OutOfRangeLevelsAndUnknownMembersLoadAndSavingRoundTrips) {
    QJsonObject o = QJsonDocument::fromJson(defaultsWith("feedbackIntensity", 9)).object();
    o.insert("selectedGenre", "Science Fiction");
    o.insert("detailLevel", 4.0);
    o.insert("futureSetting", true);
    writeFile(QJsonDocument(o).toJson());

    AICustomizerManager manager(dir.path());
    EXPECT_EQ(log.lines, QStringList{"✅ AI Customizer config loaded from " + path()});
    EXPECT_EQ(manager.config().feedbackIntensity, 9);
    EXPECT_EQ(manager.config().detailLevel, 4);
    EXPECT_EQ(manager.config().selectedGenre, Genre::scifi);

    log.lines.clear();
    manager.saveConfig();
    EXPECT_EQ(log.lines, QStringList{"✅ AI Customizer config saved to " + path()});
    const QJsonObject saved = readFile();
    // The file had 24 members with "futureSetting"; saving writes the 22 levels and the genre, 23
    // in all, so the unknown member is lost.
    EXPECT_EQ(saved.size(), 23);
    EXPECT_FALSE(saved.contains("futureSetting"));
    EXPECT_EQ(saved["selectedGenre"], "Science Fiction");
    // A fresh manager reads the saved file back, which also shows that the 9 survives the round
    // trip.
    EXPECT_EQ(AICustomizerManager(dir.path()).config(), manager.config());
    // The last save left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ai-customizer-config.json"});
}

// Applies three presets in a row to one manager and rereads the folder after each, so both the
// memory and the file are checked.
TEST_F(AICustomizerTest, PresetsReplaceEverySettingAndSaveAtOnce) {
    AICustomizerManager manager(dir.path());
    AICustomizerConfig edited;
    edited.romanticTension = 3;
    edited.readerFocus = 5;
    manager.setConfig(edited);
    EXPECT_FALSE(QFile::exists(path()));  // edits alone are not saved
    // Attached after setConfig, so the count of three at the end stands for the three presets
    // alone.
    QSignalSpy changed(&manager, &AICustomizerManager::configChanged);

    manager.applyPreset(AICustomizerManager::Preset::genreExpert);
    EXPECT_EQ(manager.config(), AICustomizerConfig::genreExpert());
    EXPECT_EQ(manager.config().selectedGenre, Genre::fantasy);
    EXPECT_EQ(manager.config().worldBuilding, 3);
    // The edit had raised this to 3; the preset puts it back to 1 instead of keeping it.
    EXPECT_EQ(manager.config().romanticTension, 1);
    EXPECT_EQ(AICustomizerManager(dir.path()).config(), AICustomizerConfig::genreExpert());

    manager.applyPreset(AICustomizerManager::Preset::gentleMentor);
    // The genre and world building set by the preset before are back at General and 1, so nothing
    // of it is left over.
    EXPECT_EQ(manager.config().selectedGenre, Genre::general);
    EXPECT_EQ(manager.config().worldBuilding, 1);
    EXPECT_EQ(manager.config().positivityBalance, 5);
    EXPECT_EQ(AICustomizerManager(dir.path()).config(), AICustomizerConfig::gentleMentor());

    manager.applyPreset(AICustomizerManager::Preset::professionalEditor);
    EXPECT_EQ(AICustomizerManager(dir.path()).config(), AICustomizerConfig::professionalEditor());
    EXPECT_EQ(changed.count(), 3);
}

// A folder with the file's name makes opening the file fail, both for loading and for saving.
TEST_F(AICustomizerTest, ASaveThatCannotWriteIsLoggedAndKeepsTheSettingsInMemory) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("ai-customizer-config.json"));  // a folder where the file belongs
    AICustomizerManager manager(dir.path());
    EXPECT_EQ(manager.config(), AICustomizerConfig());
    // Drops whatever construction logged about the folder, so that the single line counted below
    // comes from the save.
    log.lines.clear();
    manager.applyPreset(AICustomizerManager::Preset::professionalEditor);
    EXPECT_EQ(manager.config(), AICustomizerConfig::professionalEditor());
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(log.lines[0].startsWith("❌ Failed to save AI Customizer config: "))
        << log.lines[0].toStdString();
}

// --- Prompt builder ---

namespace {

// The positions matter: tests replace lines by index, counting from 0, and put the genre line in
// at 8, between pacing and character. The default genre, General, adds no line of its own.
const QStringList kDefaultBlock = {
    "Provide balanced, honest feedback.",
    "Give moderate detail in your analysis.",
    "Balance criticism and encouragement equally.",
    "Use a professional but approachable tone.",
    "Analyze prose quality including word choice, sentence structure, and flow.",
    "Analyze dialogue authenticity and natural speech patterns.",
    "Note major instances of telling instead of showing.",
    "Note major pacing issues.",
    "Analyze character motivations and growth.",
    "Note major plot structure issues.",
    "Analyze conflict depth and stakes.",
    "Note basic relationship issues.",
    "Provide moderate-length responses.",
    "Include brief examples when helpful.",
    "Suggest creative but proven techniques.",
    "Consider both craft and reader engagement equally.",
};

// Returns the lines before the base prompt. "\n\nBASE" is two line feeds and four letters, hence
// the 6 characters cut off. Splitting keeps empty lines, which the tests below need to see.
QStringList blockLines(const AICustomizerConfig& config) {
    const QString prompt = PromptBuilder(config).buildPrompt(AIMode::question, "BASE");
    // If this fails, the cut below removes other text, so the line comparison in the calling test
    // is likely to fail as well.
    EXPECT_TRUE(prompt.endsWith("\n\nBASE"));
    return prompt.chopped(6).split('\n');
}

}  // namespace

TEST(PromptBuilder, DefaultSettingsGiveSixteenLinesThenABlankLineAndTheBasePrompt) {
    EXPECT_EQ(PromptBuilder(AICustomizerConfig()).buildPrompt(AIMode::polish, "Polish this."),
              kDefaultBlock.join('\n') + "\n\nPolish this.");
    // Every mode gets the same block; an empty base prompt leaves the two line feeds.
    for (const AIMode mode : {AIMode::question, AIMode::polish, AIMode::plot, AIMode::character,
                              AIMode::consistency, AIMode::location})
        EXPECT_EQ(PromptBuilder(AICustomizerConfig()).buildPrompt(mode, ""),
                  kDefaultBlock.join('\n') + "\n\n");
}

// A level of zero acts in three ways: some lines disappear, some turn into a general sentence and
// some stay as empty lines.
TEST(PromptBuilder, SettingsAtZeroDropTheirGuardedLinesAndLeaveUnguardedOnesEmpty) {
    // These five settings lose their line at zero: 16 lines become 11, and the rest keep their
    // order.
    AICustomizerConfig fiveOff;
    fiveOff.prosePolish = fiveOff.showVsTell = fiveOff.pacingAnalysis = fiveOff.plotStructure =
        fiveOff.exampleInclusion = 0;
    EXPECT_EQ(blockLines(fiveOff), (QStringList{
                                       "Provide balanced, honest feedback.",
                                       "Give moderate detail in your analysis.",
                                       "Balance criticism and encouragement equally.",
                                       "Use a professional but approachable tone.",
                                       "Analyze dialogue authenticity and natural speech patterns.",
                                       "Analyze character motivations and growth.",
                                       "Analyze conflict depth and stakes.",
                                       "Note basic relationship issues.",
                                       "Provide moderate-length responses.",
                                       "Suggest creative but proven techniques.",
                                       "Consider both craft and reader engagement equally.",
                                   }));

    // Of the 16 lines, 9 remain. Dialogue and relationships disappear along with the five above,
    // while character development and conflict leave the two empty strings. The genre stays
    // General, so its six depths have no visible effect here.
    AICustomizerConfig allZero;
    // Pointers let one loop reach the 22 separate members; a new level has to be added to this
    // list by hand to be covered.
    for (qint64* level :
         {&allZero.feedbackIntensity,   &allZero.detailLevel,        &allZero.positivityBalance,
          &allZero.professionalLevel,   &allZero.prosePolish,        &allZero.dialogueEmphasis,
          &allZero.showVsTell,          &allZero.pacingAnalysis,     &allZero.worldBuilding,
          &allZero.romanticTension,     &allZero.suspensePacing,     &allZero.characterAuthenticity,
          &allZero.atmosphericElements, &allZero.historicalAccuracy, &allZero.developmentDepth,
          &allZero.plotStructure,       &allZero.conflictAnalysis,   &allZero.relationshipDynamics,
          &allZero.responseLength,      &allZero.exampleInclusion,   &allZero.creativityLevel,
          &allZero.readerFocus})
        *level = 0;
    EXPECT_EQ(blockLines(allZero), (QStringList{
                                       "Provide balanced feedback.",
                                       "Provide moderate detail.",
                                       "Balance criticism and encouragement.",
                                       "Use a professional tone.",
                                       "",
                                       "",
                                       "Provide moderate responses.",
                                       "Suggest balanced creative approaches.",
                                       "Balance craft and reader experience.",
                                   }));
}

// A value without a sentence of its own must not shift the lines after it: it gives either a
// general sentence or an empty line in the same place.
TEST(PromptBuilder, UnlistedValuesUseTheFallbackSentenceOrAnEmptyLineInPlace) {
    // `line` is the index into kDefaultBlock that `edit` is expected to change.
    struct Case {
        const char* what;
        std::function<void(AICustomizerConfig&)> edit;
        int line;
        QString expected;
    };
    // Detail 5, conflict 4 and creativity 5 do have sentences of their own, which shows that the
    // highest usable value differs between settings. Reader focus 2 has none, although it lies
    // below the default of 3.
    const std::vector<Case> cases = {
        {"feedback 9", [](auto& c) { c.feedbackIntensity = 9; }, 0, "Provide balanced feedback."},
        {"detail 5", [](auto& c) { c.detailLevel = 5; }, 1,
         "Give comprehensive responses with extensive analysis covering all aspects."},
        {"professional 5", [](auto& c) { c.professionalLevel = 5; }, 3, "Use a professional tone."},
        {"prose 4", [](auto& c) { c.prosePolish = 4; }, 4, ""},
        {"dialogue 7", [](auto& c) { c.dialogueEmphasis = 7; }, 5, ""},
        {"development 0", [](auto& c) { c.developmentDepth = 0; }, 8, ""},
        {"conflict 0", [](auto& c) { c.conflictAnalysis = 0; }, 10, ""},
        {"conflict 4", [](auto& c) { c.conflictAnalysis = 4; }, 10,
         "Comprehensively analyze conflict layers, thematic resonance, and dramatic tension."},
        {"response length -1", [](auto& c) { c.responseLength = -1; }, 12, "Provide moderate responses."},
        {"creativity 5", [](auto& c) { c.creativityLevel = 5; }, 14,
         "Suggest bold, experimental, boundary-pushing techniques."},
        {"reader focus 2", [](auto& c) { c.readerFocus = 2; }, 15, "Balance craft and reader experience."},
        {"reader focus 6", [](auto& c) { c.readerFocus = 6; }, 15, "Balance craft and reader experience."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AICustomizerConfig config;
        c.edit(config);
        QStringList expected = kDefaultBlock;
        // Only this one line is exchanged and the whole block is compared, so a side effect on
        // another line fails the case too.
        expected[c.line] = c.expected;
        EXPECT_EQ(blockLines(config), expected);
    }
}

// The sentences add up with the depth of the chosen genre: 1 gives the first, 2 adds the second
// and 3 adds the third. Depths that belong to other genres must leave the line alone.
TEST(PromptBuilder, GenreLineReadsOnlyTheSelectedGenresDepth) {
    struct Case {
        Genre genre;
        std::function<void(AICustomizerConfig&)> edit;
        QString expected;
    };
    // Gives the six genre depths the same value. The inner function copies `v`, because it runs
    // after the outer call has returned.
    const auto allDepths = [](qint64 v) {
        return [v](AICustomizerConfig& c) {
            c.worldBuilding = c.romanticTension = c.suspensePacing = c.characterAuthenticity =
                c.atmosphericElements = c.historicalAccuracy = v;
        };
    };
    // Fantasy expects the same text for 2 and 4, as the third sentence belongs to 3 alone. Horror
    // at 0 is left with the opening words, and Young Adult has a fixed text even at 3. Lines that
    // stop before the third sentence end in a space, which is part of the expected text.
    const std::vector<Case> cases = {
        {Genre::ya, allDepths(3),
         "Analyze this as Young Adult fiction. Consider the young adult audience and appropriate themes, "
         "voice, "
         "and pacing."},
        {Genre::fantasy, [](auto& c) { c.worldBuilding = 2; },
         "Analyze this as Fantasy fiction. Pay special attention to worldbuilding consistency and logic. "
         "Analyze "
         "magic systems/technology coherence. "},
        {Genre::fantasy, [](auto& c) { c.worldBuilding = 4; },
         "Analyze this as Fantasy fiction. Pay special attention to worldbuilding consistency and logic. "
         "Analyze "
         "magic systems/technology coherence. "},
        {Genre::scifi, [](auto& c) { c.worldBuilding = 3; },
         "Analyze this as Science Fiction fiction. Pay special attention to worldbuilding consistency and "
         "logic. "
         "Analyze magic systems/technology coherence. Deeply analyze world rules, cultural implications, and "
         "systemic coherence."},
        {Genre::horror, [](auto& c) { c.atmosphericElements = 0; }, "Analyze this as Horror fiction. "},
        {Genre::romance,
         [](auto& c) {
             // World building is raised only to show that Romance ignores it: the expected line
             // holds just the first romance sentence.
             c.romanticTension = 1;
             c.worldBuilding = 3;
         },
         "Analyze this as Romance fiction. Analyze romantic tension and relationship development. "},
        {Genre::mysteryThriller, [](auto& c) { c.suspensePacing = 3; },
         "Analyze this as Mystery/Thriller fiction. Analyze suspense building and revelation timing. "
         "Evaluate red "
         "herrings and clue placement. Deeply analyze tension escalation, plot twists, and reader "
         "misdirection."},
        {Genre::literaryFiction, [](auto& c) { c.characterAuthenticity = 2; },
         "Analyze this as Literary Fiction fiction. Analyze character authenticity and thematic depth. "
         "Evaluate "
         "psychological realism and symbolic resonance. "},
        {Genre::historicalFiction, allDepths(1),
         "Analyze this as Historical Fiction fiction. Consider historical authenticity and period details. "},
        {Genre::horror, allDepths(3),
         "Analyze this as Horror fiction. Analyze atmosphere and tension building. Evaluate fear escalation "
         "and "
         "sensory details. Deeply analyze dread progression, psychological horror, and visceral impact."},
    };
    for (const Case& c : cases) {
        // The expected text serves as the trace, because the genre alone would not tell the two
        // Fantasy or the two Horror cases apart.
        SCOPED_TRACE(c.expected.toStdString());
        AICustomizerConfig config;
        config.selectedGenre = c.genre;
        c.edit(config);
        QStringList expected = kDefaultBlock;
        // Inserting, not replacing, gives 17 lines: the default character line moves from index 8
        // to 9 and the others after it follow.
        expected.insert(8, c.expected);
        EXPECT_EQ(blockLines(config), expected);
    }
}
