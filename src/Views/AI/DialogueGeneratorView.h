#pragma once

#include <QSet>
#include <QWidget>
#include <optional>

class QComboBox;
class QLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace quillory {

class AIArea;
struct Character;

// The side panel's dialogue tool: a script between chosen characters on a topic, to copy or to add to
// the selected scene; and the voice profiler, which stores a character's way of speaking in its
// record. Failures end the busy state and read "Error: " and the cause.
class DialogueGeneratorView : public QWidget {
    Q_OBJECT

  public:
    explicit DialogueGeneratorView(AIArea& viewModel, QWidget* parent = nullptr);

    bool isGenerating() const { return isGenerating_; }
    bool isAnalyzing() const { return isAnalyzing_; }
    QString generatedDialogue() const { return generatedDialogue_; }
    const QSet<qint64>& selectedCharacterIds() const { return selectedCharacterIds_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* buildGenerator();
    QWidget* buildVoiceProfiler();
    void rebuildParticipants();
    void rebuildCharacterPicker();
    void generate();
    void insertScript();
    void askToAnalyze(const Character& character);
    void analyze(const Character& character);
    std::optional<Character> profiledCharacter() const;
    void refresh();

    AIArea* viewModel_;
    QSet<qint64> selectedCharacterIds_;
    QString generatedDialogue_;
    bool isGenerating_ = false;
    std::optional<qint64> profileCharId_;
    bool isAnalyzing_ = false;

    QLayout* participantRow_ = nullptr;
    QPlainTextEdit* topic_ = nullptr;
    QStackedWidget* resultFaces_ = nullptr;
    QPlainTextEdit* script_ = nullptr;
    QLabel* dialogueError_ = nullptr;
    QPushButton* generateButton_ = nullptr;

    QComboBox* characterPicker_ = nullptr;
    QStackedWidget* profilerFaces_ = nullptr;
    QLabel* speechPatterns_ = nullptr;
    QPlainTextEdit* sample_ = nullptr;
    QWidget* analyzingRow_ = nullptr;
    QPushButton* analyzeButton_ = nullptr;
    QLabel* voiceError_ = nullptr;
};

}  // namespace quillory
