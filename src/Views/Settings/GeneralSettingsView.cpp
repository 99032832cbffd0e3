/*
 * Shows and edits two stored settings without a save button. A click on an appearance row goes
 * straight to the Appearance object, and its changed signal redraws the rows and the note. The
 * goal is parsed and stored when editing of the field finishes, then read back from the view
 * model.
 */
#include "Views/Settings/GeneralSettingsView.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ViewModels/ContentViewModel.h"
#include "Views/Components/FollowFields.h"
#include "Views/Style/Appearance.h"

namespace quillory {

namespace {

QLabel* noteLabel(const QString& text) {
    auto* note = new QLabel(text);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(Theme::systemFont(11));
    // A palette role, not a fixed colour, so the note follows the palette when it changes.
    note->setForegroundRole(QPalette::PlaceholderText);
    return note;
}

}  // namespace

GeneralSettingsView::GeneralSettingsView(ContentViewModel& viewModel, Appearance& appearance, QWidget* parent)
    : QWidget(parent), viewModel_(&viewModel), appearance_(&appearance) {
    setObjectName(QStringLiteral("generalSettingsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);

    auto* appearanceBox = new QGroupBox(QStringLiteral("Appearance"));
    auto* appearanceLayout = new QVBoxLayout(appearanceBox);
    auto* picker = new QWidget;
    picker->setObjectName(QStringLiteral("appearancePicker"));
    picker->setAccessibleName(QStringLiteral("Appearance"));
    auto* rows = new QVBoxLayout(picker);
    rows->setContentsMargins(0, 0, 0, 0);
    appearanceRows_ = new QButtonGroup(this);
    for (AppearancePreference preference : allCases<AppearancePreference>()) {
        auto* row = new QRadioButton(title(preference));
        const QString raw = toRaw(preference);
        row->setObjectName(QStringLiteral("appearance") + raw.left(1).toUpper() + raw.mid(1));
        // The button id is the enum's integer value: the click handler casts it back, and
        // showAppearance compares it with the stored preference.
        appearanceRows_->addButton(row, int(preference));
        rows->addWidget(row);
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Appearance"), picker);
    appearanceLayout->addLayout(form);
    appearanceLayout->addWidget(noteLabel(
        QStringLiteral("Dark mode is still being polished — some panels still assume a light background.")));
    systemNote_ = noteLabel(Appearance::systemUnavailableNote());
    systemNote_->setObjectName(QStringLiteral("systemUnavailableNote"));
    appearanceLayout->addWidget(systemNote_);
    layout->addWidget(appearanceBox);

    auto* goalBox = new QGroupBox(QStringLiteral("Daily Goal"));
    auto* goalForm = new QFormLayout(goalBox);
    goalField_ = new QLineEdit;
    goalField_->setObjectName(QStringLiteral("dailyWordGoal"));
    goalField_->setAccessibleName(QStringLiteral("Words per day"));
    goalField_->setFixedWidth(120);
    goalForm->addRow(QStringLiteral("Words per day"), goalField_);
    layout->addWidget(goalBox);
    layout->addStretch(1);

    // idClicked follows a click, not setChecked, so redrawing the rows in showAppearance does not
    // write the preference again.
    connect(appearanceRows_, &QButtonGroup::idClicked, this,
            [this](int id) { appearance_->setPreference(AppearancePreference(id)); });
    connect(appearance_, &Appearance::changed, this, &GeneralSettingsView::showAppearance);
    connect(goalField_, &QLineEdit::editingFinished, this, &GeneralSettingsView::commitGoal);
    followFields(this, viewModel, {ContentViewModel::Field::dailyWordGoal}, [this] {
        // While the field has the keyboard, a change from elsewhere leaves its text alone, so
        // typing is not overwritten.
        if (!goalField_->hasFocus()) showGoal();
    });
    showAppearance();
    showGoal();
}

void GeneralSettingsView::showAppearance() {
    const std::optional<AppearancePreference> stored = appearance_->storedPreference();
    // A stored text that is none of the three selects no row.
    appearanceRows_->setExclusive(false);
    for (QAbstractButton* row : appearanceRows_->buttons())
        row->setChecked(stored && appearanceRows_->id(row) == int(*stored));
    // An exclusive group does not let its checked button be unchecked directly, which is why
    // exclusivity was off for the loop. It must come back on, or the next click would leave two
    // rows checked.
    appearanceRows_->setExclusive(true);
    // An empty optional equals no preference, so the note stays hidden when nothing valid is
    // stored.
    systemNote_->setVisible(stored == AppearancePreference::system && !appearance_->systemAnswers());
}

void GeneralSettingsView::showGoal() {
    // commitGoal parses with this same locale, so the text survives the round trip: 1500 shows as
    // 1,500 in US English and reads back as 1500.
    goalField_->setText(locale().toString(viewModel_->dailyWordGoal()));
}

void GeneralSettingsView::commitGoal() {
    bool ok = false;
    // Empty text, letters or a number too large for 64 bits clear ok. "-5" parses but fails the
    // check for zero or more, while 0 is accepted.
    const qint64 goal = locale().toLongLong(goalField_->text().trimmed(), &ok);
    // Only a whole number is stored; anything else puts the stored goal back in the field.
    if (ok && goal >= 0 && goal != viewModel_->dailyWordGoal()) viewModel_->setDailyWordGoal(goal);
    // Runs after accepted input too, so a stored 2000 typed without a separator turns into 2,000
    // in US English.
    showGoal();
}

void GeneralSettingsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Text left in the old locale's form could be misread by commitGoal, since a comma that groups
    // digits in one locale marks decimals in another.
    if (event->type() == QEvent::LocaleChange) showGoal();
}

}  // namespace quillory

#include "moc_GeneralSettingsView.cpp"
