#pragma once

#include <QComboBox>
#include <QStringList>

namespace quillory {

// A pop-up of fixed choices over a free-text value. A value that is none of the choices (a new
// deity's "Neutral", an empty or older text) shows as one more item and stays the value until
// another item is picked.
class TextChoiceCombo : public QComboBox {
    Q_OBJECT
  public:
    struct Choice {
        QString value;
        QString label;
    };

    TextChoiceCombo(QList<Choice> choices, const QString& value, QWidget* parent = nullptr);
    // Choices labelled with their own values.
    static QList<Choice> labelled(const QStringList& values);

    QString value() const;

  private:
    static constexpr int kValueRole = Qt::UserRole + 1;
};

}  // namespace quillory
