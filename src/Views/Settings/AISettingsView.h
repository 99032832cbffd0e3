#pragma once

#include <QList>
#include <QWidget>

#include "Services/AI/AIConfiguration.h"

class QLabel;
class QVBoxLayout;

namespace quillory {

namespace Decor {
class SegmentedControl;
}
class ProviderKeySection;

// The "AI Provider" tab: which AI service answers, its API key and its model. Edits the
// configuration directly and redraws whenever it announces a change; a stored key is never shown.
class AISettingsView : public QWidget {
    Q_OBJECT

  public:
    explicit AISettingsView(QWidget* parent = nullptr);
    explicit AISettingsView(AIConfiguration& config, QWidget* parent = nullptr);
    ~AISettingsView() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    AIConfiguration& config_;
    Decor::SegmentedControl* providerPicker_ = nullptr;
    QList<ProviderKeySection*> sections_;
    QWidget* featuresDivider_ = nullptr;
    QWidget* featuresBox_ = nullptr;
};

}  // namespace quillory
