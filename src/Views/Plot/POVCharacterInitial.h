#pragma once

#include <QWidget>

class QPainter;

namespace quillory {

// A character's badge: a circle tinted with the character's point-of-view colour and, on it, the
// name's upper-cased first character in that colour. An empty name shows the circle alone.
class POVCharacterInitial : public QWidget {
    Q_OBJECT

  public:
    POVCharacterInitial(const QString& name, int size, QWidget* parent = nullptr);

    const QString& name() const { return name_; }
    // Paints the badge of `name` filling `circle` (painters of list rows draw it without a widget).
    static void paint(QPainter& painter, const QRectF& circle, const QString& name);

    QSize sizeHint() const override { return {size_, size_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString name_;
    int size_;
};

}  // namespace quillory
