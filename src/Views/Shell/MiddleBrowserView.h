#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "Services/AI/AIConfiguration.h"
#include "ViewModels/ContentViewModel.h"

namespace quillory {

// The middle column's status line: which AI service and model requests will use, or that the
// service has no key.
class ActiveModelFooter : public QWidget {
    Q_OBJECT

  public:
    explicit ActiveModelFooter(QWidget* parent = nullptr);

    // Shows `config` from now on, following its every change.
    void follow(AIConfiguration& config);
    // Whether a configuration is shown (none before the first paint when it is the shared one).
    bool isFollowing() const { return config_ != nullptr; }
    // Asks for the process-wide configuration after the first paint: creating it reads the keyring.
    void followSharedAfterFirstPaint() { wantsShared_ = true; }

    const QString& text() const { return text_; }
    const QString& symbol() const { return symbol_; }

    static QString activeModelLabel(const AIConfiguration& config);
    static QString providerSymbol(AIConfiguration::AIProvider provider);

    QSize sizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void refresh();

    QPointer<AIConfiguration> config_;
    bool wantsShared_ = false;
    QString text_;
    QString symbol_;
};

// The middle column: the list or browser of the section chosen in the sidebar, to pick the record the
// detail column shows, over the AI status line. A new section (or the chapters section gaining or
// losing its book) builds a new page and discards the old one with its state.
class MiddleBrowserView : public QWidget {
    Q_OBJECT

  public:
    // The footer follows the process-wide AI configuration, from after the first paint.
    explicit MiddleBrowserView(ContentViewModel& viewModel, QWidget* parent = nullptr);
    // The footer follows `config` at once.
    MiddleBrowserView(ContentViewModel& viewModel, AIConfiguration& config, QWidget* parent = nullptr);

    QWidget* page() const { return page_; }
    ActiveModelFooter* footer() const { return footer_; }

    // The message of the chapters section without a book.
    static QString noManuscriptMessage() { return QStringLiteral("Select a manuscript to view chapters"); }

  private:
    using Section = ContentViewModel::MiddleSection;
    struct PageKey {
        Section section;
        bool hasManuscript;
        bool operator==(const PageKey&) const = default;
    };

    MiddleBrowserView(ContentViewModel& viewModel, AIConfiguration* config, QWidget* parent);
    void refreshPage();
    QWidget* buildPage(Section section);
    QWidget* placeholder(const QString& message);

    ContentViewModel& viewModel_;
    QWidget* page_ = nullptr;
    std::optional<PageKey> shown_;
    ActiveModelFooter* footer_;
};

}  // namespace quillory
