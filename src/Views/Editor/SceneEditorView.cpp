#include "Views/Editor/SceneEditorView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegularExpression>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <utility>

#include "Models/WordCount.h"
#include "Platform/SceneText.h"
#include "Platform/UserDefaults.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/SceneEditSession.h"
#include "ViewModels/SceneTexts.h"
#include "ViewModels/Settled.h"
#include "Views/Components/ActionText.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FollowFields.h"
#include "Views/Components/InputRules.h"
#include "Views/Components/Motion.h"
#include "Views/Components/OnResize.h"
#include "Views/Components/SlideSlot.h"
#include "Views/Editor/AITextActions.h"
#include "Views/Editor/FormattingBar.h"
#include "Views/Editor/HoverableTextView.h"
#include "Views/Editor/RewriteOriginalPane.h"
#include "Views/Editor/RewriteStatusBar.h"
#include "Views/Editor/RichTextController.h"
#include "Views/Editor/RichTextEditor.h"
#include "Views/Editor/SceneInspectorView.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Field = EditorArea::Field;
using State = SceneEditSession::State;

constexpr int kInspectorWidth = 300;
// The rewrite's panes: the original's least and first widths, the draft's least width beside it, and
// the least height of each when they stand one above the other.
constexpr int kRewriteOriginalMinimum = 260, kRewriteOriginalIdeal = 380, kRewriteDraftMinimum = 340,
              kRewriteStackedMinimum = 120;

// The original beside the draft while both keep their least widths (the inspector's beside the draft
// included); in a narrower column the original stands above the draft, each the column's width.
void arrangeRewrite(QWidget* box, bool inspector) {
    auto* split = box ? box->findChild<QSplitter*>(QStringLiteral("rewriteSplit")) : nullptr;
    if (!split || split->count() < 2) return;
    QWidget* original = split->widget(0);
    QWidget* draftArea = split->widget(1);
    const int handle = split->handleWidth();
    const int draft = kRewriteDraftMinimum + (inspector ? kInspectorWidth + 1 : 0);
    const int room = box->width();
    const Qt::Orientation orientation =
        room >= kRewriteOriginalMinimum + handle + draft ? Qt::Horizontal : Qt::Vertical;
    // A writer's drag of the divider stands until the panes turn.
    const bool turned = !split->property("arranged").toBool() || split->orientation() != orientation;
    split->setProperty("arranged", true);
    split->setOrientation(orientation);
    if (orientation == Qt::Horizontal) {
        original->setMinimumSize(kRewriteOriginalMinimum, 0);
        draftArea->setMinimumSize(draft, 0);
        if (!turned) return;
        const int first = std::clamp(room - handle - draft, kRewriteOriginalMinimum, kRewriteOriginalIdeal);
        split->setSizes({first, std::max(draft, room - handle - first)});
    } else {
        original->setMinimumSize(0, kRewriteStackedMinimum);
        draftArea->setMinimumSize(0, kRewriteStackedMinimum);
        if (!turned) return;
        const int height = std::max(split->height(), 2 * kRewriteStackedMinimum);
        split->setSizes({height * 2 / 5, height - height * 2 / 5});
    }
}

QColor withOpacity(const Theme::Color& named, double opacity) {
    QColor color = named.color();
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

}  // namespace

// The locale's short time without seconds (some locales' short form carries them).
QString SceneEditorView::hourAndMinute(QTime time) {
    static const QRegularExpression seconds(QStringLiteral("[:.,]?s+"));
    const QLocale locale;
    return locale.toString(time, locale.timeFormat(QLocale::ShortFormat).remove(seconds));
}

// The widest the point-of-view chip's name is drawn.
constexpr int kPOVChipTextWidth = 120;
// The narrowest the title may become to keep the save state's room beside it.
constexpr int kTitleRoomKept = 360;

// A borderless button of the header: a symbol and a text in one colour, on an optional rounded fill.
// Colours are theme colours resolved when painted, so they follow the appearance.
class HeaderChip : public QToolButton {
  public:
    struct Tone {
        Theme::Color color;
        double opacity = 1;
    };

    HeaderChip(const QFont& font, int symbolSize, QMargins padding, int spacing, QWidget* parent = nullptr)
        : QToolButton(parent),
          symbolSize_(symbolSize),
          padding_(padding),
          spacing_(spacing),
          blend_(this, 1.0, [this](const double&) { update(); }) {
        setFont(font);
        setAutoRaise(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
    }

    // A change of what the chip says cross-fades over `seconds` (none: at once).
    void setFade(double seconds) { fadeSeconds_ = seconds; }
    // A longer text is cut short with "…" and shown whole on hover, above `help`.
    void setMaxTextWidth(int width, const QString& help) {
        maxTextWidth_ = width;
        help_ = help;
        setToolTip(help);
    }
    // How far the text shown now has faded in over the one before, 0 to 1.
    double blend() const { return blend_.value(); }
    // The room the widest of `texts` takes beside a symbol; kept while `setKeepingRoom(true)`, so what
    // is beside the chip never moves as the chip changes its words.
    void reserveRoomFor(const QStringList& texts) {
        const QFontMetrics metrics(font());
        reservable_ = 0;
        for (const QString& text : texts)
            reservable_ = std::max(reservable_, padding_.left() + padding_.right() + symbolSize_ + spacing_ +
                                                    metrics.horizontalAdvance(text));
    }
    int reservableRoom() const { return reservable_; }
    void setKeepingRoom(bool keeping) {
        const int room = keeping ? reservable_ : 0;
        if (room == reserved_) return;
        reserved_ = room;
        updateGeometry();
    }

    void show(const QString& symbol, const QString& text, Tone tone, std::optional<Tone> fill) {
        QString shown = text;
        if (maxTextWidth_ > 0) {
            shown = elidedText(QFontMetrics(font()), text, Qt::ElideRight, maxTextWidth_);
            setToolTip(shown == text ? help_ : text + u'\n' + help_);
        }
        if (fadeSeconds_ > 0 && (symbol != symbol_ || shown != words_)) {
            // The old words fade out from however far they had come in.
            before_ = {symbol_, words_, tone_};
            blend_.set(0.0);
            blend_.animateTo(1.0, Motion::easeInOut(fadeSeconds_));
        }
        symbol_ = symbol;
        tone_ = tone;
        fill_ = fill;
        words_ = shown;
        setText(actionText(shown));
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    const QString& symbol() const { return symbol_; }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        int width = padding_.left() + padding_.right() + metrics.horizontalAdvance(words_);
        if (!symbol_.isEmpty()) width += symbolSize_ + (words_.isEmpty() ? 0 : spacing_);
        width = std::max(width, reserved_);
        const int height = std::max(metrics.height(), symbolSize_) + padding_.top() + padding_.bottom();
        return {width, height};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (fill_) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), 6, 6);
            painter.fillPath(shape, withOpacity(fill_->color, fill_->opacity));
        }
        const double shown = blend_.value();
        if (shown < 1) {
            painter.setOpacity(1 - shown);
            paintWords(painter, before_.symbol, before_.text, before_.tone);
            painter.setOpacity(shown);
        }
        paintWords(painter, symbol_, words_, tone_);
        painter.setOpacity(1);
    }

  private:
    struct Words {
        QString symbol;
        QString text;
        Tone tone{Theme::Colors::sepia};
    };

    void paintWords(QPainter& painter, const QString& symbol, const QString& text, const Tone& tone) {
        const QColor ink = withOpacity(tone.color, tone.opacity);
        QRect area = rect().marginsRemoved(padding_);
        if (!symbol.isEmpty()) {
            const QRect box(area.left(), area.center().y() - symbolSize_ / 2, symbolSize_, symbolSize_);
            QPixmap shape = Icons::icon(symbol).pixmap(box.size(), devicePixelRatioF());
            QPainter tint(&shape);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(shape.rect(), ink);
            tint.end();
            painter.drawPixmap(box, shape);
            area.setLeft(box.right() + 1 + spacing_);
        }
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
    }

    int symbolSize_;
    QMargins padding_;
    int spacing_;
    QString symbol_;
    Tone tone_{Theme::Colors::sepia};
    std::optional<Tone> fill_;
    double fadeSeconds_ = 0;
    int maxTextWidth_ = 0;
    int reservable_ = 0;
    int reserved_ = 0;
    QString help_;
    // The text as painted; text() holds it escaped for the button.
    QString words_;
    Words before_;
    Motion::Tween<double> blend_;
};

SceneEditorView::SceneEditorView(EditorArea& viewModel, Scene scene, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      scene_(std::move(scene)),
      selectedPOVId_(scene_.povCharacterId),
      storedPOVId_(liveScene().povCharacterId),
      storedBaselineId_(liveScene().rewriteBaselineVersionId) {
    setObjectName(QStringLiteral("sceneEditorView"));
    session_ = new SceneEditSession(viewModel.viewModel(), scene_.id, scene_.content,
                                    SceneEditSession::defaultInterval, {}, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildEditorArea();
    header_ = buildHeader();
    column->addWidget(header_);
    formattingBar_ = new FormattingBar(viewModel, *controller_);
    column->addWidget(formattingBar_);
    divider_ = new QWidget;
    divider_->setFixedHeight(1);
    column->addWidget(divider_);
    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    column->addLayout(body_, 1);
    body_->addWidget(editorArea_);

    commentAction_ = new QAction(Icons::icon(QStringLiteral("bubble.left.and.text.bubble.right")),
                                 QStringLiteral("Comment"), this);
    commentAction_->setObjectName(QStringLiteral("commentAction"));
    commentAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+C")));
    commentAction_->setToolTip(QStringLiteral("Comment on the selected text (Ctrl+Alt+C)"));
    connect(commentAction_, &QAction::triggered, this, [this] { addCommentOnSelection(); });
    rewriteAction_ = new QAction(Icons::icon(QStringLiteral("arrow.triangle.branch")),
                                 QStringLiteral("Rewrite Chapter"), this);
    rewriteAction_->setObjectName(QStringLiteral("rewriteAction"));
    rewriteAction_->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
    connect(rewriteAction_, &QAction::triggered, this, [this] {
        if (liveScene().isRewriting()) return;
        flushSave();
        enterDraft_ = true;
        viewModel_.beginRewrite(liveScene());
    });
    addActions({saveAction_, commentAction_, rewriteAction_});
    addActions(formattingBar_->shortcutActions());

    connect(editor_, &RichTextEditor::storedTextEdited, this, &SceneEditorView::onEdited);
    connect(session_, &SceneEditSession::stateChanged, this, [this] {
        // The header reports this save's failure; the main window's bar stays quiet about it.
        if (session_->state() == State::saving) {
            if (!savingScope_) savingScope_.emplace();
        } else {
            savingScope_.reset();
        }
        refreshSaveState();
    });
    connect(session_, &SceneEditSession::reloaded, this, [this](const QString& text) {
        editor_->setStoredText(text);
        countWords();
        refreshCommentHighlights();
    });

    followFields(this, viewModel, {Field::characters}, [this] { rebuildPOVMenu(); });
    followFields(this, viewModel, {Field::characters, Field::locations}, [this] { passNamesToSpelling(); });
    passNamesToSpelling();
    followFields(this, viewModel, {Field::selectedScene}, [this] { followStoredScene(); });
    followFields(this, viewModel, {Field::selectedScene, Field::rewriteBaseline}, [this] {
        refreshBody();
        refreshRewriteAction();
    });
    followFields(this, viewModel, {Field::showSceneInspector}, [this] { refreshInspector(); });
    followFields(this, viewModel, {Field::sceneComments}, [this] { refreshCommentHighlights(); });
    // The marks' washes are chosen for the page they lie on.
    onAppearanceChange(editor_->textView(), "commentMarks", [this] { refreshCommentHighlights(); });
    followFields(this, viewModel, {Field::pendingCommentFocus}, [this] { focusPendingComment(); });
    followFields(this, viewModel, {Field::pendingHighlightRange}, [this] { selectPendingHighlight(); });
    // A search hit in another scene is asked for before this editor exists.
    QMetaObject::invokeMethod(this, &SceneEditorView::selectPendingHighlight, Qt::QueuedConnection);
    connect(&UserDefaults::standard().notifier(), &UserDefaultsNotifier::changed, this,
            [this](const QString& key) {
                if (key == QLatin1String("isSpellCheckEnabled")) applySpellingPreference();
            });
    followFields(this, viewModel, {Field::isTypewriterModeEnabled},
                 [this] { editor_->setTypewriterModeEnabled(viewModel_.isTypewriterModeEnabled()); });
    followFields(this, viewModel, {Field::isCharacterHoverEnabled},
                 [this] { editor_->setCharacterHoverEnabled(viewModel_.isCharacterHoverEnabled()); });

    editor_->setStoredText(session_->text());
    countWords();
    rebuildPOVMenu();
    refreshHeader();
    refreshSaveState();
    refreshBody();
    refreshInspector();
    refreshRewriteAction();
    applyColors();
}

// Whoever removes the editor stores its text first; this is the last chance for typing that got here
// some other way.
SceneEditorView::~SceneEditorView() {
    session_->close();
}

QWidget* SceneEditorView::buildHeader() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("sceneHeaderBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QFont titleFont = Theme::systemFont(16, QFont::DemiBold);
    titleFont.setFamily(Fonts::serifFamily());
    // A long title wraps rather than widen the bar, breaking a word longer than the line: the whole
    // title is read.
    title_ = paragraphLabel(QString(), titleFont, Theme::Colors::ink, 1, bar);
    title_->setObjectName(QStringLiteral("sceneTitle"));
    words_ = new QLabel;
    words_->setObjectName(QStringLiteral("wordCount"));
    words_->setFont(Theme::Typography::caption());
    titles->addWidget(title_);
    titles->addWidget(words_);
    row->addLayout(titles, 1);

    pov_ = new HeaderChip(Theme::systemFont(12, QFont::Medium), 11, QMargins(9, 5, 9, 5), 5);
    pov_->setObjectName(QStringLiteral("povMenu"));
    // A long name is cut short rather than squeeze the title into a column of single words.
    pov_->setMaxTextWidth(kPOVChipTextWidth, QStringLiteral("Set POV character for this scene"));
    pov_->setPopupMode(QToolButton::InstantPopup);
    povMenu_ = new QMenu(pov_);
    povMenu_->setObjectName(QStringLiteral("povMenuItems"));
    pov_->setMenu(povMenu_);
    // The menu opens on the scene's point of view, so the arrows go on from where the writer is.
    connect(povMenu_, &QMenu::aboutToShow, this, [this] {
        if (povCurrent_) povMenu_->setActiveAction(povCurrent_);
    });
    row->addWidget(pov_);

    save_ = new HeaderChip(Theme::systemFont(11), 11, QMargins(4, 2, 4, 2), 4);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setMinimumWidth(0);
    save_->setFade(0.2);
    // A long title wraps where it will stay: "Saving…" appearing at the first key must not move the text.
    save_->reserveRoomFor({QStringLiteral("Saving…"), QStringLiteral("Not saved"),
                           QStringLiteral("Saved ") + hourAndMinute(QTime(23, 58)),
                           QStringLiteral("Saved ") + hourAndMinute(QTime(10, 58))});
    connect(save_, &QToolButton::clicked, this, [this] { flushSave(); });
    saveAction_ = new QAction(this);
    saveAction_->setObjectName(QStringLiteral("saveAction"));
    saveAction_->setShortcut(QKeySequence::Save);
    connect(saveAction_, &QAction::triggered, this, [this] { flushSave(); });
    row->addWidget(save_);
    // A narrow column gives all its room to the title, which would otherwise run into many lines.
    new OnResize(bar, [this, bar, row] {
        const int spacing = row->spacing();
        int title = bar->width() - row->contentsMargins().left() - row->contentsMargins().right() - spacing;
        if (!pov_->isHidden()) title -= pov_->sizeHint().width() + spacing;
        save_->setKeepingRoom(title - save_->reservableRoom() >= kTitleRoomKept);
    });
    return bar;
}

void SceneEditorView::buildEditorArea() {
    editorArea_ = new QWidget;
    editorArea_->setObjectName(QStringLiteral("editorArea"));
    editorRow_ = new QHBoxLayout(editorArea_);
    editorRow_->setContentsMargins(0, 0, 0, 0);
    editorRow_->setSpacing(0);
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(24, 24, 24, 24);
    editor_ = new RichTextEditor(&viewModel_);
    if (scene_.id) markSceneText(editor_->textView(), *scene_.id);
    editor_->setObjectName(QStringLiteral("richTextEditor"));
    editor_->setFontSize(14);
    editor_->setRichText(true);
    editor_->setTypewriterModeEnabled(viewModel_.isTypewriterModeEnabled());
    editor_->setCharacterHoverEnabled(viewModel_.isCharacterHoverEnabled());
    padding->addWidget(editor_);
    editorRow_->addWidget(padded, 1);
    controller_ = new RichTextController(editor_, this);
    editor_->setOnAIEdit([this](const QString& text, const QString& instruction, TextRange range) {
        if (text.isEmpty()) return;
        replacePassage(viewModel_.performAIEdit(text, instruction), range, text);
    });
    editor_->setOnAIExpand([this](const QString& note, TextRange passage) {
        replacePassage(viewModel_.expandText(note), passage,
                       QStringLiteral("++") + note + QStringLiteral("++"));
    });
}

// A reply to an editor that is gone is dropped; a failure was reported by the view model (its alert)
// and leaves the text as it is.
void SceneEditorView::replacePassage(QFuture<QString> reply, TextRange range, const QString& expected) {
    whenSettled(this, std::move(reply), [this, range, expected](QFuture<QString> settled) {
        QString text;
        try {
            text = settled.result();
        } catch (...) {
            return;
        }
        const QString shown = SceneText::documentText(*editor_->textView()->document());
        const std::optional<TextRange> target = AITextActions::locatePassage(shown, range, expected);
        if (!target || !controller_->replaceRange(*target, text))
            viewModel_.reportReplyNotApplied(AITextActions::passageChangedMessage());
    });
}

void SceneEditorView::setScene(Scene scene) {
    scene_ = std::move(scene);
    if (inspector_) inspector_->setScene(scene_);
    refreshHeader();
}

void SceneEditorView::flushSave() {
    session_->flush();
    if (inspector_) inspector_->flush();
}

Scene SceneEditorView::liveScene() const {
    const std::optional<Scene>& selected = viewModel_.selectedScene();
    return selected && selected->id == scene_.id ? *selected : scene_;
}

// Feedback compares what is on screen, which may be ahead of the stored text.
Scene SceneEditorView::draftScene() const {
    Scene draft = liveScene();
    draft.content = session_->text();
    return draft;
}

QString SceneEditorView::currentPOVName() const {
    if (selectedPOVId_)
        for (const Character& character : viewModel_.characters())
            if (character.id == selectedPOVId_) return character.name;
    return QStringLiteral("No POV");
}

// Formats drawn over the text (the dark appearance's ink) can announce the same text again: that is
// no change to save.
void SceneEditorView::onEdited(const QString& stored) {
    if (stored == session_->text()) return;
    session_->edit(stored);
    countWords();
    if (inspector_) inspector_->textEdited();
}

void SceneEditorView::countWords() {
    wordCount_ = paragraphWords_.count(*editor_->textView()->document());
    words_->setText(QStringLiteral("%1 words").arg(wordCount_));
    if (rewriteStatus_ && viewModel_.rewriteBaseline())
        rewriteStatus_->setDraft(draftScene(), *viewModel_.rewriteBaseline(), wordCount_);
}

void SceneEditorView::refreshHeader() {
    // The name the chapter list gives the scene, so an untitled one reads the same in both.
    const QString title = sceneDisplayTitle(scene_);
    title_->setText(title);
    const bool chosen = selectedPOVId_.has_value();
    pov_->show(chosen ? QStringLiteral("person.fill") : QStringLiteral("person.slash"), currentPOVName(),
               chosen ? HeaderChip::Tone{Theme::Colors::text(Theme::Colors::gold)}
                      : HeaderChip::Tone{Theme::Colors::text(Theme::Colors::sepia)},
               chosen ? HeaderChip::Tone{Theme::Colors::gold, 0.12}
                      : HeaderChip::Tone{Theme::SystemColors::secondary, 0.08});
    pov_->setVisible(!viewModel_.characters().isEmpty());
}

double SceneEditorView::saveStateShown() const {
    return save_->blend();
}

void SceneEditorView::refreshSaveState() {
    const HeaderChip::Tone quiet{Theme::Colors::text(Theme::Colors::inkDust)};
    switch (session_->state()) {
        case State::idle:
            save_->show({}, {}, quiet, std::nullopt);
            break;
        case State::pending:
        case State::saving:
            save_->show(QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("Saving…"), quiet,
                        std::nullopt);
            break;
        case State::saved:
            save_->show(QStringLiteral("checkmark.circle"),
                        QStringLiteral("Saved ") + hourAndMinute(session_->savedAt()->toLocalTime().time()),
                        quiet, std::nullopt);
            break;
        case State::failed:
            save_->show(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Not saved"),
                        {Theme::Colors::text(Theme::Colors::burgundy)}, std::nullopt);
            break;
    }
    save_->setToolTip(session_->state() == State::failed
                          ? SceneEditSession::failureText(session_->error())
                          : QStringLiteral("Autosaves as you write — Ctrl+S saves now"));
    // An empty label still takes Ctrl+S and clicks; it only shows nothing, so Tab passes it by.
    save_->setAccessibleName(save_->text().isEmpty() ? QStringLiteral("Save now") : save_->text());
    save_->setFocusPolicy(save_->text().isEmpty() ? Qt::NoFocus : Qt::TabFocus);
}

void SceneEditorView::rebuildPOVMenu() {
    povMenu_->clear();
    QAction* none = povMenu_->addAction(
        Icons::icon(selectedPOVId_ ? QStringLiteral("person.slash") : QStringLiteral("checkmark")),
        QStringLiteral("No POV"));
    connect(none, &QAction::triggered, this, [this] { savePOV(std::nullopt); });
    povCurrent_ = none;
    povMenu_->addSeparator();
    for (const Character& character : viewModel_.characters()) {
        const bool current = character.id == selectedPOVId_;
        QAction* item = addNamedAction(povMenu_, character.name);
        item->setIcon(Icons::icon(current ? QStringLiteral("checkmark") : QStringLiteral("person")));
        connect(item, &QAction::triggered, this, [this, id = character.id] { savePOV(id); });
        if (current) povCurrent_ = item;
    }
    refreshHeader();
}

// The stored scene's point of view wins whenever it changes, whoever changed it.
void SceneEditorView::followStoredScene() {
    const std::optional<Scene>& selected = viewModel_.selectedScene();
    if (!selected || selected->id != scene_.id) return;
    if (selected->povCharacterId != storedPOVId_) {
        storedPOVId_ = selected->povCharacterId;
        selectedPOVId_ = storedPOVId_;
        rebuildPOVMenu();
    }
    // The rewrite layout comes as a rewrite starts and goes as it ends.
    if (selected->rewriteBaselineVersionId != storedBaselineId_) {
        storedBaselineId_ = selected->rewriteBaselineVersionId;
        viewModel_.loadRewriteBaseline(selected);
    }
}

// Only the point of view is written: the stored notes, tags and status (perhaps just edited in the
// inspector) stay as they are.
void SceneEditorView::savePOV(std::optional<qint64> characterId) {
    selectedPOVId_ = characterId;
    rebuildPOVMenu();
    if (!scene_.id) return;
    viewModel_.storeScenePOV(*scene_.id, characterId);
}

void SceneEditorView::addCommentOnSelection() {
    if (!scene_.id) return;
    const std::optional<RichTextController::Selection> selection = controller_->selectedPlainRange();
    if (!selection) return;
    // A failed write is reported by the main window's bar; the inspector opens either way.
    const bool added = viewModel_.addSceneComment(*scene_.id, selection->range, selection->text, QString());
    viewModel_.setShowSceneInspector(true);
    if (!added) return;
    // The new note opens for writing: the newest comment of the scene is the one just stored.
    std::optional<qint64> newest;
    for (const SceneComment& comment : viewModel_.sceneComments())
        if (comment.sceneId == scene_.id && comment.id && (!newest || *comment.id > *newest))
            newest = comment.id;
    refreshInspector();
    if (newest && inspector_) inspector_->editComment(*newest);
}

// Anchored on the text as shown, which may be ahead of the stored text.
void SceneEditorView::refreshCommentHighlights() {
    const QString plain = SceneText::documentText(*editor_->textView()->document());
    QList<TextRange> open, resolved;
    for (const SceneComment& comment : viewModel_.sceneComments()) {
        if (comment.sceneId != scene_.id) continue;
        if (const std::optional<TextRange> range = comment.resolvedRange(plain))
            (comment.isResolved ? resolved : open).append(*range);
    }
    controller_->applyCommentHighlights(open, resolved);
}

void SceneEditorView::focusPendingComment() {
    const std::optional<TextRange> range = viewModel_.pendingCommentFocus();
    if (!range) return;
    controller_->scrollToAndSelect(*range);
    viewModel_.setPendingCommentFocus(std::nullopt);
}

// The writer's own names are words: the cast's and the places'.
void SceneEditorView::passNamesToSpelling() {
    QStringList names;
    for (const Character& character : viewModel_.characters()) names.append(character.name);
    for (const Location& location : viewModel_.locations()) names.append(location.name);
    controller_->setKnownNames(names);
}

// A search hit clicked: selected and scrolled to once, in this scene only. The keyboard goes to the
// hit too: while the search sheet stays in front, the window keeps it for when the sheet closes.
void SceneEditorView::selectPendingHighlight() {
    const std::optional<TextRange> range = viewModel_.pendingHighlightRange();
    const std::optional<Scene>& selected = viewModel_.selectedScene();
    if (!range || !selected || selected->id != scene_.id) return;
    controller_->scrollToAndSelect(*range);
    editor_->textView()->setFocus(Qt::OtherFocusReason);
    viewModel_.setPendingHighlightRange(std::nullopt);
}

// The rewrite layout while this scene is being rewritten and its original is loaded; the editor
// area moves between the layouts, keeping its text, selection and undo history.
void SceneEditorView::refreshBody() {
    const Scene live = liveScene();
    const std::optional<SceneVersion>& baseline = viewModel_.rewriteBaseline();
    const bool rewriting = live.isRewriting() && baseline && baseline->sceneId == live.id;
    if (rewriting && !rewriteBox_) {
        rewriteBox_ = new QWidget;
        rewriteBox_->setObjectName(QStringLiteral("rewriteLayout"));
        auto* stack = new QVBoxLayout(rewriteBox_);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        rewriteStatus_ = new RewriteStatusBar(viewModel_, draftScene(), *baseline, wordCount_);
        stack->addWidget(rewriteStatus_);
        auto* split = new QSplitter(Qt::Horizontal);
        split->setObjectName(QStringLiteral("rewriteSplit"));
        split->setChildrenCollapsible(false);
        rewriteOriginal_ = new RewriteOriginalPane(viewModel_, *baseline);
        split->addWidget(rewriteOriginal_);
        split->addWidget(editorArea_);
        split->setStretchFactor(1, 1);
        stack->addWidget(split, 1);
        // The box takes the column's width, whatever its panes ask, and arranges them to fit it.
        rewriteBox_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        new OnResize(rewriteBox_, [this] { arrangeRewrite(rewriteBox_, viewModel_.showSceneInspector()); });
        arrangeRewrite(rewriteBox_, viewModel_.showSceneInspector());
        body_->addWidget(rewriteBox_);
        if (std::exchange(enterDraft_, false)) editor_->textView()->setFocus(Qt::OtherFocusReason);
    } else if (!rewriting && rewriteBox_) {
        // The rewrite's controls go with its layout: one that held the keyboard (Keep, Discard) hands
        // it to the text, not round to the window's first control.
        const QWidget* held = window()->focusWidget();
        const bool hadKeyboard = held && rewriteBox_->isAncestorOf(held);
        editorArea_->setMinimumSize(0, 0);
        body_->addWidget(editorArea_);
        delete rewriteBox_;
        if (hadKeyboard) editor_->textView()->setFocus(Qt::OtherFocusReason);
    } else if (rewriting) {
        rewriteStatus_->setDraft(draftScene(), *baseline, wordCount_);
        rewriteOriginal_->setBaseline(*baseline);
    }
}

void SceneEditorView::refreshInspector() {
    const bool shown = viewModel_.showSceneInspector();
    if (shown && !inspector_) {
        inspectorDivider_ = new QWidget;
        inspectorDivider_->setFixedWidth(1);
        inspector_ = new SceneInspectorView(viewModel_, scene_);
        // Comments anchor on the text as shown, which may be ahead of the stored text.
        inspector_->setPlainTextSource(
            [this] { return SceneText::documentText(*editor_->textView()->document()); });
        inspector_->setFixedWidth(kInspectorWidth);
        inspectorSlot_ = new SlideSlot(inspectorDivider_, inspector_, false);
        inspectorSlot_->setObjectName(QStringLiteral("inspectorSlot"));
        editorRow_->addWidget(inspectorSlot_);
        applyColors();
    }
    if (!inspectorSlot_) return;
    // What was typed is stored as the panel starts to leave, not when it is out of sight.
    if (!shown && inspector_) inspector_->flush();
    inspectorSlot_->setShown(shown, Motion::easeInOut(0.18));
    arrangeRewrite(rewriteBox_, shown);
}

void SceneEditorView::refreshRewriteAction() {
    const bool rewriting = liveScene().isRewriting();
    rewriteAction_->setEnabled(!rewriting);
    rewriteAction_->setToolTip(
        rewriting ? QStringLiteral("Already rewriting this chapter")
                  : QStringLiteral("Freeze this draft and rewrite it alongside the original (Ctrl+Shift+R)"));
}

QList<QAction*> SceneEditorView::toolbarActions() const {
    return {commentAction_, rewriteAction_};
}

void SceneEditorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (scene_.id) viewModel_.loadSceneComments(*scene_.id);
    viewModel_.loadRewriteBaseline(liveScene());
    focusPendingComment();
    applySpellingPreference();
}

void SceneEditorView::applySpellingPreference() {
    controller_->applySpellCheck(viewModel_.isSpellCheckEnabled());
}

void SceneEditorView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
}

void SceneEditorView::applyColors() {
    setBackground(header_, Theme::Colors::parchment);
    setTextColor(title_, Theme::Colors::ink);
    setTextColor(words_, Theme::Colors::sepia);
    setBackground(divider_, withOpacity(Theme::Colors::sepia, 0.2));
    setBackground(editorArea_, Theme::Colors::vellum);
    if (inspectorDivider_) setBackground(inspectorDivider_, withOpacity(Theme::Colors::sepia, 0.2));
    editor_->setForcedTextColor(Theme::currentScheme() == ColorScheme::dark
                                    ? std::optional<QColor>(Theme::Colors::inkNS.color())
                                    : std::nullopt);
}

}  // namespace quillory

#include "moc_SceneEditorView.cpp"
