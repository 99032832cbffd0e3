#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "Services/AI/AICustomizerConfig.h"

namespace quillory {

// Owns the response-style settings: loaded once from ai-customizer-config.json in the library
// folder, edited in memory, written back only by saveConfig (and the presets).
class AICustomizerManager : public QObject {
    Q_OBJECT

  public:
    enum class Preset { gentleMentor, professionalEditor, genreExpert };

    // The process-wide manager over the library folder, created on first use, never released.
    static AICustomizerManager& shared();
    // A manager over `folder` (created when missing); reads its settings file at once.
    explicit AICustomizerManager(const QString& folder, QObject* parent = nullptr);

    const AICustomizerConfig& config() const { return config_; }
    // Takes effect at once for every reader; nothing is saved.
    void setConfig(const AICustomizerConfig& config);
    const QString& configFileURL() const { return configFileURL_; }

    // Replaces the whole file, never leaving half of one; failures are logged only.
    void saveConfig();
    void applyPreset(Preset preset);

    static const AICustomizerConfig& presetConfig(Preset preset);

  Q_SIGNALS:
    void configChanged();

  private:
    static std::optional<AICustomizerConfig> loadConfig(const QString& path);

    AICustomizerConfig config_;
    QString configFileURL_;
};

}  // namespace quillory
