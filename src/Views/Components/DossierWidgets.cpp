#include "Views/Components/DossierWidgets.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>

#include "Views/Components/Buttons.h"
#include "Views/Components/Decor.h"
#include "Views/Components/TitleRow.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"

namespace quillory {

QFont sectionTitleFont() {
    QFont font = Theme::Typography::cardSectionHeader();
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    return font;
}

namespace {

// A wrapping label whose minimum is one line: its height comes from the width it is given (a
// wrapping label's own minimum is its height at the narrowest width, which leaves gaps on a page).
// It lays out, draws, selects and copies its text through a document of its own rather than the
// label's: the document breaks a word wider than the line where the line ends (a label never breaks a
// word) and draws extra line spacing, a copy gives the text as given, and a selectable label would lay
// a long text out several times before its first paint. Its heights are kept per width, as a page asks
// for them several times while it opens.
class ParagraphLabel : public QLabel {
  public:
    using QLabel::QLabel;
    void setLineSpacing(int spacing) {
        lineSpacing_ = spacing;
        document_.reset();
        updateGeometry();
        update();
    }
    // Below its own font down to `smallest` of it, so that its widest ordinary word fits its line.
    void setShrinksToWords(double smallest) {
        baseFont_ = font();
        smallest_ = smallest;
        if (width() > 0) setFont(fontAt(width()));
        updateGeometry();
    }
    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }
    // Once laid out, the height its text needs at its width.
    QSize sizeHint() const override {
        const QFontMetrics metrics = fontMetrics();
        const int margins = contentsMargins().left() + contentsMargins().right();
        // The lines a wrapping label tries first, about 80 characters wide.
        const int hintWidth = std::min(metrics.averageCharWidth() * 80, maximumWidth() - margins);
        if (!isLong()) {
            QSize hint = QLabel::sizeHint();
            // A word longer than those lines breaks rather than asks for its width.
            if (hint.width() > hintWidth + margins) {
                hint.setWidth(hintWidth + margins);
                hint.setHeight(heightForWidth(hint.width()));
            }
            if (width() > 0) hint.setHeight(heightForWidth(width()));
            return hint;
        }
        const int height = testAttribute(Qt::WA_Resized)
                               ? heightForWidth(width())
                               : int(text().size() / 80 + 1) * metrics.lineSpacing() +
                                     contentsMargins().top() + contentsMargins().bottom();
        return {hintWidth + margins, height};
    }
    int heightForWidth(int width) const override {
        const QMargins margins = contentsMargins();
        const QFont shown = fontAt(width);
        auto& kept = measures();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->width == width && it->margins == margins && it->font == shown && it->text == text() &&
                it->lineSpacing == lineSpacing_) {
                std::rotate(kept.begin(), it, it + 1);
                return kept.front().height;
            }
        }
        const int inside = width - margins.left() - margins.right();
        QSizeF size;
        if (shown == font()) {
            size = laidOut(inside).size();
        } else {
            QTextDocument measured;
            prepare(measured, shown);
            measured.setTextWidth(inside);
            size = measured.size();
        }
        const int height = qCeil(size.height()) + margins.top() + margins.bottom();
        kept.push_front({text(), shown, margins, width, lineSpacing_, height});
        if (kept.size() > kKeptMeasures) kept.pop_back();
        return height;
    }

  protected:
    bool event(QEvent* event) override {
        // Copy and Select All act on this text while it has the keyboard: the window's commands of the
        // same keys act on text fields only.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
                event->accept();
                return true;
            }
        }
        return QLabel::event(event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (smallest_ > 0) {
            if (const QFont shown = fontAt(width()); shown != font()) setFont(shown);
        }
        if (event->size().width() != event->oldSize().width()) updateGeometry();
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        QTextDocument& document = laidOut(area.width());
        painter.translate(area.topLeft());
        painter.setClipRect(QRect(QPoint(), area.size()));
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = palette();
        context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        context.clip = QRectF(event->rect().translated(-area.topLeft()));
        if (selection_.hasSelection()) {
            const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
            QAbstractTextDocumentLayout::Selection shown;
            shown.cursor = selection_;
            shown.format.setBackground(palette().brush(group, QPalette::Highlight));
            shown.format.setForeground(palette().brush(group, QPalette::HighlightedText));
            context.selections.append(shown);
        }
        document.documentLayout()->draw(&painter, context);
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return event->ignore();
        const int at = positionAt(event->position());
        if (!(event->modifiers() & Qt::ShiftModifier) || selection_.isNull())
            selection_ = QTextCursor(document_.get());
        selection_.setPosition(
            at, event->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        update();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!(event->buttons() & Qt::LeftButton) || selection_.isNull()) return;
        selection_.setPosition(positionAt(event->position()), QTextCursor::KeepAnchor);
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && selection_.hasSelection())
            copySelection(QClipboard::Selection);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const int at = positionAt(event->position());
        selection_ = QTextCursor(document_.get());
        selection_.setPosition(at);
        selection_.select(QTextCursor::WordUnderCursor);
        update();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Copy)) {
            copySelection(QClipboard::Clipboard);
        } else if (event->matches(QKeySequence::SelectAll)) {
            selectAll();
        } else {
            event->ignore();
        }
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // Owned by the label alone and opened without a loop of its own: a page rebuilt while it is
        // open (the label deleted) takes the menu with it.
        auto* menu = new QMenu(this);
        QAction* copy =
            menu->addAction(QStringLiteral("Copy"), this, [this] { copySelection(QClipboard::Clipboard); });
        copy->setShortcut(QKeySequence::Copy);
        copy->setEnabled(selection_.hasSelection());
        menu->addAction(QStringLiteral("Select All"), this, [this] { selectAll(); })
            ->setShortcut(QKeySequence::SelectAll);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

  private:
    static constexpr qsizetype kLongText = 2000;
    bool isLong() const { return lineSpacing_ > 0 || text().size() >= kLongText; }

    bool isStale() const {
        return !document_ || documentText_ != text() || document_->defaultFont() != font() ||
               document_->defaultTextOption().alignment() != shownAlignment();
    }
    Qt::Alignment shownAlignment() const {
        const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
        return (across ? across : Qt::AlignLeft) | Qt::AlignTop;
    }
    // The font it shows in a label `width` wide.
    QFont fontAt(int width) const {
        if (smallest_ <= 0) return font();
        const int room = width - contentsMargins().left() - contentsMargins().right();
        QFont shown = baseFont_;
        const double base = shown.pointSizeF() > 0 ? shown.pointSizeF() : shown.pixelSize();
        int widest = widestOrdinaryWord(QFontMetrics(shown), text());
        if (widest <= room) return shown;
        // Hinting keeps widths from following the size exactly: step down until the word fits.
        for (double size = std::max(base * smallest_, std::floor(base * room / widest));
             size >= base * smallest_; size -= 0.5) {
            if (baseFont_.pointSizeF() > 0)
                shown.setPointSizeF(size);
            else
                shown.setPixelSize(int(size));
            widest = widestOrdinaryWord(QFontMetrics(shown), text());
            if (widest <= room) break;
        }
        return shown;
    }
    void prepare(QTextDocument& document, const QFont& shown) const {
        document.setUndoRedoEnabled(false);
        document.setDocumentMargin(0);
        document.setDefaultFont(shown);
        // The document's own option reads each paragraph's direction from its text.
        QTextOption option = document.defaultTextOption();
        option.setAlignment(shownAlignment());
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        document.setDefaultTextOption(option);
        // A null page size keeps the document from laying out before its blocks keep their shapes.
        document.setPageSize(QSizeF(0, 0));
        document.setPlainText(text());
        if (lineSpacing_ > 0) {
            QTextCursor all(&document);
            all.select(QTextCursor::Document);
            QTextBlockFormat spaced;
            spaced.setLineHeight(lineSpacing_, QTextBlockFormat::LineDistanceHeight);
            all.mergeBlockFormat(spaced);
        }
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            block.layout()->setCacheEnabled(true);
    }
    // The text laid out `width` wide; a new text or font starts a new document (and drops the selection).
    QTextDocument& laidOut(int width) const {
        if (isStale()) {
            document_ = std::make_unique<QTextDocument>();
            prepare(*document_, font());
            documentText_ = text();
            selection_ = QTextCursor();
        }
        if (document_->textWidth() != width) document_->setTextWidth(width);
        return *document_;
    }
    int positionAt(QPointF point) const {
        const QRect area = contentsRect();
        QTextDocument& document = laidOut(area.width());
        return std::max(0, document.documentLayout()->hitTest(point - area.topLeft(), Qt::FuzzyHit));
    }
    void selectAll() {
        selection_ = QTextCursor(&laidOut(contentsRect().width()));
        selection_.select(QTextCursor::Document);
        update();
    }
    void copySelection(QClipboard::Mode mode) const {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (isStale() || !selection_.hasSelection() ||
            (mode == QClipboard::Selection && !clipboard->supportsSelection()))
            return;
        // The text as given: a plain-text copy would turn no-break spaces into spaces.
        QString copied = selection_.selectedText();
        copied.replace(QChar::ParagraphSeparator, u'\n');
        clipboard->setText(copied, mode);
    }

    int lineSpacing_ = 0;
    QFont baseFont_;
    double smallest_ = 0;
    mutable std::unique_ptr<QTextDocument> document_;
    mutable QString documentText_;
    mutable QTextCursor selection_;

    // Shared by all labels: a page made anew for an entry opened again asks for the same heights.
    struct Measure {
        QString text;
        QFont font;
        QMargins margins;
        int width = -1;
        int lineSpacing = 0;
        int height = 0;
    };
    static constexpr std::size_t kKeptMeasures = 16;
    static std::deque<Measure>& measures() {
        static std::deque<Measure> kept;
        return kept;
    }
};

}  // namespace

QLabel* paragraphLabel(const QString& text, const QFont& font, Theme::Color color, double opacity,
                       QWidget* parent) {
    QLabel* label = wrappingLabel(text, parent);
    label->setFont(font);
    tintText(label, color, opacity);
    return label;
}

QLabel* wrappingLabel(const QString& text, QWidget* parent) {
    auto* label = new ParagraphLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Its height follows its width (a label's own policy says so only after its next text).
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    // For the fit check: a word wider than the label is broken on purpose, not cut.
    label->setProperty("breaksLongWords", true);
    return label;
}

void setShrinksToWords(QLabel* paragraph, double smallest) {
    if (auto* label = dynamic_cast<ParagraphLabel*>(paragraph)) label->setShrinksToWords(smallest);
}

void setParagraphLineSpacing(QLabel* paragraph, int spacing) {
    if (auto* label = dynamic_cast<ParagraphLabel*>(paragraph)) label->setLineSpacing(spacing);
}

QWidget* pageHeaderBar(QHBoxLayout*& row, QWidget* parent, Theme::Color fill, double opacity) {
    auto* header = new QWidget(parent);
    // One follower for the ground: two would leave the colour to whichever ran last.
    fillBackground(header, fill, opacity);
    row = new QHBoxLayout(header);
    row->setContentsMargins(24, 12, 24, 12);
    return header;
}

QPushButton* backButton(const QString& text, QWidget* parent) {
    auto* back = new QPushButton(text, parent);
    back->setFlat(true);
    back->setFont(Theme::systemFont(13));
    back->setCursor(Qt::PointingHandCursor);
    onAppearanceChange(back, [back] {
        back->setIcon(Icons::tinted(QStringLiteral("chevron.left"), Theme::Colors::sepia.color()));
    });
    tintText(back, Theme::Colors::sepia);
    return back;
}

QWidget* recordPageHeader(const QString& backText, QPushButton*& back, QPushButton*& edit, QWidget* parent) {
    QHBoxLayout* row = nullptr;
    QWidget* header = pageHeaderBar(row, parent);
    back = backButton(backText, header);
    back->setObjectName(QStringLiteral("closeDossier"));
    row->addWidget(back);
    row->addStretch();
    edit = new QPushButton(QStringLiteral("Edit"), header);
    edit->setFont(Theme::systemFont(13, QFont::Medium));
    styleProminentButton(edit, Theme::Colors::gold);
    QPushButton* button = edit;
    onAppearanceChange(button, [button] {
        button->setIcon(Icons::tinted(QStringLiteral("pencil"), prominentLabel(Theme::Colors::gold)));
    });
    row->addWidget(edit);
    return header;
}

QWidget* editFormHeader(const QString& title, QPushButton*& cancel, QPushButton*& save, QWidget* parent) {
    QHBoxLayout* row = nullptr;
    QWidget* header = pageHeaderBar(row, parent);
    cancel = backButton(QStringLiteral("Cancel"), header);
    cancel->setObjectName(QStringLiteral("cancelEdit"));
    row->addWidget(cancel);
    row->addStretch();
    row->addWidget(tintedLabel(title, Theme::Typography::sectionTitle(), Theme::Colors::ink, header));
    row->addStretch();
    save = new QPushButton(QStringLiteral("Save"), header);
    save->setObjectName(QStringLiteral("saveEdit"));
    save->setToolTip(QStringLiteral("Save (Ctrl+Return)"));
    styleProminentButton(save, Theme::Colors::gold);
    row->addWidget(save);
    return header;
}

PageDivider::PageDivider(double opacity, QWidget* parent) : QWidget(parent), opacity_(opacity) {
    setFixedHeight(1);
}

void PageDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), Theme::Colors::sepia.color(opacity_));
}

DossierPage dossierPage(QWidget* header, QWidget* parent) {
    auto* page = new QWidget(parent);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("dossierPage"));
    content->setAutoFillBackground(true);
    onAppearanceChange(content, [content] {
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, Theme::Colors::paper.color());
        content->setPalette(palette);
    });
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(new PageDivider(0.18, content));
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return {page, scroll, layout};
}

DossierSection::DossierSection(const QString& title, QWidget* content, QWidget* parent)
    : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    title_ = tintedLabel(title, sectionTitleFont(), Theme::Colors::sepia, this);
    layout->addWidget(title_);
    layout->addWidget(content_);
}

QString DossierSection::title() const {
    return title_->text();
}

InfoBadge::InfoBadge(const QString& icon, const QString& text, QWidget* parent)
    : QWidget(parent), icon_(icon) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(new Decor::SymbolView(icon, Theme::Colors::gold, 11, this), 0, Qt::AlignVCenter);
    // A fact longer than the row (an address as occupation) wraps under itself.
    text_ = paragraphLabel(text, Theme::systemFont(13), Theme::Colors::sepia, 1, this);
    row->addWidget(text_, 0, Qt::AlignVCenter);
}

QString InfoBadge::text() const {
    return text_->text();
}

InfoCard::InfoCard(const QString& title, const QString& icon, const QString& content, Theme::Color color,
                   QWidget* parent)
    : QWidget(parent), color_(color) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new Decor::SymbolView(icon, Theme::Colors::glyph(color), 12, this), 0,
                      Qt::AlignVCenter);
    QFont titleFont = Theme::systemFont(12, QFont::DemiBold);
    titleFont.setCapitalization(QFont::AllUppercase);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    title_ = tintedLabel(title, titleFont, Theme::Colors::sepia, this);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    header->addStretch();
    layout->addLayout(header);
    content_ = paragraphLabel(content, Theme::systemFont(13), Theme::Colors::ink, 0.8, this);
    content_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(content_);
    layout->addStretch();
}

QString InfoCard::title() const {
    return title_->text();
}

QString InfoCard::content() const {
    return content_->text();
}

void InfoCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    painter.fillPath(shape, color_.color(0.07));
    painter.setPen(QPen(color_.color(0.2), 1));
    painter.drawPath(shape);
}

}  // namespace quillory

#include "moc_DossierWidgets.cpp"
