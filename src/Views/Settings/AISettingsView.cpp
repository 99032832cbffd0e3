/*
 * Lets the writer choose an AI provider, enter or remove an API key for each, and pick a model
 * once a key is there. The outer view builds one ProviderKeySection per entry of providerInfos(),
 * which carries the texts that differ between them. Keys and choices live in AIConfiguration; its
 * changed signal calls refresh(), which tells each section to work out again what is visible. A
 * section adds only one state of its own, whether a key change is under way. Showing the page
 * drops whatever was typed but not saved.
 */
#include "Views/Settings/AISettingsView.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUrl>
#include <functional>

#include "Views/Components/Decor.h"
#include "Views/Components/FeatureRow.h"
#include "Views/Components/InkAreas.h"
#include "Views/Components/InputRules.h"
#include "Views/Style/AppearanceFollow.h"
#include "Views/Style/Icons.h"
#include "Views/Style/Theme.h"

namespace quillory {

namespace {

using Provider = AIConfiguration::AIProvider;
namespace S = Theme::SystemColors;
namespace T = Theme::TextStyles;

// The item role under which a combo box entry carries its model description; the display role
// holds the name. The delegate and the caption under the picker both read it.
constexpr int kDescriptionRole = Qt::UserRole + 1;

// What differs between the four key sections.
struct ProviderInfo {
    Provider provider;
    // Used as it stands in some control names and in lower case as a prefix in others: "Gemini"
    // gives "saveGeminiKey" and "geminiSection". A change here renames those controls.
    QString name;  // "Gemini", as in the control names "saveGeminiKey" …
    QString title;
    QString placeholder;
    QString linkLabel;
    QUrl keyPage;
    QString alertTitle;
    QString alertMessage;
    QString modelLabel;
};

// Built on the first call and kept for good, so no Qt strings or URLs are made before the program
// starts. The order is the order of the sections on the page.
const QList<ProviderInfo>& providerInfos() {
    static const QList<ProviderInfo> infos = {
        {Provider::google, QStringLiteral("Gemini"), QStringLiteral("Google Gemini API Key"),
         QStringLiteral("Enter your Gemini API key"),
         QStringLiteral("Get a free API key from Google AI Studio →"),
         QUrl(QStringLiteral("https://aistudio.google.com/app/apikey")),
         QStringLiteral("Gemini API Key Saved"),
         QStringLiteral("Your Google Gemini API key has been saved securely."),
         QStringLiteral("Gemini Model")},
        {Provider::anthropic, QStringLiteral("Anthropic"), QStringLiteral("Anthropic Claude API Key"),
         QStringLiteral("Enter your Anthropic API key"), QStringLiteral("Get an API key from Anthropic →"),
         QUrl(QStringLiteral("https://console.anthropic.com/")), QStringLiteral("Anthropic API Key Saved"),
         QStringLiteral("Your Anthropic Claude API key has been saved securely."),
         QStringLiteral("Claude Model")},
        {Provider::openai, QStringLiteral("OpenAI"), QStringLiteral("OpenAI API Key"),
         QStringLiteral("Enter your OpenAI API key"), QStringLiteral("Get an API key from OpenAI →"),
         QUrl(QStringLiteral("https://platform.openai.com/api-keys")), QStringLiteral("OpenAI API Key Saved"),
         QStringLiteral("Your OpenAI API key has been saved securely."), QStringLiteral("OpenAI Model")},
        {Provider::deepseek, QStringLiteral("DeepSeek"), QStringLiteral("DeepSeek API Key"),
         QStringLiteral("Enter your DeepSeek API key"), QStringLiteral("Get an API key from DeepSeek →"),
         QUrl(QStringLiteral("https://platform.deepseek.com/api_keys")),
         QStringLiteral("DeepSeek API Key Saved"),
         QStringLiteral("Your DeepSeek API key has been saved securely."), QStringLiteral("DeepSeek Model")},
    };
    return infos;
}

// One provider's models, in catalogue order, and the configuration's choice among them.
struct ModelCatalogue {
    QList<std::pair<QString, QString>> items;  // display name, description
    // The index in items of the configured model, or -1 when it is not among them.
    std::function<int()> current;
    std::function<void(int)> choose;
};

// Hides the model enum behind plain indexes, so a section needs no knowledge of its provider's
// type. items and models come from the same allCases list, and that shared order is what makes an
// index valid for both. The lambdas keep their own copy of the list.
template <class M>
ModelCatalogue catalogue(std::function<M()> get, std::function<void(M)> set) {
    ModelCatalogue result;
    const QList<M> models = allCases<M>();
    for (const M model : models) result.items.append({displayName(model), description(model)});
    result.current = [get, models] { return int(models.indexOf(get())); };
    // An index out of range, such as the -1 of an empty choice, changes nothing.
    result.choose = [set, models](int index) {
        if (index >= 0 && index < models.size()) set(models[index]);
    };
    return result;
}

// Picks the getter and setter that belong to the provider. The lambdas hold the configuration by
// reference, so it must outlive the catalogue. A provider without a case gets an empty catalogue
// whose two functions are unset and must not be called.
ModelCatalogue catalogue(AIConfiguration& c, Provider provider) {
    using C = AIConfiguration;
    switch (provider) {
        case Provider::google:
            return catalogue<C::GeminiModel>([&c] { return c.selectedModel(); },
                                             [&c](C::GeminiModel m) { c.setSelectedModel(m); });
        case Provider::anthropic:
            return catalogue<C::AnthropicModel>(
                [&c] { return c.selectedAnthropicModel(); },
                [&c](C::AnthropicModel m) { c.setSelectedAnthropicModel(m); });
        case Provider::openai:
            return catalogue<C::OpenAIModel>([&c] { return c.selectedOpenAIModel(); },
                                             [&c](C::OpenAIModel m) { c.setSelectedOpenAIModel(m); });
        case Provider::deepseek:
            return catalogue<C::DeepSeekModel>([&c] { return c.selectedDeepseekModel(); },
                                               [&c](C::DeepSeekModel m) { c.setSelectedDeepseekModel(m); });
    }
    return {};
}

// A model's name over its description, in the open model menu.
class TwoLineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Text and icon are emptied on a copy of the option, so the style draws only the
        // background and the selection; the two lines of text are then painted by hand on top.
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.text.clear();
        panel.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style) style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);

        const bool selected = option.state & QStyle::State_Selected;
        // The inset of 8 at the sides and 4 above and below is what sizeHint() adds as 16 and 8.
        // Change one and the other must follow, or text gets cut off.
        const QRect area = option.rect.adjusted(8, 4, -8, -4);
        const QFont nameFont = option.font;
        const QFont descriptionFont = T::caption();
        const int nameHeight = QFontMetrics(nameFont).height();
        // Font and pen are changed below; the matching restore() hands the painter back as it
        // came, ready for the next row.
        painter->save();
        painter->setFont(nameFont);
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // Pulls the bottom edge up until the strip is one name line high: in an area 34 high with
        // a name of 18, it moves by 16 and leaves 18.
        painter->drawText(area.adjusted(0, 0, 0, -(area.height() - nameHeight)),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        // Gets the same rectangle, alignment and text as the drawText call above, so a change to
        // one belongs in both.
        InkAreas::noteText(*painter, area.adjusted(0, 0, 0, -(area.height() - nameHeight)),
                           Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->setFont(descriptionFont);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        // Starts where the name's line ends and takes the rest of the area: 16 in the example of
        // 34 and 18.
        painter->drawText(area.adjusted(0, nameHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data(kDescriptionRole).toString());
        InkAreas::noteText(*painter, area.adjusted(0, nameHeight, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                           index.data(kDescriptionRole).toString());
        painter->restore();
    }

    // Measures with the same two fonts that paint() uses. The wider line sets the width: a name of
    // 120 and a description of 300 give 300 + 16 = 316.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QFontMetrics name(option.font);
        const QFontMetrics caption(T::caption());
        const int width = std::max(name.horizontalAdvance(index.data(Qt::DisplayRole).toString()),
                                   caption.horizontalAdvance(index.data(kDescriptionRole).toString()));
        return {width + 16, name.height() + caption.height() + 8};
    }
};

// Each call makes a new badge, since a section shows one by its key title and another by its model
// title. Whether it is seen is decided in refresh().
Decor::Capsule* activeBadge(const QString& objectName) {
    QFont font = T::caption2();
    font.setWeight(QFont::DemiBold);
    auto* badge = new Decor::Capsule(QStringLiteral("ACTIVE"), S::blue, 0.15, QMargins(6, 2, 6, 2));
    badge->setObjectName(objectName);
    badge->setFont(font);
    badge->setTextColor(S::blue);
    return badge;
}

// The stretch comes last, so the badge stays next to the title instead of moving to the right
// edge. The row becomes the badge's parent.
QWidget* headerRow(const QString& symbol, const QString& text, QWidget* badge) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(Decor::symbolTitle(symbol, text, T::headline()));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    row->addStretch();
    return header;
}

// Wraps, so a long model description grows downward and does not widen the page.
QLabel* secondaryCaption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(T::caption());
    label->setWordWrap(true);
    Decor::setSecondary(label);
    return label;
}

// open() does not wait for an answer, so code after a call to this runs at once. The box blocks
// only its own window and deletes itself when closed, so no pointer to it is kept.
void present(QWidget* parent, QMessageBox::Icon icon, const QString& objectName, const QString& title,
             const QString& text) {
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

}  // namespace

// One provider's key section and, while it has a key, its model block.
class ProviderKeySection : public QWidget {
  public:
    // Builds everything for both states, with and without a key, and leaves it to refresh() to
    // show the right part. refresh() must come last, as it uses widgets from both build methods.
    ProviderKeySection(AIConfiguration& config, const ProviderInfo& info, QWidget* parent = nullptr)
        : QWidget(parent), config_(config), info_(info), models_(catalogue(config, info.provider)) {
        const QString lower = info.name.toLower();
        setObjectName(lower + QStringLiteral("Section"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        column->addWidget(buildKeySection(lower));
        column->addWidget(buildModelBlock(lower));
        refresh();
    }

    // Derives all visibility from three facts: is there a key, is this the selected provider, is a
    // change under way. Without a key, only the entry fields show. With a key, the green row and
    // the model block show. During a change, the entry fields replace the row, Cancel appears and
    // the model block stays. It can be called at any time and as often as needed.
    void refresh() {
        const bool configured = !config_.apiKey(info_.provider).isEmpty();
        const bool active = config_.selectedProvider() == info_.provider;
        // Without a key there is nothing to change or go back to, so a change under way ends here,
        // and Cancel goes with it.
        if (!configured) changing_ = false;
        keyBadge_->setVisible(active);
        modelBadge_->setVisible(active);
        configuredRow_->setVisible(configured && !changing_);
        entryColumn_->setVisible(!configured || changing_);
        cancel_->setVisible(changing_);
        modelBlock_->setVisible(configured);
        // Filling in the stored choice must not look like a choice by the writer.
        const QSignalBlocker blocker(picker_);
        picker_->setCurrentIndex(models_.current());
        // No signal updates the caption when the index changes, so it has to be set here.
        updateDescription();
        updateSaveEnabled();
    }

    // Forgets typing and an unfinished key change.
    void resetInput() {
        // Clearing only touches the field; a key that is already stored is left alone.
        input_->clear();
        changing_ = false;
        refresh();
    }

  private:
    // Makes the row for a stored key and the column for typing one, both in the same place on the
    // page. refresh() shows one of them at a time.
    QWidget* buildKeySection(const QString& lower) {
        auto* section = new QWidget;
        section->setObjectName(lower + QStringLiteral("KeySection"));
        auto* column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        keyBadge_ = activeBadge(lower + QStringLiteral("ActiveBadge"));
        column->addWidget(headerRow(QStringLiteral("key.fill"), info_.title, keyBadge_));

        configuredRow_ = new Decor::RoundedPanel(Decor::RoundedPanel::tint(S::green, 0.1), 8);
        configuredRow_->setObjectName(lower + QStringLiteral("ConfiguredRow"));
        auto* row = new QHBoxLayout(configuredRow_);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(new Decor::SymbolView(QStringLiteral("checkmark.circle.fill"),
                                             Theme::Colors::glyph(S::green), 16));
        auto* configuredText = new QLabel(QStringLiteral("API Key Configured"));
        configuredText->setFont(T::subheadline());
        row->addWidget(configuredText);
        row->addStretch();
        auto* change = new QPushButton(QStringLiteral("Change Key"));
        change->setObjectName(QStringLiteral("change") + info_.name + QStringLiteral("Key"));
        // Keeps Return from pressing this button when the page sits in a dialog.
        change->setAutoDefault(false);
        row->addWidget(change);
        remove_ = new QPushButton(Icons::icon(QStringLiteral("trash")), QStringLiteral("Remove"));
        remove_->setObjectName(QStringLiteral("delete") + info_.name + QStringLiteral("Key"));
        remove_->setAutoDefault(false);
        row->addWidget(remove_);
        column->addWidget(configuredRow_);

        // One container for the field, its buttons, the note and the link, so refresh() can show
        // or hide them with a single call.
        entryColumn_ = new QWidget;
        entryColumn_->setObjectName(lower + QStringLiteral("KeyEntry"));
        auto* entry = new QVBoxLayout(entryColumn_);
        entry->setContentsMargins(0, 0, 0, 0);
        entry->setSpacing(12);
        auto* fieldRow = new QHBoxLayout;
        fieldRow->setSpacing(8);
        input_ = new QLineEdit;
        input_->setObjectName(lower + QStringLiteral("KeyInput"));
        input_->setAccessibleName(info_.title);
        input_->setPlaceholderText(info_.placeholder);
        // The key is masked until the eye button is pressed.
        input_->setEchoMode(QLineEdit::Password);
        input_->setClearButtonEnabled(false);
        fieldRow->addWidget(input_, 1);
        eye_ = new QToolButton;
        eye_->setObjectName(QStringLiteral("showing") + info_.name + QStringLiteral("Key"));
        eye_->setAccessibleName(QStringLiteral("Show Key"));
        eye_->setAutoRaise(true);
        eye_->setIcon(Icons::icon(QStringLiteral("eye")));
        fieldRow->addWidget(eye_);
        save_ = new Decor::ProminentButton(QStringLiteral("Save"));
        save_->setObjectName(QStringLiteral("save") + info_.name + QStringLiteral("Key"));
        fieldRow->addWidget(save_);
        cancel_ = new QPushButton(QStringLiteral("Cancel"));
        cancel_->setObjectName(QStringLiteral("cancel") + info_.name + QStringLiteral("KeyChange"));
        cancel_->setAutoDefault(false);
        fieldRow->addWidget(cancel_);
        entry->addLayout(fieldRow);
        entry->addWidget(secondaryCaption(QStringLiteral("Stored securely in your system keyring")));
        auto* link = new QLabel;
        link->setObjectName(lower + QStringLiteral("KeyPageLink"));
        link->setFont(T::caption());
        link->setTextFormat(Qt::RichText);
        link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // Must stay off: when on, QLabel opens the page itself and does not emit linkActivated,
        // and the handler below would never run.
        link->setOpenExternalLinks(false);
        // The accent as small text reads on the page only on its readable side, with some to spare.
        onAppearanceChange(link, [link, page = info_.keyPage.toString(QUrl::FullyEncoded),
                                  title = info_.linkLabel.toHtmlEscaped()] {
            // A quarter above the contrast set for body text; both steps below use it.
            constexpr double floor = Theme::kBodyTextContrast * 1.25;
            // Adjusts the accent for the paper colour first, then that result for parchment, since
            // the link has to be readable on both.
            const QColor color = Theme::readableOn(
                Theme::readableOn(Theme::SystemColors::accent.color(), Theme::Colors::paper.color(), floor),
                Theme::Colors::parchment.color(), floor);
            // The colour stands in the link's own markup, so the text has to be built again when
            // the appearance changes. URL and label were encoded and escaped when captured, which
            // keeps characters such as & from breaking the HTML.
            link->setText(
                QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>").arg(page, color.name(), title));
        });
        connect(link, &QLabel::linkActivated, this,
                [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
        entry->addWidget(link, 0, Qt::AlignLeft);
        column->addWidget(entryColumn_);

        // Runs for typing and for clear() alike, so Save goes dim as soon as the field is emptied.
        connect(input_, &QLineEdit::textChanged, this, [this] { updateSaveEnabled(); });
        connect(eye_, &QToolButton::clicked, this, [this] {
            // Holds the state after the click: a masked field means the key is about to be shown.
            // Echo mode, icon and accessible name all follow from it, so they cannot disagree.
            const bool showing = input_->echoMode() == QLineEdit::Password;
            input_->setEchoMode(showing ? QLineEdit::Normal : QLineEdit::Password);
            eye_->setIcon(Icons::icon(showing ? QStringLiteral("eye.slash") : QStringLiteral("eye")));
            eye_->setAccessibleName(showing ? QStringLiteral("Hide Key") : QStringLiteral("Show Key"));
        });
        connect(save_, &QPushButton::clicked, this, [this] { save(); });
        // Only a failure is reported. After a removal the section is brought up to date by the
        // configuration's changed signal, not from here.
        connect(remove_, &QPushButton::clicked, this, [this] {
            if (!config_.deleteKey(info_.provider))
                present(this, QMessageBox::Warning, QStringLiteral("keyWarning"),
                        info_.name + QStringLiteral(" API Key Not Removed"), config_.lastKeyError());
        });
        // The stored key stays in force until a new one is saved.
        connect(change, &QPushButton::clicked, this, [this] {
            // The field starts empty, so the old key is never shown for editing. refresh() has to
            // come before setFocus(), because it is what makes the field visible.
            input_->clear();
            changing_ = true;
            refresh();
            input_->setFocus();
        });
        // Back to the row for the stored key, which was not touched during the change.
        connect(cancel_, &QPushButton::clicked, this, [this] { resetInput(); });
        // Escape during a change of key cancels that change, as Cancel does, before it closes the window.
        leaveOnEscape(entryColumn_, {cancel_});
        return section;
    }

    // The model picker and a caption for the current model. refresh() hides the whole block while
    // the provider has no key.
    QWidget* buildModelBlock(const QString& lower) {
        modelBlock_ = new QWidget;
        modelBlock_->setObjectName(lower + QStringLiteral("ModelBlock"));
        auto* column = new QVBoxLayout(modelBlock_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        modelBadge_ = activeBadge(lower + QStringLiteral("ModelActiveBadge"));
        column->addWidget(headerRow(QStringLiteral("cpu"), info_.modelLabel, modelBadge_));
        picker_ = new QComboBox;
        picker_->setObjectName(lower + QStringLiteral("ModelPicker"));
        picker_->setAccessibleName(QStringLiteral("Select Model"));
        // The combo box does not take ownership of a delegate, so the picker is also made its
        // parent and deletes it.
        picker_->setItemDelegate(new TwoLineDelegate(picker_));
        for (const auto& [name, text] : models_.items) {
            picker_->addItem(name);
            // count() - 1 is the entry just added. Entries go in catalogue order, so a picker
            // index is also a catalogue index.
            picker_->setItemData(picker_->count() - 1, text, kDescriptionRole);
        }
        column->addWidget(picker_, 0, Qt::AlignLeft);
        auto* box = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(), 8);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(12, 10, 12, 10);
        description_ = secondaryCaption(QString());
        description_->setObjectName(lower + QStringLiteral("ModelDescription"));
        boxLayout->addWidget(description_);
        column->addWidget(box);
        // activated comes only from the writer's choice, so setting the index in refresh() does
        // not write the model back. The caption is not set here; it follows when the configuration
        // reports the change.
        connect(picker_, &QComboBox::activated, this, [this](int index) { models_.choose(index); });
        return modelBlock_;
    }

    // With nothing chosen the data is invalid and turns into an empty string, which clears the
    // caption.
    void updateDescription() { description_->setText(picker_->currentData(kDescriptionRole).toString()); }

    // White space alone is no key.
    void updateSaveEnabled() { save_->setEnabled(!input_->text().trimmed().isEmpty()); }

    // Has three outcomes. Stored: the field is emptied and a notice appears. Refused: a warning
    // appears and the text stays. Accepted but not stored: the field is emptied and a warning says
    // that the key lasts only until the program quits.
    void save() {
        const QString typed = input_->text();
        // The same test that dims the Save button, repeated so that the rule holds however this
        // method is reached.
        if (typed.trimmed().isEmpty()) return;
        const bool stored = config_.updateKey(info_.provider, typed);
        // A false result alone does not mean refused, so the key now in force is compared with the
        // trimmed input. If " abc " was typed and the configuration now holds "abc", the key works
        // although it was not stored, and the code goes on. If it holds something else, the input
        // was refused.
        if (!stored && config_.apiKey(info_.provider) != typed.trimmed()) {
            // Refused as typed: the text stays for the writer to mend.
            present(this, QMessageBox::Warning, QStringLiteral("keyWarning"),
                    info_.name + QStringLiteral(" API Key Not Saved"), config_.lastKeyError());
            return;
        }
        // The section is put in order before any message opens, so the configured row already
        // shows behind the box.
        input_->clear();
        changing_ = false;
        refresh();
        if (stored) {
            present(this, QMessageBox::Information, QStringLiteral("keySavedAlert"), info_.alertTitle,
                    info_.alertMessage);
            return;
        }
        // Only a key that is in force but not stored gets here; lastKeyError() gives the reason
        // ahead of the advice.
        present(this, QMessageBox::Warning, QStringLiteral("keyWarning"),
                info_.name + QStringLiteral(" API Key Not Stored"),
                config_.lastKeyError() +
                    QStringLiteral("\n\nThe key works only until Quillory quits. Save it again once the "
                                   "system keyring is available."));
    }

    // Held by reference, and also by the lambdas in models_, so the configuration must outlive the
    // section.
    AIConfiguration& config_;
    // A copy, so the section does not depend on where the caller keeps its entry.
    const ProviderInfo info_;
    const ModelCatalogue models_;
    // True between "Change Key" and a save or cancel. refresh() clears it when the provider has no
    // key, so it never stays true without one.
    bool changing_ = false;
    // This and the pointers below are set in the two build methods before the first refresh(); the
    // widgets belong to their Qt parents.
    Decor::Capsule* keyBadge_ = nullptr;
    Decor::Capsule* modelBadge_ = nullptr;
    QWidget* configuredRow_ = nullptr;
    QPushButton* remove_ = nullptr;
    QWidget* entryColumn_ = nullptr;
    QLineEdit* input_ = nullptr;
    QToolButton* eye_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QWidget* modelBlock_ = nullptr;
    QComboBox* picker_ = nullptr;
    QLabel* description_ = nullptr;
};

// Uses the shared configuration; the other constructor lets the caller supply one.
AISettingsView::AISettingsView(QWidget* parent) : AISettingsView(AIConfiguration::shared(), parent) {}

// Puts header, provider choice, key sections and feature list in one scrolling column. The first
// refresh() waits until the end, because it reads the picker, the sections and the features box.
AISettingsView::AISettingsView(AIConfiguration& config, QWidget* parent) : QWidget(parent), config_(config) {
    setObjectName(QStringLiteral("aiSettingsView"));
    setMinimumSize(600, 500);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("aiSettingsScroll"));
    // Lets the content follow the width of the view, which the wrapping labels need, as there is
    // no horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    header->setContentsMargins(0, 0, 0, 4);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addWidget(new Decor::SymbolView(QStringLiteral("sparkles"), S::blue, 32));
    QFont titleFont = T::title();
    titleFont.setBold(true);
    auto* title = new QLabel(QStringLiteral("AI Assistant Settings"));
    title->setFont(titleFont);
    titleRow->addWidget(title);
    titleRow->addStretch();
    header->addLayout(titleRow);
    auto* subtitle =
        new QLabel(QStringLiteral("Choose your AI provider and configure API keys for writing assistance."));
    subtitle->setFont(T::body());
    subtitle->setWordWrap(true);
    Decor::setSecondary(subtitle);
    header->addWidget(subtitle);
    column->addLayout(header);
    column->addWidget(Decor::divider());

    auto* choice = new QVBoxLayout;
    choice->setSpacing(12);
    choice->addWidget(
        Decor::symbolTitle(QStringLiteral("cpu"), QStringLiteral("AI Provider"), T::headline()));
    providerPicker_ = new Decor::SegmentedControl;
    providerPicker_->setObjectName(QStringLiteral("providerPicker"));
    providerPicker_->setAccessibleName(QStringLiteral("Provider"));
    // The segments follow this list, and refresh() looks up the index in the same allCases order,
    // so a segment and its provider stay matched.
    const QList<Provider> providers = allCases<Provider>();
    for (const Provider provider : providers)
        providerPicker_->addSegment(displayName(provider), toRaw(provider) + QStringLiteral("Provider"));
    // Only stores the choice. The ACTIVE badges move when the configuration's changed signal
    // brings refresh() round.
    connect(providerPicker_, &Decor::SegmentedControl::chosen, this,
            [this, providers](int index) { config_.setSelectedProvider(providers.value(index)); });
    choice->addWidget(providerPicker_);
    column->addLayout(choice);

    // The sections follow providerInfos(), not the picker's list, so the two orders are
    // independent. A provider without an entry there would get a segment but no place for a key.
    for (const ProviderInfo& info : providerInfos()) {
        column->addWidget(Decor::divider());
        auto* section = new ProviderKeySection(config_, info);
        // Plain pointers for refresh() and showEvent(); the sections are owned by the page's
        // widget tree.
        sections_.append(section);
        column->addWidget(section);
    }

    // Kept as a member because it has to hide together with the box below it; otherwise a lone
    // line would end the page.
    featuresDivider_ = Decor::divider();
    column->addWidget(featuresDivider_);
    featuresBox_ = new Decor::RoundedPanel(Decor::RoundedPanel::controlBackground(), 12);
    featuresBox_->setObjectName(QStringLiteral("featuresBox"));
    auto* features = new QVBoxLayout(featuresBox_);
    features->setContentsMargins(16, 16, 16, 16);
    features->setSpacing(12);
    features->addWidget(Decor::symbolTitle(QStringLiteral("star.fill"),
                                           QStringLiteral("Available AI Features"), T::headline()));
    const std::pair<const char*, const char*> rows[] = {
        {"text.bubble",
         "Writing assistance with 6 modes (Polish, Plot, Character, Consistency, Question, Location)"},
        {"person.fill", "Character dossier generation from simple prompts"},
        {"person.crop.circle.badge.plus", "Character enhancement and voice analysis"},
        {"slider.horizontal.3", "30+ customization settings for feedback style"},
        {"book.fill", "Genre-specific analysis and suggestions"},
    };
    for (const auto& [icon, text] : rows)
        features->addWidget(new FeatureRow(QString::fromUtf8(icon), QString::fromUtf8(text)));
    column->addWidget(featuresBox_);
    column->addStretch();
    scroll->setWidget(content);

    // The one route by which a changed key, provider or model reaches the screen, wherever the
    // change was made.
    connect(&config_, &AIConfiguration::changed, this, [this] { refresh(); });
    refresh();
}

AISettingsView::~AISettingsView() = default;

// Safe to repeat, since it only reads the configuration and sets widgets. All sections are
// refreshed, not just the chosen one: on a change of provider one badge has to go and another to
// appear.
void AISettingsView::refresh() {
    providerPicker_->setCurrent(int(allCases<Provider>().indexOf(config_.selectedProvider())));
    for (ProviderKeySection* section : sections_) section->refresh();
    // The feature list and its divider show only while the configuration counts as configured.
    featuresDivider_->setVisible(config_.isConfigured());
    featuresBox_->setVisible(config_.isConfigured());
}

// A half-typed key or an unfinished change does not survive to the next showing of the page. Since
// resetInput() ends in refresh(), the sections also read the configuration afresh.
void AISettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    for (ProviderKeySection* section : sections_) section->resetInput();
}

}  // namespace quillory

#include "moc_AISettingsView.cpp"
