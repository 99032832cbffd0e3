#pragma once

#include <QWidget>

namespace quillory {

// The "AI Provider" tab of the settings window: the provider, its model and its key.
class AISettingsView : public QWidget {
    Q_OBJECT

  public:
    explicit AISettingsView(QWidget* parent = nullptr);
};

}  // namespace quillory
