/*
 * Keeps one settings value in memory and moves it between that copy and a JSON file. The
 * constructor fills it from the file or with the defaults, setConfig replaces it and signals, and
 * saveConfig writes whatever is held at that moment. Edits are lost unless a save follows;
 * applyPreset does both steps. File trouble is logged and not reported to the caller.
 */
#include "Services/AI/AICustomizerManager.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include "Platform/AppPaths.h"
#include "Platform/Log.h"

namespace quillory {

AICustomizerManager& AICustomizerManager::shared() {
    static AICustomizerManager* const instance = new AICustomizerManager(AppPaths::libraryFolder());
    return *instance;
}

AICustomizerManager::AICustomizerManager(const QString& folder, QObject* parent)
    : QObject(parent), configFileURL_(QDir(folder).filePath(QStringLiteral("ai-customizer-config.json"))) {
    // A folder that cannot be made shows up later as a failed save.
    QDir().mkpath(folder);
    // Must stay in the body: config_ is declared before configFileURL_, so in the initialiser list
    // the path would be read before it is built. A missing or rejected file gives the defaults.
    config_ = loadConfig(configFileURL_).value_or(AICustomizerConfig());
}

void AICustomizerManager::setConfig(const AICustomizerConfig& config) {
    config_ = config;
    Q_EMIT configChanged();
}

std::optional<AICustomizerConfig> AICustomizerManager::loadConfig(const QString& path) {
    if (!QFile::exists(path)) return std::nullopt;
    const auto warn = [](const QString& reason) {
        Log::line(QStringLiteral("⚠️ Failed to load AI Customizer config: ") + reason);
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return warn(file.errorString());
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) return warn(parseError.errorString());
    if (!document.isObject()) return warn(QStringLiteral("The file does not hold a JSON object."));
    QString reason;
    const auto config = AICustomizerConfig::fromJson(document.object(), &reason);
    if (!config) return warn(reason);
    Log::line(QStringLiteral("✅ AI Customizer config loaded from ") + path);
    return config;
}

void AICustomizerManager::saveConfig() {
    QSaveFile file(configFileURL_);
    // The chain stops at the first failure, so commit runs only after a write that did not return
    // -1. Without a commit QSaveFile drops its temporary file and the old settings file stays as
    // it was.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(QJsonDocument(config_.toJson()).toJson(QJsonDocument::Indented)) >= 0 &&
                         file.commit();
    if (!written) {
        Log::line(QStringLiteral("❌ Failed to save AI Customizer config: ") + file.errorString());
        return;
    }
    Log::line(QStringLiteral("✅ AI Customizer config saved to ") + configFileURL_);
}

const AICustomizerConfig& AICustomizerManager::presetConfig(Preset preset) {
    switch (preset) {
        case Preset::gentleMentor:
            return AICustomizerConfig::gentleMentor();
        case Preset::professionalEditor:
            return AICustomizerConfig::professionalEditor();
        case Preset::genreExpert:
            return AICustomizerConfig::genreExpert();
    }
    // Reached only by a value outside the enum, as each named preset returns above.
    return AICustomizerConfig::gentleMentor();
}

void AICustomizerManager::applyPreset(Preset preset) {
    // Comes before the save because saveConfig writes config_. If the save fails, the preset still
    // applies in memory.
    setConfig(presetConfig(preset));
    saveConfig();
}

}  // namespace quillory

#include "moc_AICustomizerManager.cpp"
