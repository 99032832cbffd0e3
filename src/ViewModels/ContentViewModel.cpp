/*
 * Builds the view model and provides what its operations share: preferences read from and written
 * to UserDefaults, the names of the announced fields, failure records, alerts and the AI panel.
 * The field tables are expanded from QUILLORY_CONTENT_FIELDS, so a field added there appears here
 * too. Failures follow an order: recordFailure sets `error` inside a catch block, noteFailedRecord
 * then ties that error to one record, and noteStoredRecord clears it once that record is stored.
 */
#include "ViewModels/ContentViewModel.h"

#include <QRegularExpression>
#include <algorithm>

#include "Database/DatabaseManager.h"
#include "Platform/Log.h"
#include "Platform/UserDefaults.h"
#include "Services/AI/AIService.h"

namespace quillory {

ContentViewModel::ContentViewModel() : ContentViewModel(DatabaseManager::shared()) {}

// Members are initialized in declaration order, so makeWorldArea() runs before `clock_` and the
// fields declared after it exist; it must not call now() or read them.
ContentViewModel::ContentViewModel(DatabaseManager& db, AIService* ai, Clock clock, QObject* parent)
    : QObject(parent), db_(&db), ai_(ai), world_(makeWorldArea()), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so now() needs a clock from the start.
    if (!clock_) clock_ = [] { return Timestamp::now(); };
    // A preference announces itself however it was changed: through a setter here, in Settings or
    // by another screen.
    connect(&UserDefaults::standard().notifier(), &UserDefaultsNotifier::changed, this,
            [this](const QString& key) {
// Expands to one comparison per preference. The stored key decides, not the field's name: a change
// of "timerMode" announces Field::timerModeRaw. A key that matches none announces nothing.
#define QUILLORY_PREFERENCE_ANNOUNCE(type, name, setter, preferenceKey, fallback) \
    if (key == QLatin1String(preferenceKey)) Q_EMIT changed(Field::name);
                QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_NONE, QUILLORY_FIELD_NONE,
                                        QUILLORY_PREFERENCE_ANNOUNCE, QUILLORY_FIELD_NONE)
#undef QUILLORY_PREFERENCE_ANNOUNCE
            });
}

ContentViewModel::~ContentViewModel() = default;

// `ai_` is mutable so that this const getter can keep the shared service; one given to the
// constructor stays in use.
AIService& ContentViewModel::ai() const {
    if (!ai_) ai_ = &AIService::shared();
    return *ai_;
}

AIConfiguration& ContentViewModel::aiConfiguration() const {
    return ai().config();
}

QString ContentViewModel::fieldName(Field field) {
#define QUILLORY_FIELD_CASE(type, name, ...) \
    case Field::name:                        \
        return QStringLiteral(#name);
    switch (field) {
        QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_CASE, QUILLORY_FIELD_CASE, QUILLORY_FIELD_CASE,
                                QUILLORY_FIELD_NONE)
    }
#undef QUILLORY_FIELD_CASE
    // Reached only by a value that is no named case.
    return {};
}

QList<ContentViewModel::Field> ContentViewModel::allFields() {
// Each item brings its own comma; a braced list allows the last one.
#define QUILLORY_FIELD_ITEM(type, name, ...) Field::name,
    return {QUILLORY_CONTENT_FIELDS(QUILLORY_FIELD_ITEM, QUILLORY_FIELD_ITEM, QUILLORY_FIELD_ITEM,
                                    QUILLORY_FIELD_NONE)};
#undef QUILLORY_FIELD_ITEM
}

// The fallback's type picks the overload. The accessors convert it first, so the 24 of
// editorFirstLineIndent arrives as a double; as a plain int it would be ambiguous between the
// numeric and bool versions.
qint64 ContentViewModel::readPreference(const QString& key, qint64 fallback) {
    return UserDefaults::standard().integer(key, fallback);
}

QString ContentViewModel::readPreference(const QString& key, const QString& fallback) {
    return UserDefaults::standard().string(key, fallback);
}

bool ContentViewModel::readPreference(const QString& key, bool fallback) {
    return UserDefaults::standard().boolValue(key, fallback);
}

double ContentViewModel::readPreference(const QString& key, double fallback) {
    return UserDefaults::standard().doubleValue(key, fallback);
}

void ContentViewModel::writePreference(const QString& key, const QVariant& value) {
    UserDefaults::standard().set(key, value);
}

void ContentViewModel::recordFailure(const QString& prefix) {
    // Strips leading marks and the closing colon: "❌ Failed to rename chapter: " becomes "Failed
    // to rename chapter".
    static const QRegularExpression marks(QStringLiteral("^\\W+|:\\s*$"));
    failureLead_ = QString(prefix).remove(marks);
    // The lead is set before and cleared after this call, because listeners read failureLead()
    // while the error is being announced.
    setError(std::current_exception());
    failureLead_.clear();
    Log::line(prefix + errorText(error_));
}

namespace {
// The table is part of the key because rows of different tables can share an id.
QString recordKey(const char* table, qint64 id) {
    return QString::fromLatin1(table) + u':' + QString::number(id);
}
}  // namespace

// Call it right after recordFailure, whose `error_` it copies. Only the latest failed record is
// remembered; one without an id leaves the key empty, and no later store matches it.
void ContentViewModel::noteFailedRecord(const char* table, std::optional<qint64> id) {
    failedRecord_ = id ? recordKey(table, *id) : QString();
    failedRecordError_ = error_;
}

void ContentViewModel::noteStoredRecord(const char* table, std::optional<qint64> id) {
    if (failedRecord_.isEmpty() || !id || failedRecord_ != recordKey(table, *id)) return;
    // The record is stored now, so its failure is forgotten even when a newer error stays on show.
    failedRecord_.clear();
    // Only while nothing has failed since.
    if (error_ && error_ == failedRecordError_) setError({});
    failedRecordError_ = nullptr;
}

void ContentViewModel::showAlert(const QString& title, const QString& message) {
    setAlertTitle(title);
    setAlertMessage(message);
    // Raised last, so that whoever reacts to the flag finds both texts in place.
    setShowingAlert(true);
}

// With the panel open on chat, asking for draft switches it and asking for chat closes it.
void ContentViewModel::openAIPanel(AIPanelMode mode) {
    if (showAIPanel_ && aiPanelMode_ == mode) {
        setShowAIPanel(false);
        return;
    }
    // The mode is set before the panel is shown, so it does not appear with the previous tool.
    setAiPanelMode(mode);
    setShowAIPanel(true);
}

QString title(ContentViewModel::AIPanelMode mode) {
    using M = ContentViewModel::AIPanelMode;
    switch (mode) {
        case M::chat:
            return QStringLiteral("Chat");
        // The shown text differs from the raw value "assistant", so titles cannot serve as ids.
        case M::assistant:
            return QStringLiteral("Rewrite");
        case M::analysis:
            return QStringLiteral("Analysis");
        case M::dialogue:
            return QStringLiteral("Dialogue");
        case M::draft:
            return QStringLiteral("Draft");
        case M::feedback:
            return QStringLiteral("Feedback");
    }
    return {};
}

// As in title(), a mode added to the enum gives an empty string until it has a case here.
QString icon(ContentViewModel::AIPanelMode mode) {
    using M = ContentViewModel::AIPanelMode;
    switch (mode) {
        case M::chat:
            return QStringLiteral("bubble.left.and.bubble.right");
        case M::assistant:
            return QStringLiteral("wand.and.stars");
        case M::analysis:
            return QStringLiteral("chart.bar.doc.horizontal");
        case M::dialogue:
            return QStringLiteral("quote.bubble");
        case M::draft:
            return QStringLiteral("sparkles.rectangle.stack");
        case M::feedback:
            return QStringLiteral("text.magnifyingglass");
    }
    return {};
}

}  // namespace quillory

#include "moc_ContentViewModel.cpp"
