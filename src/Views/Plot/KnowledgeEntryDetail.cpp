/*
 * Lays out the whole pane for one knowledge entry in the constructor: a header, then the notes,
 * the revealing scene and the characters' awareness, with each of those three left out when it has
 * nothing to show. The entry and the lists are read only while building; what must outlive that is
 * copied into the lambdas. Clicks change nothing here but go out through the two callbacks.
 * Colours are set inside appearance callbacks, so those hold copies of the values they paint with.
 * Object names tie the awareness buttons to their later lookup.
 */
#include "Views/Plot/KnowledgeEntryDetail.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ViewModels/SceneTexts.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/HexColor.h"
#include "Views/Plot/POVCharacterInitial.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

namespace {

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

// Character 7 gives "knows-7" or "unaware-7". The constructor names the buttons with this and
// awarenessButton searches by it, so both must keep using the one function.
QString buttonName(qint64 characterId, Awareness choice) {
    return QStringLiteral("%1-%2").arg(choice == Awareness::knows ? u"knows" : u"unaware").arg(characterId);
}

// "Knows" or "Unaware": its colour on a faint tint while active, sepia on grey otherwise.
QPushButton* awareness(Awareness choice, bool active, QWidget* parent) {
    const bool knows = choice == Awareness::knows;
    auto* button = new QPushButton(knows ? QStringLiteral("Knows") : QStringLiteral("Unaware"), parent);
    button->setFont(Theme::TextStyles::caption());
    // The button holds no state of its own: `active` is fixed when it is built, and a click alone
    // leaves its look unchanged.
    button->setCheckable(false);
    button->setProperty("active", active);
    button->setCursor(Qt::PointingHandCursor);
    const QString symbol = knows ? QStringLiteral("eye.fill") : QStringLiteral("eye.slash.fill");
    const Theme::Color tone = knows ? Theme::SystemColors::green : Theme::SystemColors::orange;
    // Captured by value, since the callback can run after this function has returned.
    onAppearanceChange(button, [button, symbol, tone, active] {
        const QColor text = active ? Theme::Colors::text(tone).color() : Theme::Colors::sepia.color();
        const QColor back = active ? tone.color(0.2) : Theme::SystemColors::secondary.color(0.1);
        button->setIcon(Icons::tinted(symbol, text));
        // HexArgb keeps the alpha in the colour's name; the default form drops it and would paint
        // the faint tint as a solid block.
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                                             " border-radius: 6px; padding: 4px 8px; }")
                                  .arg(text.name(QColor::HexArgb), back.name(QColor::HexArgb)));
    });
    return button;
}

// Takes a layout not yet set on a widget. setLayout hands the layout and the widgets in it to the
// panel, which is why callers may create those widgets without a parent. Margins set on `content`
// beforehand are overwritten.
QWidget* card(QLayout* content, QWidget* parent) {
    auto* panel = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::vellum, 1), 8, parent);
    content->setContentsMargins(12, 10, 12, 10);
    panel->setLayout(content);
    return panel;
}

}  // namespace

// `onEdit` must hold a callable, as it is invoked without a check.
KnowledgeEntryDetail::KnowledgeEntryDetail(const POVKnowledgeEntry& entry, const QList<Character>& characters,
                                           const QList<TimelineItem>& allScenes, std::function<void()> onEdit,
                                           Toggle onToggle, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("knowledgeEntryDetail"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    const QColor tone = colorFromHex(color(entry.category));

    // Header.
    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* symbol = new QLabel(this);
    // The symbol is as tall as one line of the title's font, so the two match beside each other.
    const int symbolSize = QFontMetrics(Theme::TextStyles::title2()).height();
    // `name` is computed now and stored, because `entry` is a reference that may be gone when the
    // callback runs again.
    onAppearanceChange(symbol, [symbol, tone, symbolSize, name = icon(entry.category)] {
        symbol->setPixmap(
            Icons::tinted(name, Theme::Colors::glyph(tone).color()).pixmap(symbolSize, symbolSize));
    });
    header->addWidget(symbol, 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    QLabel* title =
        paragraphLabel(entry.title, bold(Theme::TextStyles::title2()), Theme::Colors::ink, 1, this);
    title->setObjectName(QStringLiteral("entryTitle"));
    names->addWidget(title);
    auto* category = new QLabel(toRaw(entry.category), this);
    category->setObjectName(QStringLiteral("entryCategory"));
    category->setFont(Theme::TextStyles::caption());
    tintText(category, Theme::Colors::text(tone));
    names->addWidget(category);
    header->addLayout(names, 1);
    auto* edit = new QPushButton(QStringLiteral("Edit"), this);
    edit->setObjectName(QStringLiteral("editEntry"));
    styleBorderedButton(edit, Theme::Colors::sepia);
    connect(edit, &QPushButton::clicked, this, [onEdit = std::move(onEdit)] { onEdit(); });
    header->addWidget(edit, 0, Qt::AlignTop);
    column->addLayout(header);

    // Adds a headed box to the column at once and returns the stack to fill. The order of calls is
    // therefore the order on screen, and a call with nothing to add would leave a bare heading, so
    // test for content first.
    auto section = [&](const QString& heading, const QString& name) {
        auto* box = new QWidget(this);
        box->setObjectName(name);
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        stack->addWidget(tintedLabel(heading, Theme::TextStyles::headline(), Theme::Colors::sepia, box));
        column->addWidget(box);
        return stack;
    };

    if (!entry.notes.isEmpty()) {
        QVBoxLayout* notes = section(QStringLiteral("Notes"), QStringLiteral("notesSection"));
        QLabel* text = paragraphLabel(entry.notes, Theme::TextStyles::body(), Theme::Colors::ink, 1, this);
        text->setObjectName(QStringLiteral("entryNotes"));
        notes->addWidget(text);
    }

    // An entry without a scene skips the search, and an id not among `allScenes` finds nothing;
    // both end at end(), which leaves the section out.
    const auto revealing =
        entry.sceneId ? std::find_if(allScenes.begin(), allScenes.end(),
                                     [&](const TimelineItem& item) { return item.scene.id == entry.sceneId; })
                      : allScenes.end();
    if (revealing != allScenes.end()) {
        QVBoxLayout* revealed = section(QStringLiteral("Revealed In"), QStringLiteral("revealedInSection"));
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* film = new QLabel;
        // A thin symbol: the text side of gold, so that as drawn it clears the symbol floor.
        tintSymbol(film, QStringLiteral("film"), 16, Theme::Colors::text(Theme::Colors::gold));
        row->addWidget(film);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel* sceneTitle =
            paragraphLabel(sceneDisplayTitle(revealing->scene), bold(Theme::TextStyles::subheadline()),
                           Theme::Colors::ink, 1, nullptr);
        sceneTitle->setObjectName(QStringLiteral("revealedScene"));
        texts->addWidget(sceneTitle);
        texts->addWidget(paragraphLabel(revealing->chapter.title, Theme::TextStyles::caption(),
                                        Theme::Colors::sepia, 1, nullptr));
        row->addLayout(texts, 1);
        revealed->addWidget(card(row, this));
    }

    const QList<Character> tellers = povCharacters(characters, allScenes);
    if (!tellers.isEmpty()) {
        QVBoxLayout* awarenessSection =
            section(QStringLiteral("POV Character Awareness"), QStringLiteral("awarenessSection"));
        awarenessSection->setSpacing(12);
        for (const Character& character : tellers) {
            // Relies on every character from povCharacters having an id.
            const qint64 id = *character.id;
            auto* row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(new POVCharacterInitial(character.name, 32));
            // A long name wraps, so "Knows" and "Unaware" keep their room.
            QLabel* name = paragraphLabel(character.name, Theme::TextStyles::subheadline(),
                                          Theme::Colors::ink, 1, nullptr);
            name->setObjectName(QStringLiteral("awarenessName"));
            row->addWidget(name, 1);
            // The two lists are looked up independently: a character in neither gets two grey
            // buttons. With id 7 in `knownByCharacterIds` alone, "knows-7" is active and
            // "unaware-7" is not.
            for (const Awareness choice : {Awareness::knows, Awareness::unaware}) {
                const QList<qint64>& list =
                    choice == Awareness::knows ? entry.knownByCharacterIds : entry.unknownToCharacterIds;
                QPushButton* button = awareness(choice, list.contains(id), nullptr);
                button->setObjectName(buttonName(id, choice));
                // Reports the choice pressed, even when it is already active; what that means is
                // left to `onToggle`.
                connect(button, &QPushButton::clicked, this,
                        [onToggle, id, choice] { onToggle(id, choice); });
                row->addWidget(button);
            }
            awarenessSection->addWidget(card(row, this));
        }
    }
    // Takes up the spare height, so the sections stay together at the top.
    column->addStretch();
}

// The search goes down through the nested cards. Gives null for a character with no awareness row.
QPushButton* KnowledgeEntryDetail::awarenessButton(qint64 characterId, Awareness choice) const {
    return findChild<QPushButton*>(buttonName(characterId, choice));
}

}  // namespace quillory

#include "moc_KnowledgeEntryDetail.cpp"
