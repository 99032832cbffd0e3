#pragma once

#include <QWidget>

namespace quillory {

// One line of a feature list: a blue symbol in a fixed column, then the text.
class FeatureRow : public QWidget {
    Q_OBJECT

  public:
    FeatureRow(const QString& icon, const QString& text, QWidget* parent = nullptr);
};

}  // namespace quillory
