#pragma once

#include <QWidget>

namespace quillory {

// The "AI Style" tab of the settings window: how the AI's replies are written.
class AICustomizerView : public QWidget {
    Q_OBJECT

  public:
    explicit AICustomizerView(QWidget* parent = nullptr);
};

}  // namespace quillory
