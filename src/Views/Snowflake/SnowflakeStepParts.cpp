#include "Views/Snowflake/SnowflakeStepParts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include "ViewModels/SettleOnce.h"
#include "ViewModels/SnowflakePlanner.h"
#include "Views/Components/BusyIndicator.h"
#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/DeleteQuestion.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

PlanEdit::PlanEdit(SnowflakePlanner& viewModel, std::function<bool()> store, QObject* owner)
    : QObject(owner), store_(std::move(store)), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("planEditTimer"));
    timer_->setSingleShot(true);
    timer_->setInterval(interval);
    connect(timer_, &QTimer::timeout, this, [this] { flush(); });
    connect(
        &viewModel, &SnowflakePlanner::pendingSaveFlushRequested, this, [this] { flush(); },
        Qt::DirectConnection);
    connect(
        &viewModel, &SnowflakePlanner::flushRequested, this, [this] { flush(); }, Qt::DirectConnection);
    connect(
        qApp, &QCoreApplication::aboutToQuit, this, [this] { flush(); }, Qt::DirectConnection);
}

void PlanEdit::changed() {
    pending_ = true;
    timer_->start();
}

bool PlanEdit::flush() {
    timer_->stop();
    if (!pending_ || !store_) return true;
    // Cleared first: a store that announces (and so asks for a flush) does not store twice.
    pending_ = false;
    if (store_()) return true;
    pending_ = true;
    return false;
}

void PlanEdit::finish() {
    flush();
    store_ = nullptr;
}

PlanTextEdit::PlanTextEdit(const QString& objectName, QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setAccessibleName(objectName);
    setFont(Theme::Typography::body());
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(8);
    onAppearanceChange(this, [this] {
        setStyleSheet(SnowflakeParts::outlineStyle(QStringLiteral("QPlainTextEdit"),
                                                   Theme::Colors::paper.color().name()) +
                      QStringLiteral("QPlainTextEdit { color: %1; }").arg(Theme::Colors::ink.color().name()));
    });
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!loading_) Q_EMIT edited();
    });
}

QString PlanTextEdit::rawText() const {
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void PlanTextEdit::load(const QString& text) {
    if (rawText() == text) return;
    loading_ = true;
    setPlainText(text);
    loading_ = false;
}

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

void PlanAIButton::setBusy(bool busy) {
    busy_ = busy;
    setText(busy ? QStringLiteral("     ") + busyTitle_ : title_);
    setIcon(busy ? QIcon() : Icons::tinted(QStringLiteral("sparkles"), prominentLabel(Theme::Colors::gold)));
    spinner_->setVisible(busy);
}

namespace SnowflakeParts {

void paintTwoLineRow(QPainter* painter, const QStyleOptionViewItem& option, const RowLine& top,
                     const RowLine& bottom) {
    painter->save();
    Decor::paintRowHighlight(painter, option, QRectF(option.rect).adjusted(2, 1, -2, -1));
    const QRect area = option.rect.adjusted(12, 6, -12, -6);
    int y = area.top();
    for (const RowLine* line : {&top, &bottom}) {
        const QFontMetrics metrics(line->font);
        painter->setFont(line->font);
        painter->setPen(line->color.color());
        const QString text = QString(line->text).replace(u'\n', u' ');
        painter->drawText(QRect(area.left(), y, area.width(), metrics.height()), Qt::AlignLeft,
                          metrics.elidedText(text, Qt::ElideRight, area.width()));
        y += metrics.height() + 2;
    }
    painter->restore();
}

QSize twoLineRowSize(const QFont& top, const QFont& bottom, int width) {
    return {width, QFontMetrics(top).height() + QFontMetrics(bottom).height() + 14};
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
    QString shown = text.isEmpty() ? empty : text;
    if (maxLines > 0) {
        const QStringList lines = shown.split(u'\n');
        if (lines.size() > maxLines) shown = lines.mid(0, maxLines).join(u'\n') + QStringLiteral("…");
    }
    QLabel* quote = tintedLabel(shown, italic, Theme::Colors::ink, box);
    quote->setObjectName(objectName + QStringLiteral("Text"));
    quote->setWordWrap(true);
    if (maxLines > 0) quote->setMaximumHeight(quote->fontMetrics().lineSpacing() * maxLines + 2);
    column->addWidget(quote);
    return box;
}

QLabel* errorLine(const QString& objectName, QWidget* parent) {
    QLabel* line = tintedLabel(QString(), Theme::Typography::caption(),
                               Theme::Colors::text(Theme::Colors::burgundy), parent);
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->hide();
    return line;
}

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
    if (isAbandoned(error)) return;
    line->setText(QStringLiteral("Error: ") + errorText(error));
    line->show();
}

QString outlineStyle(const QString& widgetClass, const QString& background) {
    return QStringLiteral("%1 { border: 1px solid %2; border-radius: 8px; background: %3; }")
        .arg(widgetClass, withOpacity(Theme::Colors::leatherAccent.color(), 0.3).name(QColor::HexArgb),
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
