/*
 * Delays and stores a plan's typing, and supplies the fields, buttons, labels and row painting its
 * steps share. PlanTextEdit emits `edited` for typing; a step that passes this on to
 * PlanEdit::changed() gets its store callback run after a pause, or sooner when a flush is asked
 * for. List rows go through one elide-and-measure scheme, so the painting and the row size must
 * keep the same margins. Colours are set inside appearance callbacks where they end up in style
 * sheets or icons, as those do not follow a theme by themselves.
 */
#include "Views/Snowflake/SnowflakeStepParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QVBoxLayout>

#include "ViewModels/SettleOnce.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Components/DossierWidgets.h"
#include "Views/Components/ElidedText.h"
#include "Views/Components/FocusReveal.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/TextLines.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Fonts.h"
#include "Views/Style/Icons.h"

namespace quillory {

PlanEdit::PlanEdit(SnowflakePlanner& viewModel, std::function<bool()> store, QObject* owner)
    : QObject(owner), store_(std::move(store)), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("planEditTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(interval);
    connect(timer_, &QTimer::timeout, this, [this] { flush(); });
    // Direct, so the text is stored before the sender's emit returns. A queued call would run
    // after whatever the sender does next, and on quit the event loop might no longer deliver it.
    connect(
        &viewModel, &SnowflakePlanner::pendingSaveFlushRequested, this, [this] { flush(); },
        Qt::DirectConnection);
    connect(
        &viewModel, &SnowflakePlanner::flushRequested, this, [this] { flush(); }, Qt::DirectConnection);
    connect(
        qApp, &QCoreApplication::aboutToQuit, this, [this] { flush(); }, Qt::DirectConnection);
}

// Starting a running timer restarts it, so only a pause triggers the store: changes at 0, 200 and
// 400 ms lead to one store at 900 ms.
void PlanEdit::changed() {
    pending_ = true;
    timer_->start();
}

// Returns true when nothing is pending, and also once finish() has removed the callback. After a
// failed store the timer stays stopped, so an idle field does not retry every half second.
bool PlanEdit::flush() {
    timer_->stop();
    if (!pending_ || !store_) return true;
    // Cleared first: a store that announces (and so asks for a flush) does not store twice.
    pending_ = false;
    // A change made while the store runs sets `pending_` again and restarts the timer. Success
    // therefore returns without clearing the flag, or that change would be lost.
    if (store_()) return true;
    pending_ = true;
    return false;
}

// The callback is dropped even when the store fails, so the result is the caller's last word on
// that text. The timer and signal connections may still fire afterwards, but find nothing to call.
bool PlanEdit::finish() {
    const bool stored = flush();
    store_ = nullptr;
    return stored;
}

PlanTextEdit::PlanTextEdit(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setAccessibleName(objectName);
    setFont(Theme::Typography::body());
    // Tab moves to the next field, so it cannot be typed into the text.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(8);
    // The colours are written into the sheet as fixed values, so the whole sheet is built again
    // for each appearance.
    onAppearanceChange(this, [this] {
        setStyleSheet(SnowflakeParts::outlineStyle(QStringLiteral("QPlainTextEdit"),
                                                   Theme::Colors::paper.color().name()) +
                      QStringLiteral("QPlainTextEdit { color: %1; }").arg(Theme::Colors::ink.color().name()));
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) Q_EMIT edited();
    });
}

// Raw text keeps non-breaking spaces, which toPlainText() would turn into ordinary ones. Two
// paragraphs "a" and "b" come back as "a\nb".
QString PlanTextEdit::rawText() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// The early return matters while someone types: setPlainText() would move the cursor to the start
// and clear the undo history, even for the same text.
void PlanTextEdit::load(const QString& text) {
    if (rawText() == text) return;
    // textChanged is emitted during setPlainText(), so the flag has to be up around exactly this
    // call.
    loading_ = true;
    setPlainText(text);
    loading_ = false;
}

// Qt also sends this when the window loses activation or a popup such as the context menu opens,
// so focusLost does not prove the writer has left the field.
void PlanTextEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusLost();
}

PlanAIButton::PlanAIButton(const QString& title, const QString& busyTitle, const QString& objectName,
                           QWidget* parent)
    : QPushButton(title, parent), title_(title), busyTitle_(busyTitle) {
    setObjectName(objectName);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(30);
    // Created before the appearance callback, which uses it. It has no parent yet; adding it to
    // the button's layout below makes the button its owner.
    spinner_ = new BusyIndicator(14);
    onAppearanceChange(this, [this] {
        setIcon(Icons::tinted(QStringLiteral("sparkles"), prominentLabel(Theme::Colors::gold)));
        spinner_->setColor(prominentLabel(Theme::Colors::gold));
        styleProminentButton(this, Theme::Colors::gold);
    });
    spinner_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    row->addWidget(spinner_, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
}

// Changes only the look: the button stays enabled, so a caller that must prevent a second press
// has to check isBusy() or disable it.
void PlanAIButton::setBusy(bool busy) {
    busy_ = busy;
    // The leading spaces keep the text clear of the spinner, which the layout places over the
    // button's left side.
    setText(busy ? QStringLiteral("     ") + busyTitle_ : title_);
    setIcon(busy ? QIcon() : Icons::tinted(QStringLiteral("sparkles"), prominentLabel(Theme::Colors::gold)));
    spinner_->setVisible(busy);
}

namespace {

// A wrapped text shown in at most `maxLines` lines of the width it is given: past them, the last
// line ends in "…" and the whole text is in the tooltip.
class LineCappedLabel : public QLabel {
  public:
    LineCappedLabel(const QString& text, int maxLines, QWidget* parent)
        : QLabel(text, parent), full_(text), maxLines_(maxLines) {}

    // Measures what shownAt() would give for this width, not the text now set, so a cut made at an
    // earlier width does not affect the height.
    int heightForWidth(int width) const override {
        const QMargins m = contentsMargins();
        const int inside = std::max(1, width - m.left() - m.right());
        return fontMetrics()
                   .boundingRect(QRect(0, 0, inside, 100000), Qt::TextWordWrap, shownAt(inside))
                   .height() +
               m.top() + m.bottom();
    }
    // QLabel measures the whole text, its longest word unbroken; this one never needs more than its
    // lines, and takes the width it is given.
    QSize sizeHint() const override {
        const QMargins m = contentsMargins();
        // Caps the preferred width at about 80 average characters: with 7 px characters and no
        // margins, a long text asks for 560 px, a short one for its own width.
        const int width = std::min(QLabel::sizeHint().width(),
                                   fontMetrics().averageCharWidth() * 80 + m.left() + m.right());
        return {width, heightForWidth(width)};
    }
    // Width 0 lets a layout squeeze the label as narrow as it needs; only the height is held.
    QSize minimumSizeHint() const override { return {0, capped(QLabel::minimumSizeHint()).height()}; }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QString shown = shownAt(contentsRect().width());
        // setText() can trigger a new layout and another resize. As shownAt() works from the full
        // text, the same width gives the same result, and this return ends the cycle.
        if (shown == text()) return;
        setText(shown);
        // Only a text cut short needs its whole in the tooltip, not one whose long word was broken.
        setToolTip(QString(shown).remove(u'\n') == QString(full_).remove(u'\n') ? QString() : full_);
    }
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange) updateGeometry();
    }

  private:
    QSize capped(QSize hint) const {
        return {hint.width(), std::min(hint.height(), heightForWidth(hint.width()))};
    }
    // The text as drawn at `width`: a word wider than the line is broken where the line ends (a label
    // never breaks a word), and past `maxLines_` lines the last one shown ends in "…".
    QString shownAt(int width) const {
        if (width <= 0) return full_;
        QString laid = full_;
        // QTextLayout breaks lines at the separator, not at a line feed. One character replaces
        // one, so positions in `laid` also hold in `full_`.
        laid.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(laid, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<std::pair<int, int>> lines;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines.append({line.textStart(), line.textLength()});
            // One line beyond the limit is enough to know the text is cut, so a long text is not
            // laid out to its end.
            if (lines.size() > maxLines_) break;
        }
        layout.endLayout();
        const qsizetype kept = std::min<qsizetype>(lines.size(), maxLines_);
        QString shown;
        for (qsizetype i = 0; i + 1 < kept; ++i) {
            const QString part = full_.mid(lines[i].first, lines[i].second);
            shown += part;
            // A part ending in a space or line feed wraps there by itself. With room for four
            // letters, "abcdefgh" becomes "abcd", a line feed, then "efgh".
            if (!part.isEmpty() && !part.back().isSpace()) shown += u'\n';  // broken inside a word
        }
        if (kept == 0) return full_;
        const int lastStart = lines[kept - 1].first;
        if (lines.size() <= maxLines_) return shown + full_.mid(lastStart);
        // The last line shown, up to its own end: cut where the width ends it, or marked as cut
        // where a line break does.
        QString rest = full_.mid(lastStart);
        // Without a line feed indexOf() gives -1, and left(-1) keeps the whole string.
        rest = rest.left(rest.indexOf(u'\n'));
        const QFontMetrics metrics(font());
        QString last = elidedText(metrics, rest, Qt::ElideRight, width);
        // The line fits, so eliding left no mark although more text follows. With two lines
        // allowed, "one\ntwo\nthree" ends in "two…"; eliding again keeps the added mark within the
        // width.
        if (last == rest)
            last = elidedText(metrics, rest.trimmed() + QStringLiteral("…"), Qt::ElideRight, width);
        return shown + last;
    }

    QString full_;
    int maxLines_;
};

}  // namespace

namespace SnowflakeParts {

// Saves and restores the painter because the view uses the same one for the rows that follow.
void paintTwoLineRow(QPainter* painter, const QStyleOptionViewItem& option, const RowLine& top,
                     const RowLine& bottom) {
    painter->save();
    Decor::paintRowHighlight(painter, option, QRectF(option.rect).adjusted(2, 1, -2, -1));
    const QRect area = option.rect.adjusted(12, 6, -12, -6);
    // Each line as tall as the fonts that draw it (Thai and Devanagari stand taller than Latin), the
    // pair centred in its row: a cut line may have lost its taller letters.
    struct Shown {
        const RowLine* line;
        QString text;
        qreal height;
    };
    QList<Shown> shown;
    // Starts at the 2 px gap between the lines. In an area 36 px high, lines of 15 and 13 make 30,
    // so drawing starts 3 px down; a pair too tall starts at the top edge.
    qreal height = 2;
    for (const RowLine* line : {&top, &bottom}) {
        const QString text = elidedText(QFontMetricsF(line->font), QString(line->text).replace(u'\n', u' '),
                                        Qt::ElideRight, area.width());
        shown.append({line, text, oneLineHeight(text, line->font)});
        height += shown.last().height;
    }
    qreal y = area.top() + std::max<qreal>(0, (area.height() - height) / 2);
    for (const Shown& each : shown) {
        painter->setFont(each.line->font);
        painter->setPen(Theme::Colors::text(each.line->color).color());
        const QRectF rect(area.left(), y, area.width(), each.height);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, each.text);
        // Gets the same rectangle, alignment and cut text as drawText(), so what is noted matches
        // what is drawn.
        InkAreas::noteText(*painter, rect, Qt::AlignLeft | Qt::AlignTop, each.text);
        y += each.height + 2;
    }
    painter->restore();
}

void TwoLineRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // An index without a record paints nothing, not even the highlight.
    if (const auto row = lines(index)) paintTwoLineRow(painter, option, row->first, row->second);
}

bool TwoLineRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    const auto row = lines(index);
    // Passes the full texts, not the cut ones. When this shows nothing, the base class handles the
    // model's own tooltip.
    if (row && showCutTextsOnHover(event, view, option, index, *this, {row->first.text, row->second.text}))
        return true;
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

QSize twoLineRowSize(const RowLine& top, const RowLine& bottom, int width) {
    const auto height = [](const RowLine& line) {
        return oneLineHeight(QString(line.text).replace(u'\n', u' '), line.font);
    };
    // The 14 is the 6 px margins above and below plus the 2 px gap in paintTwoLineRow(); change
    // them together. Heights are fractional and rounded up: 15.4 + 12.8 gives 29, so the row is 43
    // high.
    return {width, int(std::ceil(height(top) + height(bottom))) + 14};
}

QLabel* title(const QString& text, QWidget* parent) {
    QLabel* label = tintedLabel(text, Theme::Typography::sectionTitle(), Theme::Colors::ink, parent);
    label->setObjectName(QStringLiteral("stepTitle"));
    label->setWordWrap(true);
    return label;
}

QLabel* help(const QString& text, QWidget* parent) {
    QLabel* label =
        tintedLabel(text, Theme::Typography::body(), Theme::Colors::text(Theme::Colors::inkDust), parent);
    label->setObjectName(QStringLiteral("stepHelp"));
    label->setWordWrap(true);
    return label;
}

QWidget* quoteBox(const QString& caption, const QString& text, const QString& empty, int maxLines,
                  const QString& objectName, QWidget* parent) {
    auto* box =
        new Decor::RoundedPanel(Decor::RoundedPanel::tint(Theme::Colors::leatherAccent, 0.1), 8, parent);
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    column->addWidget(
        tintedLabel(caption, Theme::Typography::caption(), Theme::Colors::text(Theme::Colors::gold), box));
    QFont italic = Theme::Typography::body();
    italic.setItalic(true);
    const QString shown = text.isEmpty() ? empty : text;
    QLabel* quote = maxLines > 0 ? new LineCappedLabel(shown, maxLines, box) : wrappingLabel(shown, box);
    if (maxLines > 0) {
        // QLabel would otherwise guess the format, and a quoted text that looks like HTML would be
        // shown as markup.
        quote->setTextFormat(Qt::PlainText);
        quote->setWordWrap(true);
    }
    quote->setFont(Fonts::forText(italic, shown));
    tintText(quote, Theme::Colors::ink);
    quote->setObjectName(objectName + QStringLiteral("Text"));
    column->addWidget(quote);
    return box;
}

QLabel* errorLine(const QString& objectName, QWidget* parent) {
    // A provider's failure may carry a web address longer than the column.
    QLabel* line = paragraphLabel(QString(), Theme::Typography::caption(),
                                  Theme::Colors::text(Theme::Colors::burgundy), 1, parent);
    line->setObjectName(objectName);
    line->hide();
    return line;
}

// An exception_ptr can be inspected only by rethrowing it. It must hold an exception: rethrowing a
// null one is undefined.
bool isAbandoned(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RequestAbandonedError&) {
        return true;
    } catch (...) {
        return false;
    }
}

void showError(QLabel* line, const std::exception_ptr& error) {
    // Returns before touching the line, so a message already shown stays.
    if (isAbandoned(error)) return;
    line->setText(QStringLiteral("Error: ") + errorText(error));
    // Shown before it is revealed, because a hidden label has no place in the layout to scroll to.
    line->show();
    // Under the button just pressed, also where the step scrolls.
    revealWhole(line);
}

QString outlineStyle(const QString& widgetClass, const QString& background) {
    // HexArgb keeps the edge colour's alpha, which plain name() would drop and so make a faint
    // outline solid.
    return QStringLiteral("%1 { border: 1px solid %2; border-radius: 8px; background: %3; }")
        .arg(widgetClass, Theme::Colors::edge.color().name(QColor::HexArgb),
             background.isEmpty() ? QStringLiteral("transparent") : background);
}

void askToDelete(QWidget* parent, const QString& name, const QString& objectName,
                 std::function<void()> confirm) {
    // The answer counts only while the step that asked is still there.
    quillory::askToDelete(parent->window(), QStringLiteral("Delete"),
                          QStringLiteral("Delete \"%1\"?").arg(name), QString(), objectName,
                          [asker = QPointer<QWidget>(parent), confirm = std::move(confirm)] {
                              if (asker) confirm();
                          });
}

}  // namespace SnowflakeParts

}  // namespace quillory

#include "moc_SnowflakeStepParts.cpp"
