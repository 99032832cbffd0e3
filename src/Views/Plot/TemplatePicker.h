#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "Models/Manuscript.h"
#include "Views/Components/Motion.h"

class QToolButton;

namespace quillory {

class OutlineArea;
class FadeTransition;

// One structure template on the picker: a click runs `action`, its information button (shown while
// the card is hovered or has focus) runs `learnMoreAction`.
class TemplateCard : public QAbstractButton {
    Q_OBJECT

  public:
    TemplateCard(StructureTemplate structureTemplate, const QString& icon, std::function<void()> action,
                 std::function<void()> learnMoreAction, QWidget* parent = nullptr);

    StructureTemplate structureTemplate() const { return template_; }
    bool isHovered() const { return hovered_; }
    // How far the card has eased into its hovered look, 0 to 1 (0.15 s each way).
    double hoverAmount() const { return hover_.value(); }
    void setHovered(bool hovered);
    QToolButton* infoButton() const { return info_; }
    // The card's fill and the colours drawn on it, `lift` of the way into the hovered look.
    struct Face {
        QColor fill;
        QColor symbol;
        QColor name;
        QColor description;
        QColor badge;
        QColor badgeGround;
    };
    static Face faceAt(double lift);
    // The information button fades in and out with the hover.
    FadeTransition* infoTransition() const { return infoFade_; }
    QSize sizeHint() const override;

  Q_SIGNALS:
    void hoverChanged(bool hovered);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void updateInfo();

    StructureTemplate template_;
    QString icon_;
    QToolButton* info_;
    FadeTransition* infoFade_ = nullptr;
    bool hovered_ = false;
    bool infoLeftBackwards_ = false;  // Shift+Tab from the information button to this card
    Motion::Tween<double> hover_;
};

// The face of an empty board: five templates that fill it, or a blank beat.
class TemplatePicker : public QWidget {
    Q_OBJECT

  public:
    explicit TemplatePicker(OutlineArea& viewModel, QWidget* parent = nullptr);

    struct Entry {
        StructureTemplate structureTemplate;
        QString icon;
    };
    static const QList<Entry>& templates();

    const QList<TemplateCard*>& cards() const { return cards_; }
    std::optional<StructureTemplate> hoveredTemplate() const { return hovered_; }
    // Cards do nothing without a stored selected manuscript, so they are disabled then.
    void refresh();

  private:
    void choose(StructureTemplate structureTemplate);

    OutlineArea& viewModel_;
    QList<TemplateCard*> cards_;
    std::optional<StructureTemplate> hovered_;
};

}  // namespace quillory
