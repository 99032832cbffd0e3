/*
 * Shows a saved version's text and a header with its name, word count and age. refreshHeader and
 * refreshText each redraw their half from baseline_, and refreshText ends in applyTextStyle
 * because new text needs its spacing again. The text size lives in the user defaults: the stepper
 * writes it there, and the change notice brings the steppers of other panes into line. A timer
 * renews the header whenever the wording of the age is due to change.
 */
#include "Views/Editor/RewriteOriginalPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSpinBox>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "Platform/UserDefaults.h"
#include "ViewModels/EditorArea.h"
#include "ViewModels/SceneTexts.h"
#include "Views/Components/Decor.h"
#include "Views/Components/FollowFields.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

namespace Colors = Theme::Colors;

const QString kFontSizeKey = QStringLiteral("rewritePaneFontSize");
const QString kEmptyDraft = QStringLiteral("This draft was empty.");

}  // namespace

RewriteOriginalPane::RewriteOriginalPane(EditorArea& viewModel, SceneVersion baseline, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), baseline_(std::move(baseline)) {
    setObjectName(QStringLiteral("rewriteOriginalPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    auto* divider = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Colors::sepia, 0.2), 0);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    text_ = new QTextEdit;
    text_->setObjectName(QStringLiteral("originalText"));
    text_->setAccessibleName(QStringLiteral("Original text"));
    text_->setReadOnly(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setAcceptRichText(false);
    text_->setUndoRedoEnabled(false);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->document()->setDocumentMargin(16);
    // With the viewport unfilled and the transparent base colour set in applyTextStyle, the wash
    // drawn by paintEvent shows through behind the text.
    text_->viewport()->setAutoFillBackground(false);
    column->addWidget(text_, 1);

    onAppearanceChange(text_, [this] { applyTextStyle(); });
    // The age in the header moves on by the clock alone: told again when its text next changes.
    ageTimer_ = new QTimer(this);
    ageTimer_->setObjectName(QStringLiteral("ageTimer"));
    // Single shot, because refreshHeader works out a new wait each time from the age at that
    // moment.
    ageTimer_->setSingleShot(true);
    connect(ageTimer_, &QTimer::timeout, this, &RewriteOriginalPane::refreshHeader);
    followFields(this, viewModel, {EditorArea::Field::editorFontFamily}, [this] { applyTextStyle(); });
    // Another pane (or a later launch's) changed the shared size.
    connect(&UserDefaults::standard().notifier(), &UserDefaultsNotifier::changed, this,
            [this](const QString& key) {
                // A pane's own change comes back through this notice too; its stepper then already
                // shows the stored value, so nothing is set again.
                if (key == kFontSizeKey && fontSize_->value() != storedFontSize())
                    fontSize_->setValue(storedFontSize());
            });
    // These come last: refreshHeader starts ageTimer_, and refreshText styles text_ with the size
    // held by fontSize_, so all three must exist.
    refreshHeader();
    refreshText();
}

QWidget* RewriteOriginalPane::buildHeader() {
    auto* header = new Decor::RoundedPanel(Decor::RoundedPanel::tint(Colors::parchment, 1), 0);
    header->setObjectName(QStringLiteral("rewriteOriginalHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(new Decor::SymbolView(QStringLiteral("clock.arrow.circlepath"), Colors::sepia, 11), 0,
                   Qt::AlignVCenter);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    title_ = tintedLabel(QString(), Theme::serifFont(12, QFont::DemiBold), Colors::ink, nullptr);
    title_->setObjectName(QStringLiteral("originalTitle"));
    details_ = tintedLabel(QString(), Theme::systemFont(10), Colors::text(Colors::inkDust), nullptr);
    details_->setObjectName(QStringLiteral("originalDetails"));
    titles->addWidget(title_);
    titles->addWidget(details_);
    row->addLayout(titles, 1);

    fontSize_ = new QSpinBox;
    fontSize_->setObjectName(QStringLiteral("fontSizeStepper"));
    fontSize_->setAccessibleName(QStringLiteral("Reference text size"));
    fontSize_->setToolTip(QStringLiteral("Reference text size"));
    fontSize_->setRange(minFontSize, maxFontSize);
    fontSize_->setSingleStep(1);
    // Set before valueChanged is connected: the handler calls applyTextStyle, which uses text_,
    // and the constructor makes that only after the header.
    fontSize_->setValue(storedFontSize());
    connect(fontSize_, &QSpinBox::valueChanged, this, [this](int size) {
        // Writes only a size that differs from the stored one, so a value that came from the
        // defaults is not written back to them.
        if (size != storedFontSize()) UserDefaults::standard().set(kFontSizeKey, size);
        applyTextStyle();
    });
    row->addWidget(fontSize_, 0, Qt::AlignVCenter);
    return header;
}

int RewriteOriginalPane::storedFontSize() {
    // A stored 13.6 is rounded to 14, and a stored 40 is brought down to 22. Rounding comes before
    // the clamp, so the result is a whole size the stepper can show.
    const double stored = UserDefaults::standard().doubleValue(kFontSizeKey, defaultFontSize);
    return std::clamp(int(std::lround(stored)), minFontSize, maxFontSize);
}

QString RewriteOriginalPane::title(const SceneVersion& baseline) {
    return baseline.label.value_or(QStringLiteral("Original"));
}

bool RewriteOriginalPane::isEmptyDraft(const SceneVersion& baseline) {
    return decodePlainText(baseline.content).isEmpty();
}

QString RewriteOriginalPane::shownText(const SceneVersion& baseline) {
    const QString plain = decodePlainText(baseline.content);
    return plain.isEmpty() ? kEmptyDraft : plain;
}

void RewriteOriginalPane::setBaseline(SceneVersion baseline) {
    // An equal baseline leaves the document alone, since setting the text again would lose the
    // reader's selection.
    if (baseline == baseline_) return;
    baseline_ = std::move(baseline);
    refreshHeader();
    refreshText();
}

void RewriteOriginalPane::refreshHeader() {
    title_->setText(title(baseline_));
    const QString details =
        QStringLiteral("%1 words · %2")
            .arg(QString::number(baseline_.wordCount), baseline_.relativeTimeString(viewModel_->now()));
    if (details_->text() != details) details_->setText(details);
    // "Just now", then minutes, then hours; after a day the date, which stays.
    const qint64 age = std::max<qint64>(0, baseline_.createdAt.msecsTo(viewModel_->now()));
    constexpr qint64 minute = 60'000, hour = 60 * minute, day = 24 * hour;
    // The wait runs to the next full step of the age. At 90 seconds the step is a minute and the
    // wait 30 seconds; at 3 hours 20 minutes the step is an hour and the wait 40 minutes.
    const qint64 step = age < hour ? minute : hour;
    if (age < day)
        ageTimer_->start(int(step - age % step));
    else
        ageTimer_->stop();
}

void RewriteOriginalPane::refreshText() {
    const QString plain = decodePlainText(baseline_.content);
    // Kept in a field for applyTextStyle, which also runs without new text and shows the
    // empty-draft sentence in a paler colour.
    empty_ = plain.isEmpty();
    text_->setPlainText(empty_ ? kEmptyDraft : plain);
    applyTextStyle();
}

// The size and spacing go on every block; the colour comes from the palette, so a change of
// appearance does not touch the document.
void RewriteOriginalPane::applyTextStyle() {
    const int size = fontSize_->value();
    QFont font(viewModel_->editorFontFamily());
    font.setPointSizeF(size);
    text_->document()->setDefaultFont(font);
    QTextBlockFormat spacing;
    // The distance is added between lines and grows with the size: 7 at size 14, 11 at size 22.
    spacing.setLineHeight(size * 0.5, QTextBlockFormat::LineDistanceHeight);
    QTextCursor all(text_->document());
    // Merging over the whole document changes just the line height and leaves the blocks' other
    // properties alone. The cursor is a separate one, so the reader's selection stays.
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(spacing);

    QPalette palette = text_->palette();
    palette.setColor(QPalette::Text, empty_ ? Colors::sepia.color(0.5) : Colors::ink.color(0.82));
    palette.setColor(QPalette::Base, Qt::transparent);
    text_->setPalette(palette);
}

void RewriteOriginalPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colors::parchment.color(0.5));
}

}  // namespace quillory

#include "moc_RewriteOriginalPane.cpp"
