/*
 * Builds a fixed-size dialog whose result area turns between a start, a working and a result page,
 * and drives that area from a future. The page now on top is the state itself, so no separate flag
 * has to be kept in step. Pressing start or "Regenerate" only emits a signal; a subclass answers
 * it by calling run(), which shows the working page and later hands the settled text to
 * showResult(). A counter raised by each run tells the current reply from a late one.
 */
#include "Views/Plot/AISheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ViewModels/ErrorText.h"
#include "ViewModels/Settled.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

QPushButton* sheetButton(const QString& text, const char* name) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(text);
    // In a QDialog, Enter can press an auto-default button, so this keeps it from starting a
    // request or closing the sheet by accident.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The widgets are made without a parent; they get one when their layout or container is put into
// the sheet, which then deletes them.
AISheet::AISheet(const Texts& texts, QSize size, QWidget* parent) : QDialog(parent) {
    setWindowModality(Qt::WindowModal);
    setWindowTitle(texts.title);
    setFixedSize(size);
    fillBackground(this, Theme::Colors::paper);
    stack_ = new QVBoxLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("sheetHeader"));
    fillBackground(header, Theme::Colors::parchment);
    auto* row = new QHBoxLayout(header);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = tintedLabel(texts.title, Theme::Typography::sectionTitle(), Theme::Colors::ink, nullptr);
    title->setObjectName(QStringLiteral("sheetTitle"));
    titles->addWidget(title);
    caption_ = tintedLabel(QString(), Theme::Typography::caption(), Theme::Colors::sepia, nullptr);
    caption_->setObjectName(QStringLiteral("sheetCaption"));
    caption_->hide();
    titles->addWidget(caption_);
    row->addLayout(titles);
    row->addStretch(1);
    close_ = sheetButton(QString(), "closeSheet");
    close_->setAccessibleName(QStringLiteral("Close"));
    close_->setToolTip(QStringLiteral("Close"));
    close_->setFlat(true);
    close_->setIconSize(QSize(18, 18));
    close_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // The tint is baked into the icon, so the icon has to be made again when the appearance
    // changes.
    onAppearanceChange(close_, [this] {
        close_->setIcon(Icons::tinted(QStringLiteral("xmark.circle.fill"),
                                      Theme::Colors::glyph(Theme::Colors::inkDust).color()));
    });
    // Calls done() and not reject(), because the override of reject() does nothing while the sheet
    // is not dismissible, and this button has to work even then.
    connect(close_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    row->addWidget(close_);
    stack_->addWidget(header);
    stack_->addWidget(Decor::divider());

    // The result area's three states.
    area_ = new QStackedWidget;
    startPage_ = new QWidget;
    auto* startBox = new QVBoxLayout(startPage_);
    startBox->setContentsMargins(40, 40, 40, 40);
    start_ = sheetButton(texts.startLabel, "");
    start_->setObjectName(texts.startName);
    // The symbol's name is copied into the callback: texts is only a reference and may be gone by
    // the next appearance change.
    onAppearanceChange(start_, [this, symbol = texts.startSymbol] {
        start_->setIcon(Icons::tinted(symbol, prominentLabel(Theme::Colors::gold)));
        styleProminentButton(start_, Theme::Colors::gold);
    });
    startBox->addWidget(start_, 0, Qt::AlignHCenter | Qt::AlignTop);
    startBox->addStretch(1);
    connect(start_, &QPushButton::clicked, this, &AISheet::generateRequested);

    workingPage_ = new QWidget;
    auto* workingBox = new QVBoxLayout(workingPage_);
    workingBox->setContentsMargins(40, 40, 40, 40);
    workingBox->setSpacing(12);
    auto* spinner = new BusyIndicator(24);
    workingBox->addWidget(spinner, 0, Qt::AlignHCenter);
    auto* working = tintedLabel(texts.working, Theme::Typography::caption(), Theme::Colors::sepia, nullptr);
    working->setObjectName(QStringLiteral("workingText"));
    workingBox->addWidget(working, 0, Qt::AlignHCenter);
    workingBox->addStretch(1);

    resultPage_ = new QWidget;
    auto* resultBox = new QVBoxLayout(resultPage_);
    resultBox->setSpacing(16);
    // The AI's answer breaks a word or web address wider than the sheet where the line ends.
    result_ = paragraphLabel(QString(), Theme::Typography::body(), Theme::Colors::ink, 1, nullptr);
    result_->setObjectName(QStringLiteral("resultText"));
    result_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    resultBox->addWidget(result_);
    // Without these buttons regenerate_ stays null, so users of regenerateButton() have to check
    // it.
    if (texts.resultButtons) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        regenerate_ = sheetButton(QStringLiteral("Regenerate"), "regenerate");
        styleBorderedButton(regenerate_, Theme::Colors::sepia);
        // This is the same signal as the start button's, so a receiver can't tell a first request
        // from a repeated one.
        connect(regenerate_, &QPushButton::clicked, this, &AISheet::generateRequested);
        buttons->addWidget(regenerate_);
        auto* doneButton = sheetButton(QStringLiteral("Done"), "done");
        styleProminentButton(doneButton, Theme::Colors::gold);
        connect(doneButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
        buttons->addWidget(doneButton);
        resultBox->addLayout(buttons);
    }
    resultBox->addStretch(1);

    // QStackedWidget makes the first page added the current one, which is why a new sheet opens in
    // the start state.
    area_->addWidget(startPage_);
    area_->addWidget(workingPage_);
    area_->addWidget(resultPage_);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("resultArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(area_);
    fillBackground(scroll->viewport(), Theme::Colors::paper);
    fillBackground(area_, Theme::Colors::paper);
    // The scroll area has to stay the last item of the stack, since setMiddle() finds its place by
    // counting back from the end.
    stack_->addWidget(scroll, 1);
}

// With header, divider and result area in the stack, count is 3 and the section goes in at 2, its
// divider at 3, and the result area moves to 4. A second call would add its section below the
// first.
void AISheet::setMiddle(QWidget* middle) {
    const int at = stack_->count() - 1;
    stack_->insertWidget(at, middle);
    stack_->insertWidget(at + 1, Decor::divider());
}

AISheet::State AISheet::state() const {
    if (area_->currentWidget() == workingPage_) return State::working;
    if (area_->currentWidget() == resultPage_) return State::result;
    return State::start;
}

QString AISheet::resultText() const {
    return state() == State::result ? result_->text() : QString();
}

// QDialog sends both Escape and the window's close through here, so leaving out the base call
// keeps the sheet open.
void AISheet::reject() {
    if (dismissible_) QDialog::reject();
}

// An empty text counts as no result and leads back to the start page.
void AISheet::showResult(const QString& text) {
    result_->setText(text);
    area_->setCurrentWidget(text.isEmpty() ? startPage_ : resultPage_);
}

void AISheet::run(QFuture<QString> request) {
    result_->clear();
    area_->setCurrentWidget(workingPage_);
    // If request 1 is still running when "Regenerate" starts request 2, the reply to 1 finds
    // request_ at 2 and is dropped.
    const int mine = ++request_;
    // A reply for a sheet that has closed, or for a request since replaced, is dropped.
    whenSettled(this, request, [sheet = QPointer<AISheet>(this), mine](QFuture<QString> settled) {
        // The guarded pointer is null once the sheet is deleted, so it has to be tested before the
        // other two conditions read through it.
        if (!sheet || !sheet->isVisible() || mine != sheet->request_) return;
        QString text;
        // result() throws again what the request failed with; the error's text then takes the same
        // way as an answer.
        try {
            text = settled.result();
        } catch (...) {
            text = errorText(std::current_exception());
        }
        sheet->showResult(text);
    });
}

}  // namespace quillory

#include "moc_AISheet.cpp"
