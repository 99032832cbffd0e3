/*
 * Builds a window-modal dialog around one prompt field and hands its outcome back through signals.
 * The constructor wires everything: each text change runs updateGenerate(), which decides whether
 * Generate is enabled, while Generate emits the text and accepts, and Cancel rejects. present() is
 * the route for callers that keep the draft themselves: it seeds the field from their string and
 * writes the text back when the sheet is rejected. The key state is fixed at construction, so a
 * key added later needs a new sheet.
 */
#include "Views/Components/AIGenerateSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Views/Components/AppSettingsOpener.h"
#include "Views/Components/Buttons.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

AIGenerateSheet::AIGenerateSheet(const QString& title, const QString& placeholder, const QString& prompt,
                                 bool hasAPIKey, QWidget* parent)
    : QDialog(parent), hasAPIKey_(hasAPIKey) {
    setObjectName(QStringLiteral("aiGenerateSheet"));
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    fillBackground(this, Theme::Colors::paper);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(20);
    layout->setAlignment(Qt::AlignHCenter);

    auto* symbol = new QLabel(this);
    tintSymbol(symbol, QStringLiteral("sparkles"), 36, Theme::Colors::glyph(Theme::Colors::slate));
    layout->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* heading = new QLabel(title, this);
    heading->setFont(Theme::Typography::sectionTitle());
    tintText(heading, Theme::Colors::ink);
    layout->addWidget(heading, 0, Qt::AlignHCenter);

    field_ = new QLineEdit(prompt, this);
    field_->setObjectName(QStringLiteral("aiPrompt"));
    field_->setAccessibleName(title);
    field_->setPlaceholderText(placeholder);
    // The font has to be set before the minimum width is computed below, because fontMetrics()
    // follows the field's current font. A placeholder 400 pixels wide gives a minimum of 410, one
    // of 200 gives 320.
    field_->setFont(Theme::Typography::body());
    // Wide enough for the whole placeholder (with Qt's frame and side margins), never under 320.
    field_->setMinimumWidth(
        std::max(320, field_->fontMetrics().horizontalAdvance(placeholder) + 2 * 2 + 2 * 2 + 2));
    layout->addWidget(field_);

    if (!hasAPIKey) {
        auto* notice = new QLabel(QStringLiteral("No API key is set for the AI provider."), this);
        notice->setObjectName(QStringLiteral("noAPIKey"));
        notice->setFont(Theme::Typography::caption());
        notice->setWordWrap(true);
        auto* settings = new QPushButton(QStringLiteral("Open Settings"), this);
        settings->setObjectName(QStringLiteral("openSettings"));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the
        // field would then click one of them.
        settings->setAutoDefault(false);
        connect(settings, &QPushButton::clicked, this, [this] {
            Q_EMIT openSettingsRequested();
            // Rejecting before the settings open lets the handler connected in present() save the
            // typed prompt first, just as Cancel does.
            reject();
            AppSettingsOpener::open(AppSettingsTab::aiProvider);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(notice, 1);
        row->addWidget(settings);
        layout->addLayout(row);
    }

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    styleBorderedButton(cancel, Theme::Colors::sepia);
    generate_ = new QPushButton(QStringLiteral("Generate"), this);
    generate_->setObjectName(QStringLiteral("generate"));
    // Return in the field starts nothing: no button is the default.
    generate_->setAutoDefault(false);
    styleProminentButton(generate_, Theme::Colors::gold);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(generate_);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(generate_, &QPushButton::clicked, this, [this] {
        if (!generate_->isEnabled()) return;
        // The text goes out before accept() closes the sheet, and untrimmed: trimming serves only
        // the blank check in updateGenerate().
        Q_EMIT generateRequested(field_->text());
        accept();
    });
    connect(field_, &QLineEdit::textChanged, this, &AIGenerateSheet::updateGenerate);
    // The initial prompt was set before textChanged was connected, so the button's first state has
    // to be worked out here. generate_ must already exist by now.
    updateGenerate();
}

QString AIGenerateSheet::prompt() const {
    return field_->text();
}

void AIGenerateSheet::updateGenerate() {
    // A prompt of three spaces trims to nothing and leaves the button disabled; " a cat " enables
    // it.
    generate_->setEnabled(hasAPIKey_ && !field_->text().trimmed().isEmpty());
}

// Returns at once, since open() does not block; the caller connects to generateRequested on the
// returned sheet. `prompt` is read now and written later, so it must stay valid for as long as the
// sheet can be rejected.
AIGenerateSheet* AIGenerateSheet::present(QWidget* owner, const QString& title, const QString& placeholder,
                                          QString* prompt, bool hasAPIKey) {
    auto* sheet = new AIGenerateSheet(title, placeholder, *prompt, hasAPIKey, owner);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Escape, closing the window and Open Settings also end in rejected, so they keep the draft
    // too. Accepting writes nothing back. With `owner` as context, the connection goes away when
    // the owner is destroyed.
    connect(sheet, &QDialog::rejected, owner, [sheet, prompt] { *prompt = sheet->prompt(); });
    sheet->open();
    return sheet;
}

}  // namespace quillory

#include "moc_AIGenerateSheet.cpp"
